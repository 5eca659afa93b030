#include "computerkit.h"
#include "devicekit.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistmenu.h"
#include "divelistopen.h"
#include "divelistrows.h"
#include "filecheckwatch.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

QString logbookPath()
{
    return testkit::appDataFolder() + "/diveDB.db";
}

// Looks, at each turn of the window's event loop, for a write that waits
// under the wait cursor, and lets the held check go once it has seen one: the
// window then handles its events while the write waits for the verdict.
class WaitingWriteProbe
{
public:
    WaitingWriteProbe(QObject& window, testkit::CheckWatch& watch)
        : mWindow(window)
        , mWatch(watch)
    {
        lookAgain();
    }

    bool sawTheWait() const { return mSawTheWait; }

private:
    void lookAgain()
    {
        QMetaObject::invokeMethod(&mWindow, [this] { look(); }, Qt::QueuedConnection);
    }

    void look()
    {
        if (!QGuiApplication::overrideCursor()) {
            lookAgain();
            return;
        }
        mSawTheWait = true;
        mWatch.letGo();
    }

    QObject& mWindow;
    testkit::CheckWatch& mWatch;
    bool mSawTheWait = false;
};

} // namespace

// The first write after opening a logbook waits for the check of the whole
// file that the opening began; whichever write it is, the window keeps
// handling its events meanwhile, under the wait cursor.
class FirstWriteWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(testkit::appDataFolder()));
        mPrompts.clear();
        QCOMPARE(DiveDb::instance()->setDatabase(logbookPath()), int(DiveDb::Success));
        for (const char* name : {"Reef", "Wreck", "Cave"})
            QCOMPARE(DiveDb::instance()->storeDive(testkit::makeDive(name, "PX1", 600)), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
    }

    void firstWriteLetsTheWindowPaint_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("rename") << "rename";
        QTest::newRow("delete") << "delete";
        QTest::newRow("user information") << "user information";
        QTest::newRow("computer connection") << "computer connection";
    }
    void firstWriteLetsTheWindowPaint()
    {
        QFETCH(QString, write);
        testkit::CheckWatch watch(true);
        // The computer of the stored dives, for the connection.
        SimulatedComputer computer;
        computer.script.serialNumber = "PX1";
        MainWindow window;
        QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef", "Wreck"}));
        const int wreck = DiveDb::instance()->getDiveByName("Wreck", "PX1");
        if (write == "user information")
            testkit::openFromList(window, wreck);

        WaitingWriteProbe probe(window, watch);
        if (write == "rename") {
            testkit::renameFromMenu(window, mPrompts, "Wreck", "Arch");
            QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Arch", "Cave", "Reef"}));
        } else if (write == "delete") {
            QTableWidget* dives = testkit::list(window);
            QTableWidgetItem* item = testkit::itemOf(window, "Wreck");
            QVERIFY(item);
            QTest::mouseClick(dives->viewport(), Qt::LeftButton, Qt::NoModifier, dives->visualItemRect(item).center());
            mPrompts.answer(QMessageBox::Yes);
            testkit::chooseInRowMenu(*dives, item, "Delete");
            QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef"}));
        } else if (write == "computer connection") {
            // Connected, the computer's owner name names the dives of its
            // serial; the download that follows is closed.
            mPrompts.answerDialog(testkit::runDialog());
            mPrompts.answerDialog(testkit::runDialog());
            QVERIFY(testkit::chooseComputerMenu(window, "Download dives"));
            Dive stored;
            QVERIFY(DiveDb::instance()->readDive(wreck, stored));
            QCOMPARE(stored.computerName, QString("Simulated diver"));
        } else {
            auto* place = window.findChild<QLineEdit*>("edPlace");
            QVERIFY(place);
            QTest::keyClicks(place, "Blue hole");
            QTest::mouseClick(window.findChild<QPushButton*>("btSaveUserInformation"), Qt::LeftButton);
            Dive stored;
            QVERIFY(DiveDb::instance()->readDive(wreck, stored));
            QCOMPARE(stored.place, QString("Blue hole"));
        }
        QVERIFY(probe.sawTheWait());
        QCOMPARE(watch.waitForVerdicts(1), QList{WholeFileCheck::Verdict::Sound});
        QVERIFY(!QGuiApplication::overrideCursor());
        for (const testkit::PromptRecord& record : mPrompts.records())
            QVERIFY2(record.kind != "critical" && record.kind != "warning", qPrintable(record.text));
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(FirstWriteWindowTest)
#include "tst_firstwritewindow.moc"
