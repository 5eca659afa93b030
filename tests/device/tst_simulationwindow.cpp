/*
 * Checks that the Simulation tab keeps its controls in the window's language and that the
 * simulation only ever plays the dive the window shows. Each test builds a SimulatedComputer and a
 * MainWindow, connects through the Simulation tab and drives the simulation by calling its timer
 * slots directly, so every step is counted. The computer's recorded pressure requests show what
 * was played. mPrompts answers the window's dialogs. init clears the app data before each test,
 * and cleanup checks that no window survives it.
 */
#include "../app/fileopening.h"
#include "../divemodel/diveprofiles.h"
#include "computerkit.h"
#include "devicekit.h"
#include "divedb/divedb.h"
#include "graphics/graphview.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "windowlanguage.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using testkit::dive250Steps;
using testkit::diveLine;
using testkit::simulatorDive;

// Down to 18 m and up in 130 s: 132 steps.
const QList<QPointF> kShortProfile{{0, 0}, {125, 18}, {130, 0}};

// Returns null when no button has that object name; the tests use the result without checking it.
QPushButton* button(MainWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

} // namespace

// The Simulation tab as the person sees it: its controls speak the window's
// language, and the simulation plays only the dive the window shows.
class SimulationWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        // Written once for the whole run; the file stays valid until mFiles is destroyed with the
        // test object.
        mShortFile = testkit::writeTestFile(mFiles.filePath("short.csv"),
                                            testkit::csvImportText(testkit::diveLines(kShortProfile)));
    }

    void init()
    {
        // Each test starts from empty app data, so nothing stored by an earlier test, such as
        // options or dives, carries over.
        QDir(testkit::appDataFolder()).removeRecursively();
        // Turns on the simulation and import entries under hidden, which the tab and file import
        // rely on.
        testkit::writeDataFile("options.ini", "[hidden]\nsimulation=1\nimport=1\n");
        mPrompts.clear();
    }

    void cleanup()
    {
        // Restores English so the French row cannot leak into later tests. The window is gone by
        // now, so the static instance must be null.
        testkit::loadLanguage("en");
        QCOMPARE(MainWindow::instance, nullptr);
    }

    void ascentButtonKeepsItsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "en" << "Ascent";
        QTest::newRow("French") << "fr" << QStringLiteral("Remontée");
    }
    void ascentButtonKeepsItsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // loadLanguage reports whether a translation was loaded: false for English and true for
        // French, so this row also checks that the French translation is there.
        QCOMPARE(testkit::loadLanguage(language), language == "fr");
        SimulatedComputer computer;
        MainWindow window;
        QVERIFY(testkit::showConnectedSimulationTab(window, mPrompts));
        QCOMPARE(button(window, "btAscent")->text(), text);

        QVERIFY(testkit::ascendFrom(window, mPrompts, 2.0, 0, 10));
        window.ascentTick();
        QCOMPARE(button(window, "btAscent")->text(), text);
        // The click that stops the ascent asks for confirmation; answering Yes lets it stop the
        // ascent timer.
        mPrompts.answer(QVariant::fromValue(QMessageBox::Yes));
        QTest::mouseClick(button(window, "btAscent"), Qt::LeftButton);
        QVERIFY(!window.ascentTimer.isActive());
        QCOMPARE(button(window, "btAscent")->text(), text);
    }

    void openingAnotherDiveEndsTheSimulation_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("from the list") << true;
        QTest::newRow("from a file") << false;
    }
    void openingAnotherDiveEndsTheSimulation()
    {
        QFETCH(bool, fromList);
        SimulatedComputer computer;
        MainWindow window;
        QVERIFY(testkit::showConnectedSimulationTab(window, mPrompts));
        QVERIFY(testkit::playStoredDive(window, mPrompts, dive250Steps()));
        for (int i = 0; i < 10; ++i)
            window.timeOutSimulation();
        // Each tick sends one pressure, so ten ticks leave ten requests. They are kept to show
        // that nothing more is sent once the dive changes.
        const QList<unsigned> played = computer.requests().pressures;
        QCOMPARE(played.size(), 10);

        if (fromList)
            QVERIFY(testkit::openStoredDive(window, simulatorDive("Short", testkit::diveLines(kShortProfile))));
        else
            QVERIFY(testkit::bringInFile(window, mPrompts, mShortFile, false));
        // The shown profile is now the three-point short dive, not the 250-step one.
        QCOMPARE(window.diveLogView()->getDiveProfile()->lines.size(), kShortProfile.size());
        QVERIFY(testkit::simulationEnded(window));
        // The computer keeps the last pressure of the dive left.
        window.timeOutSimulation();
        testkit::settle();
        // The tick after the switch sends nothing, so the list is still the ten requests from
        // before.
        QCOMPARE(computer.requests().pressures, played);

        // Started again, it plays the dive shown now.
        QVERIFY(button(window, "btStartStopSimul")->isEnabled());
        QVERIFY(testkit::startSimulation(window));
        // A new start builds its steps from the dive now shown: 132 for the short profile, not the
        // 250 of the first dive.
        QCOMPARE(window.simulationSteps.size(), size_t(132));
        window.timeOutSimulation();
        QVERIFY(testkit::profileMarker(window, window.simulationMarkerId));
    }

    void nothingOpenedLeavesTheSimulation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("open cancelled") << QString();
        QTest::newRow("file not read") << "missing.csv";
    }
    void nothingOpenedLeavesTheSimulation()
    {
        QFETCH(QString, file);
        SimulatedComputer computer;
        MainWindow window;
        QVERIFY(testkit::showConnectedSimulationTab(window, mPrompts));
        QVERIFY(testkit::playStoredDive(window, mPrompts, dive250Steps()));
        window.timeOutSimulation();

        // An empty name stands for a cancelled open dialog. missing.csv is never written, so
        // reading it fails.
        QVERIFY(testkit::bringInFile(window, mPrompts, file.isEmpty() ? file : mFiles.filePath(file), false));
        QVERIFY(window.simulationTimer);
        QVERIFY(testkit::profileMarker(window, window.simulationMarkerId));
        window.timeOutSimulation();
        testkit::settle();
        // The first tick and the one after the failed open make two pressures, so the simulation
        // carried on through the failed open.
        QCOMPARE(computer.requests().pressures.size(), 2);
    }

private:
    QTemporaryDir mFiles;
    QString mShortFile;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(SimulationWindowTest)
#include "tst_simulationwindow.moc"
