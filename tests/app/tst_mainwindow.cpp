/*
 * Qt Test cases for building and closing MainWindow. Each case builds a fresh window on the stack
 * in an emptied XDG data home, then checks its widgets, the files in its data folder, the prompts
 * captured by PromptRecorder and the static MainWindow::instance pointer. initTestCase captures
 * XDG_DATA_HOME once. init restores that value before every case, wipes the folder and clears the
 * recorder, so a case that redirects the variable cannot affect the next one. cleanup requires the
 * instance pointer to be null again once each window has gone out of scope.
 */
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

// The main window frame: what its construction leaves, the settings and
// options files of the data folder, the two log panes, closing.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // init deletes this folder recursively before every case, so an unset variable must stop
        // the run here.
        mDataHome = qEnvironmentVariable("XDG_DATA_HOME");
        QVERIFY(!mDataHome.isEmpty());
    }

    void init()
    {
        // Some cases point XDG_DATA_HOME at a subpath, so the captured value is put back first.
        qputenv("XDG_DATA_HOME", mDataHome.toUtf8());
        QDir(mDataHome).removeRecursively();
        mPrompts.clear();
    }

    // Every window in these cases lives on the stack, so by now its destructor has run and must
    // have cleared the pointer.
    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void dataFolderIsCreatedWithItsWholePath()
    {
        // Several missing levels below the wiped home, so the window must create each intermediate
        // directory and not just the last one.
        const QString deep = mDataHome + "/fresh/account/.local/share";
        qputenv("XDG_DATA_HOME", deep.toUtf8());
        QVERIFY(!QFileInfo::exists(mDataHome));
        MainWindow window;
        const QString folder = QString::fromStdString(window.dataFolder());
        // The data folder adds its own components below the XDG path, so only the prefix is
        // compared.
        QVERIFY2(folder.startsWith(deep + '/'), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
        // Writing a setting is what puts settings.cfg on disk for the check below.
        window.setCsvSeparator(CsvSeparator::Comma);
        QVERIFY(QFile::exists(folder + "/settings.cfg"));
        QVERIFY(mPrompts.records().isEmpty());
    }

    void dataFolderThatCannotBeCreatedIsReportedOnce()
    {
        // A regular file named "file" sits where a directory is needed, so the folder "file/below"
        // can never be created.
        QVERIFY(QDir().mkpath(mDataHome));
        QFile blocker(mDataHome + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", (mDataHome + "/file/below").toUtf8());
        MainWindow window;
        const QString folder = QString::fromStdString(window.dataFolder());
        // The dive database, which lives in that folder, then cannot open.
        QCOMPARE(mPrompts.records().size(), 2);
        // The first prompt is the folder warning; the second comes from the database, which lives
        // in the same folder.
        const testkit::PromptRecord& record = mPrompts.records().first();
        QCOMPARE(record.kind, QString("warning"));
        QCOMPARE(record.title, QString("Data Folder Error"));
        QCOMPARE(record.text, "Impossible to create the data folder " + folder +
                                  "\nSettings and dives will not be saved.");
        // With SQLite's reason.
        QVERIFY2(mPrompts.records().at(1).text.startsWith("Impossible to open database\nunable to open database file"),
                 qPrintable(mPrompts.records().at(1).text));
        // The window carries on with its defaults.
        QCOMPARE(MainWindow::instance, &window);
        // With no folder, the default Dot separator stays in effect.
        QCOMPARE(window.csvSeparator(), CsvSeparator::Dot);
        window.setCsvSeparator(CsvSeparator::Semicolon);
        // Writing a setting without a folder adds no prompt, so the failure is reported only at
        // construction.
        QCOMPARE(mPrompts.records().size(), 2);
    }

    void options_data()
    {
        // Each row gives the body that follows "[hidden]" in options.ini, then the expected
        // visibility of four groups of controls. The rows show that only the value 1 switches an
        // option on: 0, 2 and a missing file all leave it off.
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("simulationTabs");
        QTest::addColumn<bool>("planningTab");
        QTest::addColumn<bool>("addOnRow");
        QTest::addColumn<bool>("import");
        // A null QByteArray means that no options.ini is written at all.
        QTest::newRow("no file") << QByteArray() << false << false << false << false;
        QTest::newRow("all on")
            << QByteArray("simulation=1\nplanification=1\nplanificationaddon=1\nimport=1\n")
            << true << true << true << true;
        QTest::newRow("all 2")
            << QByteArray("simulation=2\nplanification=2\nplanificationaddon=2\nimport=2\n")
            << false << false << false << false;
        QTest::newRow("all 0")
            << QByteArray("simulation=0\nplanification=0\nplanificationaddon=0\nimport=0\n")
            << false << false << false << false;
        QTest::newRow("simulation") << QByteArray("simulation=1\n") << true << false << false << false;
        QTest::newRow("planification")
            << QByteArray("planification=1\n") << false << true << false << false;
        QTest::newRow("add-on") << QByteArray("planificationaddon=1\n") << false << false << true << false;
        QTest::newRow("import") << QByteArray("import=1\n") << false << false << false << true;
    }
    void options()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, simulationTabs);
        QFETCH(bool, planningTab);
        QFETCH(bool, addOnRow);
        QFETCH(bool, import);
        if (!options.isNull())
            testkit::writeDataFile("options.ini", "[hidden]\n" + options);
        MainWindow window;
        const auto* tabProfile = child<QTabWidget>(window, "tabProfile");
        // The first four profile tabs show in every row; tabs 4 and 5 follow the simulation option
        // together.
        QCOMPARE(tabProfile->count(), 6);
        for (int tab = 0; tab < 4; ++tab)
            QVERIFY(tabProfile->isTabVisible(tab));
        QCOMPARE(tabProfile->isTabVisible(4), simulationTabs);
        QCOMPARE(tabProfile->isTabVisible(5), simulationTabs);
        const auto* tabMain = child<QTabWidget>(window, "tabMain");
        QVERIFY(tabMain->isTabVisible(0));
        QCOMPARE(tabMain->isTabVisible(1), planningTab);
        // isHidden reads the widget's own flag and not its ancestors', so it works here although
        // the window is never shown.
        QCOMPARE(!child<QWidget>(window, "wdPlanifAddOn")->isHidden(), addOnRow);
        QCOMPARE(!child<QWidget>(window, "btImportDive")->isHidden(), import);
        // The store button and the Open action follow the same import option as the import button.
        QCOMPARE(!child<QWidget>(window, "btStoreDive")->isHidden(), import);
        QCOMPARE(child<QAction>(window, "actionOpen")->isEnabled(), import);
        // The program never writes the options.
        QCOMPARE(readDataFile("options.ini"), options.isNull() ? QByteArray() : "[hidden]\n" + options);
    }

    void constructionLeavesTheWindowReady()
    {
        // The folder found first holds the settings and the options read next.
        testkit::writeDataFile("settings.cfg", "[export]\ncsvSeparator=2\n");
        testkit::writeDataFile("options.ini", "[hidden]\nsimulation=1\nimport=1\n");
        MainWindow window;
        QCOMPARE(MainWindow::instance, &window);
        // The value 2 read from settings.cfg comes back as Semicolon; csvSeparatorChoiceIsStored
        // shows that Comma is written as 1.
        QCOMPARE(window.csvSeparator(), CsvSeparator::Semicolon);
        const auto* tabProfile = child<QTabWidget>(window, "tabProfile");
        // Visible because options.ini sets simulation=1.
        QVERIFY(tabProfile->isTabVisible(5));
        // Later steps change what the form set up.
        for (int tab = 0; tab < 3; ++tab)
            QVERIFY(!tabProfile->isTabEnabled(tab));
        QVERIFY(tabProfile->isTabEnabled(3));
        QCOMPARE(tabProfile->currentIndex(), 0);
        QCOMPARE(child<QTabWidget>(window, "tabMain")->currentIndex(), 0);
        // import=1 makes the store button visible, but it stays disabled right after construction.
        QVERIFY(!child<QWidget>(window, "btStoreDive")->isEnabled());
        QVERIFY(!child<QWidget>(window, "btStoreDive")->isHidden());
        QVERIFY(child<QWidget>(window, "btImportDive")->isEnabled());
        QVERIFY(child<QWidget>(window, "btTest")->isHidden());
        QVERIFY(child<QWidget>(window, "btConnectBluetooth")->isEnabled());
        for (const char* control : {"btStartStopSimul", "tbPressure", "spPressure", "btAscent"})
            QVERIFY2(!child<QWidget>(window, control)->isEnabled(), control);
        const auto* diveList = child<QTableWidget>(window, "diveList");
        // The sort state is kept in dynamic properties that all start at 1, while Qt's own sorting
        // stays off and the header only shows the indicator.
        for (const char* property : {"sortOrderDate", "sortOrderDuration", "sortOrderDepth", "sortColumn"})
            QCOMPARE(diveList->property(property), QVariant(1));
        QVERIFY(!diveList->isSortingEnabled());
        QVERIFY(diveList->horizontalHeader()->isSortIndicatorShown());
        QVERIFY(diveList->horizontalHeader()->stretchLastSection());
        QCOMPARE(diveList->columnWidth(0), 80);
        QCOMPARE(diveList->columnWidth(1), 140);
        QCOMPARE(diveList->columnWidth(2), 80);
        QVERIFY(!window.windowIcon().isNull());
        QVERIFY(mPrompts.records().isEmpty());
    }

    void windowTitleCarriesTheVersionWithoutItsBuild()
    {
        const QString version = QCoreApplication::applicationVersion();
        // This is a four-part version; the title keeps only the first three parts. The version is
        // restored right after construction, so the title must have been fixed then.
        QCoreApplication::setApplicationVersion("2.9.3.1");
        MainWindow window;
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(window.windowTitle(), QString("Marevane - 2.9.3"));
    }

    void userInformationEditEnablesSaving()
    {
        MainWindow window;
        auto* save = child<QPushButton>(window, "btSaveUserInformation");
        // The tab itself waits for a dive; the button is judged within it.
        const auto* tab = child<QWidget>(window, "tabUserInformation");
        // isEnabledTo(tab) ignores the tab's own disabled state, so only the button's own flag is
        // tested.
        QVERIFY(!save->isEnabledTo(tab));
        for (const char* edit : {"edPlace", "edSite", "edBuddy"}) {
            // The button is reset before each edit, so each field on its own must enable it again.
            save->setEnabled(false);
            child<QLineEdit>(window, edit)->setText("Cap Ferrat");
            QVERIFY2(save->isEnabledTo(tab), edit);
        }
    }

    void csvSeparatorChoiceIsStored()
    {
        MainWindow window;
        QCOMPARE(window.csvSeparator(), CsvSeparator::Dot);
        window.setCsvSeparator(CsvSeparator::Comma);
        QCOMPARE(window.csvSeparator(), CsvSeparator::Comma);
        // The choice reaches settings.cfg at once, stored as 1, and also shows through settings().
        QVERIFY(readDataFile("settings.cfg").contains("csvSeparator=1"));
        QCOMPARE(window.settings().csvSeparator(), CsvSeparator::Comma);
    }

    void logTextGoesToTheRuntimePane()
    {
        MainWindow window;
        auto* runtime = child<QTextEdit>(window, "runtime");
        // logText is static and is also reachable without the class prefix; both forms write to
        // the runtime pane.
        MainWindow::logText("Stop at 6 m");
        // The string literal is split so that "co" is not read as part of the \xa9 hex escape. The
        // decoded "— déco" in the expected text shows that the bytes are taken as UTF-8.
        logText("Profondeur atteinte : 42 m \xe2\x80\x94 d\xc3\xa9" "co");
        // The angle brackets come back unchanged, so the text is added as plain text, not HTML.
        MainWindow::logText("ceiling < 3 m <b>");
        QCOMPARE(runtime->toPlainText(),
                 QString("Stop at 6 m\nProfondeur atteinte : 42 m — déco\nceiling < 3 m <b>"));
        // Three calls make three blocks, because each call starts a new line.
        QCOMPARE(runtime->document()->blockCount(), 3);
        QVERIFY(child<QTextEdit>(window, "console")->toPlainText().isEmpty());
    }

    void logTraceGoesToTheConsole()
    {
        MainWindow window;
        auto* console = child<QTextEdit>(window, "console");
        window.logTrace("Log: connected", false);
        window.logTrace("1.013", false);
        QCOMPARE(console->toPlainText(), QString("Log: connected\n1.013"));
        // Passing true clears the console first, so only this line is left.
        window.logTrace("Service Error: <unknown>", true);
        QCOMPARE(console->toPlainText(), QString("Service Error: <unknown>"));
        // An empty string still appends a block, giving two blocks in all.
        window.logTrace("", false);
        QCOMPARE(console->document()->blockCount(), 2);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().isEmpty());
    }

    void logWithoutAWindowDoesNothing()
    {
        QCOMPARE(MainWindow::instance, nullptr);
        // With no window, the call must simply return; the case passes if nothing crashes.
        MainWindow::logText("nobody listens");
        {
            MainWindow window;
            QCOMPARE(MainWindow::instance, &window);
        }
        // A late call after the window has gone.
        QCOMPARE(MainWindow::instance, nullptr);
        // This covers both forms of the call after the window's destructor has cleared the
        // pointer.
        MainWindow::logText("too late");
        logText("too late");
    }

    void quitClosesTheWindow()
    {
        MainWindow window;
        window.show();
        // The window must really be exposed, so that hiding it through the Quit action can be
        // observed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        child<QAction>(window, "actionQuit")->trigger();
        QVERIFY(!window.isVisible());
    }

private:
    template <typename T>
    static T* child(const QWidget& window, const char* name)
    {
        // findChild searches all descendants by objectName. qFatal aborts the whole run, because
        // the later checks would dereference a null pointer.
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no %s in the window", name);
        return found;
    }

    static QByteArray readDataFile(const QString& name)
    {
        QFile file(testkit::appDataFolder() + '/' + name);
        // A file that cannot be opened gives an empty array, which matches the expected value in
        // the "no file" row of options.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString mDataHome;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
