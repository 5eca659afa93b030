#include "../divemodel/diveprofiles.h"
#include "../graphics/viewevents.h"
#include "divedb/divedb.h"
#include "divelistmenu.h"
#include "divelistopen.h"
#include "floatinginformation.h"
#include "mainwindow.h"
#include "mousedrag.h"
#include "promptrecorder.h"
#include "windowlanguage.h"
#include "testenvironment.h"

#include "graphics/graphview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

namespace {

template<typename T>
T* child(const MainWindow& window, const char* name)
{
    return window.findChild<T*>(name);
}

// A dive of computer A1 to 32 m, logged every 10 s for `minutes`, stored; its id.
int storeDive(const QString& name, int minutes)
{
    Dive dive;
    dive.name = name;
    dive.computerSerial = QStringLiteral("A1");
    for (int i = 0; i <= minutes * 6; ++i) {
        const double along = double(i) / (minutes * 6);
        dive.lines.append(testkit::diveLine(10.0 * i, 32.0 * std::min({1.0, along * 10, (1 - along) * 5})));
    }
    DiveDb::instance()->storeDive(dive);
    return DiveDb::instance()->getDiveByName(name, QStringLiteral("A1"));
}

// Shows the window: at `size` when it is valid, else maximised.
bool showWindow(MainWindow& window, const QSize& size)
{
    if (size.isValid()) {
        window.resize(size);
        window.show();
    } else {
        window.showMaximized();
    }
    return QTest::qWaitForWindowExposed(&window);
}

// Clicks a tab of the main tab widget: 0 the dive log, 1 the planning tab.
void clickMainTab(MainWindow& window, int index)
{
    QTabBar* tabs = child<QTabWidget>(window, "tabMain")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

void maximiseProfile(MainWindow& window)
{
    QTest::mouseClick(child<QPushButton>(window, "btMaxMinProfile"), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void hover(GraphView& view, double fraction)
{
    viewevents::mouse(view, QEvent::MouseMove, viewevents::graphPoint(view, fraction), Qt::NoButton, Qt::NoButton);
}

// The title's plain text as a person reads it.
QString titleText(const GraphView& view)
{
    QTextDocument document;
    document.setHtml(view.mProfile->title());
    return document.toPlainText();
}

} // namespace

// What the window shows of the dive on screen beside its profile: the
// floating panel, the position read-outs and the Summary's name.
class DiveDetailsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        testkit::writeDataFile(QStringLiteral("options.ini"), "[hidden]\nplanification=1\nimport=1\n");
        mPrompts.clear();
    }

    void cleanup() { testkit::loadLanguage(QStringLiteral("en")); }

    void panelHidesNoFigureOfTheTitle_data() { testkit::addLanguageAndSizeRows(); }

    // Maximised with its button, the profile hands its read-out to the
    // panel, which first appears at the profile's top right, clear of the title.
    void panelHidesNoFigureOfTheTitle()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QCOMPARE(testkit::loadLanguage(language), language == QLatin1String("fr"));
        MainWindow window;
        QVERIFY(showWindow(window, size));
        testkit::openFromList(window, storeDive(QStringLiteral("007 - Epave du Donator, par le nord"), 75));
        maximiseProfile(window);

        const FloatingInformation& panel = *window.floatingInformation();
        QVERIFY(panel.isVisible());
        GraphView& view = *window.diveLogView();
        const QRect profile(view.mapToGlobal(QPoint(0, 0)), view.size());
        QVERIFY(profile.contains(panel.frameGeometry()));
        QCOMPARE(panel.frameGeometry().right(), profile.right());
        const profiletitle::Layout& title = view.mProfile->titleLayout();
        QCOMPARE(title.values.size(), 3);
        for (qsizetype k = 1; k < title.values.size(); ++k) {
            const QRect figure = view.mapFromScene(title.values[k].rect).boundingRect();
            const QRect onScreen(view.viewport()->mapToGlobal(figure.topLeft()), figure.size());
            QVERIFY2(!panel.frameGeometry().intersects(onScreen),
                     qPrintable(QStringLiteral("the panel hides \"%1\"").arg(title.values[k].text)));
        }
    }

