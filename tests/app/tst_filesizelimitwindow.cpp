// Under a file size limit (ulimit -f), with the signal disposition the
// program sets at its start: an export and a store that would grow a file
// beyond the limit fail with a message, the program goes on, and once the
// limit is lifted the work of the run is still there to be stored.

#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistrows.h"
#include "diveprofiles.h"
#include "filesizelimit.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "processsetup.h"
#include "promptrecorder.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

class FileSizeLimitWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        // What main() does first.
        processsetup::prepare();
    }

    void exportAndStoreSayTheFileIsTooLarge()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(testkit::appDataFolder()));
        const QString logbook = testkit::appDataFolder() + "/diveDB.db";
        QCOMPARE(DiveDb::instance()->setDatabase(logbook), int(DiveDb::Success));
        QCOMPARE(DiveDb::instance()->storeDive(testkit::makeDive("Long drift", "PX1", 4000)), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
        QList<QPointF> profile;
        for (int i = 0; i <= 3000; ++i)
            profile.append({2.0 * i, i == 0 || i == 3000 ? 0.0 : 20.0});
        const QString night =
            testkit::writeTestFile(mFiles.filePath("night.csv"), testkit::csvImportText(testkit::diveLines(profile)));
        const QString exported = mFiles.filePath("drift.uddf");

        MainWindow window;
        window.show();
        QCOMPARE(testkit::rowNames(window), QStringList{"Long drift"});
        mPrompts.answer(night);
        QTest::mouseClick(window.findChild<QPushButton*>("btImportDive"), Qt::LeftButton);
        QCOMPARE(window.currentDive().lines.size(), 3001);
        auto* store = window.findChild<QPushButton*>("btStoreDive");
        const auto nameNightDive = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("Night dive");
            return int(QDialog::Accepted);
        };
        {
            // Files may not grow beyond the logbook's size: the logbook
            // cannot take another dive and the export is larger.
            const testkit::FileSizeLimit limit(QFileInfo(logbook).size());
            if (!limit.lowered())
                QSKIP("the file size limit is already below the test's");

            QTableWidget* list = testkit::list(window);
            const QList<QTableWidgetItem*> rows = list->findItems("Long drift", Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            mPrompts.answer(exported);
            testkit::requestContextMenu(*list->viewport(), list->visualItemRect(rows.first()).center());
            QVERIFY(testkit::clickMenuAction("Export"));
            QCoreApplication::processEvents();
            QCOMPARE(mPrompts.records().size(), 3);
            QCOMPARE(mPrompts.records().last().kind, QString("critical"));
            QCOMPARE(mPrompts.records().last().text,
                     "Impossible to write file " + QDir::toNativeSeparators(exported) + "\nFile too large");
            QVERIFY(!QFileInfo::exists(exported));

            mPrompts.answerDialog(nameNightDive);
            QTest::mouseClick(store, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(mPrompts.records().size(), 5);
            QCOMPARE(mPrompts.records().last().kind, QString("critical"));
            QCOMPARE(mPrompts.records().last().title, QString("Write Database Error"));
            // The system's reason, as for the export, not SQLite's "disk I/O error".
            QCOMPARE(mPrompts.records().last().text, QString("Impossible to write profile Night dive\nFile too large"));
            QCOMPARE(testkit::rowNames(window), QStringList{"Long drift"});
        }
        // The limit lifted, the dive of the run is stored.
        QVERIFY(store->isEnabled());
        mPrompts.answerDialog(nameNightDive);
        QTest::mouseClick(store, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(testkit::rowNames(window), (QStringList{"Night dive", "Long drift"}));
    }

private:
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(FileSizeLimitWindowTest)
#include "tst_filesizelimitwindow.moc"
