#include "applanguagemanager.h"
#include "damagedlogbook.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "diveprofiles.h"
#include "divelistrows.h"
#include "filecheckwatch.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "rawsqlite.h"
#include "testenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// Storing a dive from the window into a damaged logbook: the diver is told
// in words, in the chosen language, and the dives already stored stay listed.
class DamagedLogbookWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(testkit::appDataFolder()));
        mPrompts.clear();
    }

    void storeIntoADamagedLogbookSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkUnderWay");
        const QString english = "Impossible to write profile Night dive\nThe logbook is damaged: to keep the dives "
                                "it holds, nothing more is written to it until the program is started again. Its "
                                "dives can still be read.";
        const QString french = QString::fromUtf8(
            "Impossible d'écrire le profil Night dive\nLe carnet de plongée est endommagé : "
            "pour préserver les plongées qu'il contient, plus rien n'y est écrit avant le "
            "prochain démarrage du programme. Ses plongées peuvent toujours être lues.");
        const QString frenchTitle = QString::fromUtf8("Erreur d'écriture de la base de données");
        QTest::newRow("english") << "en" << "Write Database Error" << english << false;
        QTest::newRow("french") << "fr" << frenchTitle << french << false;
        // The store comes while the check of the whole file still runs: it
        // waits for the verdict, and the window paints meanwhile.
        QTest::newRow("english, check under way") << "en" << "Write Database Error" << english << true;
        QTest::newRow("french, check under way") << "fr" << frenchTitle << french << true;
    }

    void storeIntoADamagedLogbookSaysSo()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, checkUnderWay);
        const QString path = testkit::appDataFolder() + "/diveDB.db";
        QCOMPARE(DiveDb::instance()->setDatabase(path), int(DiveDb::Success));
        for (const char* name : {"North wall", "Wreck", "Drift"})
            QCOMPARE(DiveDb::instance()->storeDive(testkit::makeDive(name, "PX1", 600)), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
        // Dive 3 goes, and one of its free pages is a page of dive 1.
        const QString error = testkit::damage::pageInUseListedAsFree(path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString file = mFiles.filePath("night.csv");
        testkit::writeTestFile(file, testkit::csvImportText(testkit::diveLines({{0, 0}, {600, 15}, {1200, 0}})));

        AppLanguageManager* manager = AppLanguageManager::instance();
        manager->loadLanguage("Marevane", AppLanguageManager::translationsFolder(QCoreApplication::applicationDirPath()),
                              language);
        testkit::CheckWatch watch(checkUnderWay);
        {
            MainWindow window;
            if (!checkUnderWay)
                QCOMPARE(watch.waitForVerdicts(1), QList{WholeFileCheck::Verdict::Damaged});
            QCOMPARE(testkit::rowNames(window), (QStringList{"North wall", "Wreck"}));
            mPrompts.answer(file);
            QTest::mouseClick(window.findChild<QPushButton*>("btImportDive"), Qt::LeftButton);
            QCOMPARE(window.currentDive().lines.size(), 3);
            bool paintedWhileWaiting = false;
            mPrompts.answerDialog([&](QDialog& dialog) {
                dialog.findChild<QLineEdit*>()->setText("Night dive");
                // Runs once the window next handles its events: while the
                // store waits for the check, under the wait cursor.
                if (checkUnderWay) {
                    QMetaObject::invokeMethod(
                        &window,
                        [&] {
                            paintedWhileWaiting = QGuiApplication::overrideCursor() != nullptr;
                            watch.letGo();
                        },
                        Qt::QueuedConnection);
                }
                return int(QDialog::Accepted);
            });
            auto* store = window.findChild<QPushButton*>("btStoreDive");
            QVERIFY(store->isEnabled());
            QTest::mouseClick(store, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(paintedWhileWaiting, checkUnderWay);
            QCOMPARE(watch.waitForVerdicts(1), QList{WholeFileCheck::Verdict::Damaged});

            QVERIFY(!mPrompts.records().isEmpty());
            const testkit::PromptRecord& report = mPrompts.records().last();
            QCOMPARE(report.kind, QString("critical"));
            QCOMPARE(report.title, title);
            QCOMPARE(report.text, text);
            // The dives stored before are still listed and read whole.
            QCOMPARE(testkit::rowNames(window), (QStringList{"North wall", "Wreck"}));
            Dive first;
            QVERIFY(DiveDb::instance()->readDive(1, first));
            QCOMPARE(first.lines.size(), 600);
        }
        QCoreApplication::removeTranslator(manager);
    }

private:
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DamagedLogbookWindowTest)
#include "tst_damagedlogbookwindow.moc"