    void panelFollowsTheDiveLogTab_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("where it first appeared") << false;
        QTest::newRow("where the user moved it") << true;
    }

    // The panel belongs to the dive log: another tab hides it, and coming
    // back shows it again where the user left it.
    void panelFollowsTheDiveLogTab()
    {
        QFETCH(bool, moved);
        MainWindow window;
        QVERIFY(showWindow(window, QSize()));
        testkit::openFromList(window, storeDive(QStringLiteral("Reef"), 40));
        maximiseProfile(window);
        FloatingInformation& panel = *window.floatingInformation();
        QVERIFY(panel.isVisible());
        // Dragged by its margin, as a person moves it.
        if (moved)
            testkit::dragWithLeftButton(panel, QPoint(4, panel.height() / 2), QPoint(-120, 80));
        const QPoint left = panel.pos();

        clickMainTab(window, 1);
        QVERIFY(child<QWidget>(window, "tabDivePlanification")->isVisible());
        QVERIFY(!panel.isVisible());
        clickMainTab(window, 0);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.pos(), left);
        // Back to the information area: the panel goes, whatever the tab.
        clickMainTab(window, 1);
        clickMainTab(window, 0);
        maximiseProfile(window);
        QVERIFY(!panel.isVisible());
        clickMainTab(window, 1);
        clickMainTab(window, 0);
        QVERIFY(!panel.isVisible());
    }

    void readOutsFollowTheOpenedDive_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("in the pane, a dive of the list") << false << false;
        QTest::newRow("in the panel, a dive of the list") << true << false;
        QTest::newRow("in the pane, a dive file") << false << true;
        QTest::newRow("in the panel, a dive file") << true << true;
    }

    // A read-out of the dive before never stands beside another dive: the
    // one opened starts with empty read-outs, until the mouse moves over it.
    void readOutsFollowTheOpenedDive()
    {
        QFETCH(bool, maximised);
        QFETCH(bool, fromFile);
        QTemporaryDir files;
        const QString file = testkit::writeTestFile(
            files.filePath("short.csv"), testkit::csvImportText(testkit::diveLines({{0, 0}, {120, 12}, {780, 0}})));
        MainWindow window;
        QVERIFY(showWindow(window, QSize(1274, 763)));
        const int shorter = storeDive(QStringLiteral("Short"), 13);
        testkit::openFromList(window, storeDive(QStringLiteral("Long"), 40));
        if (maximised)
            maximiseProfile(window);
        GraphView& view = *window.diveLogView();
        QTextEdit& readOut = maximised ? *window.floatingInformation()->textEdit()
                                       : *child<QTextEdit>(window, "edPositionInformation");
        hover(view, 0.6);
        QVERIFY2(readOut.toPlainText().contains(QLatin1String("Time")), qPrintable(readOut.toPlainText()));

        if (fromFile)
            QVERIFY(window.loadDiveProfile(file));
        else
            testkit::openFromList(window, shorter);
        QCOMPARE(readOut.toPlainText(), QString());
        QCOMPARE(child<QTextEdit>(window, "edPositionInformation")->toPlainText(), QString());
        QCOMPARE(window.floatingInformation()->textEdit()->toPlainText(), QString());
        // The mouse moves on: the new dive reads out.
        hover(view, 0.5);
        QVERIFY2(readOut.toPlainText().contains(QLatin1String("Time")), qPrintable(readOut.toPlainText()));
    }

    void summaryFollowsTheName_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("shown"); // the Summary's name afterwards
        QTest::newRow("the shown dive renamed from the list") << "rename shown" << "Arch";
        QTest::newRow("another dive renamed from the list") << "rename other" << "A";
        QTest::newRow("a dive file stored under a name") << "store" << "Night";
    }

    // The dive on screen named anew: the list, the title and the Summary
    // read the new name at once.
    void summaryFollowsTheName()
    {
        QFETCH(QString, road);
        QFETCH(QString, shown);
        QTemporaryDir files;
        const QString file = testkit::writeTestFile(
            files.filePath("evening.csv"), testkit::csvImportText(testkit::diveLines({{0, 0}, {60, 12}, {120, 0}})));
        MainWindow window;
        QVERIFY(showWindow(window, QSize(1274, 763)));
        storeDive(QStringLiteral("B"), 20);
        testkit::openFromList(window, storeDive(QStringLiteral("A"), 30));
        auto* name = child<QLineEdit>(window, "edDiveName");
        QCOMPARE(name->text(), QString("A"));

        if (road == QLatin1String("store")) {
            QVERIFY(window.loadDiveProfile(file));
            mPrompts.answerDialog(testkit::typing(shown));
            QTest::mouseClick(child<QPushButton>(window, "btStoreDive"), Qt::LeftButton);
        } else {
            testkit::renameFromMenu(window, mPrompts, road == QLatin1String("rename shown") ? "A" : "B", "Arch");
            QCOMPARE(testkit::rowNames(window).contains("Arch"), true);
        }
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(name->text(), shown);
        QCOMPARE(window.currentDive().name, shown);
        QVERIFY2(titleText(*window.diveLogView()).startsWith(QStringLiteral("Plongee : %1 - ").arg(shown)),
                 qPrintable(titleText(*window.diveLogView())));
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DiveDetailsWindowTest)
#include "tst_divedetailswindow.moc"
