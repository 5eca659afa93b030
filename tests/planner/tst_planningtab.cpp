/*
 * Drives the planning tab of the main window the way a person would, then checks what the plan
 * holds and what the tab shows: dive names and row colours, settings, the point table, the run
 * table, the tissue graph and the profile graph. Each test slot builds its own MainWindow. Each
 * slot also gets a fresh data folder from init, and the prompt recorder answers the message boxes
 * and file dialogs that the window raises and records them. Helpers in the anonymous namespace
 * read the shown computation and compare it with one made from scratch in a separate window. The
 * drag tests send mouse events straight to the graph so they can check what happens before the
 * event loop runs.
 */
#include "testenvironment.h"

#include "divefixtures.h"
#include "diveprofiles.h"
#include "menuclick.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"
#include "widgetgrab.h"

#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/planneddive.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace planningtabkit;

namespace {

// The dives table colours column 1 of each row; the tests below expect pure green (0, 255, 0) on
// the current dive's row and white on every other row.
QColor rowColour(MainWindow& window, int row)
{
    // item() is dereferenced without a check, so only call this for rows the dives table has
    // filled.
    return child<QTableWidget>(window, "tblDives")->item(row, 1)->background().color();
}

// The profile item the planning view draws, reached through its member. Its dive points are the
// ones that right clicks, selections and drags act on.
DiveProfileItem* profile(MainWindow& window)
{
    return window.planningView()->mProfile;
}

const PlannedDive* currentDive(MainWindow& window)
{
    // The planned dive in the plan's current slot. Callers dereference it, so they only call this
    // while some dive is current.
    return window.plan().currentPlannedDive();
}

// Each point of the dive is returned as (time in seconds, depth in metres), which is how the
// expected lists in this file read, e.g. {60, 20}.
QList<QPointF> pointsOf(const Dive& dive)
{
    return testkit::profileOf(dive);
}

// A message on its first line and, on a second one, why.
bool isMessageWithReason(const QString& text, const char* message)
{
    // Exactly two lines are required, e.g. "Impossible to read profile\n<reason>" passes. A single
    // line, a third line or an empty second line fails.
    const QStringList lines = text.split('\n');
    return lines.size() == 2 && lines[0] == QLatin1String(message) && !lines[1].isEmpty();
}

// The window with the planning tab shown, as a person sees it; false when
// it does not show.
// The size the tab's tests lay the window out at.
const QSize kWindowSize(1400, 800);

// The default dive with two more points: (0, 0), (60, 20), (263, 20),
// (310, 18.5), (600, 20).
void addMeasuredDive(MainWindow& window)
{
    // The default dive is (0, 0), (60, 20), (600, 20). The two new points fall between 60 s and
    // 600 s, so they take indices 2 and 3. The point menu, menu delete and measurement tests below
    // select those two indices.
    click(window, "btAddDive");
    profile(window)->addDivePoint(263, 20);
    profile(window)->addDivePoint(310, 18.5);
}

// What the tab shows of a computation: the run table, the tissues and the
// computed ascent the graph draws.
struct ShownComputation
{
    // Taken with toHtml rather than toPlainText, so a change of formatting alone counts as a
    // difference.
    QString runTable;
    // The values the tissue graph shows. They are compared exactly, so two computations must agree
    // float for float.
    std::array<float, TissuesGraph::valueCount> tissues{};
    // The current dive's deco lines as (time, depth) pairs: the ascent the planner added after the
    // last point.
    QList<QPointF> ascent;
};

// What differs between two shown computations; empty when nothing does.
QString difference(const ShownComputation& shown, const ShownComputation& expected)
{
    // Each differing part is named once, in a fixed order. For example, a different run table and
    // ascent give "the run table, the computed ascent".
    QStringList differ;
    if (shown.runTable != expected.runTable)
        differ.append(QStringLiteral("the run table"));
    if (shown.tissues != expected.tissues)
        differ.append(QStringLiteral("the tissues"));
    if (shown.ascent != expected.ascent)
        differ.append(QStringLiteral("the computed ascent"));
    return differ.join(QStringLiteral(", "));
}

ShownComputation shownComputation(MainWindow& window)
{
    // The ascent starts empty and is filled from the current dive below. Call this only while a
    // dive is current.
    ShownComputation shown{child<QTextEdit>(window, "runtime")->toHtml(), window.tissuesGraph()->values(), {}};
    for (const DiveLine& line : currentDive(window)->decoLines)
        shown.ascent.append(QPointF(line.timeSec, line.depth));
    return shown;
}

// The three-dive plan with point `index` of the third dive at (time, depth),
// computed from scratch in a window of its own: what that window shows.
ShownComputation computedFromScratch(int index, const QPointF& timeDepth)
{
    // This window is never shown, so the computation read from it depends only on the points and
    // settings, not on any earlier interaction.
    MainWindow window;
    window.resize(1400, 800);
    // A copy of the multilevel points with only the point at `index` moved; the other points keep
    // their stored values.
    QList<DiveLine> moved = threediveplan::multilevelPoints();
    moved[index].timeSec = timeDepth.x();
    moved[index].depth = timeDepth.y();
    // Both versions are stored in the database so they can be added through the dive list's path.
    // The unmoved one is stored once and used twice.
    const int id = storeDive(window, QStringLiteral("Multilevel"), threediveplan::multilevelPoints());
    const int movedId = storeDive(window, QStringLiteral("Moved"), moved);
    // The false argument adds each dive in a new slot instead of replacing the current one. The
    // moved dive goes in last, so it is current when the computation is read.
    for (const int dive : {id, id, movedId})
        window.addPlanificationFromExistingDBDive(diveListItem(window, dive), false);
    return shownComputation(window);
}

// The point of the three-dive plan's third dive that the coalescing tests
// drag, apart from its neighbours on the graph, and the positions of a burst
// of moves up and later.
constexpr int kDragged = 2;

// Six targets, each 15 s later and 0.5 m shallower than the one before. From a start of (t, d) the
// last target is (t + 90, d - 3).
QList<QPointF> burstOfMoves()
{
    // The starting point comes from the same multilevel points that computedFromScratch moves. The
    // dragged dive in the window must therefore hold that point at index kDragged.
    const DiveLine start = threediveplan::multilevelPoints().at(kDragged);
    QList<QPointF> moves;
    for (int step = 1; step <= 6; ++step)
        moves.append(QPointF(start.timeSec + 15.0 * step, start.depth - 0.5 * step));
    return moves;
}

// The burst of moves as a drag of the point, sent one after the other with
// nothing in between; the viewport point of the last move.
QPoint dragThroughBurst(MainWindow& window)
{
    pressOnPoint(window, kDragged);
    // Stays a default QPoint only if burstOfMoves is empty; it always yields six moves.
    QPoint at;
    for (const QPointF& move : burstOfMoves()) {
        at = viewPointAt(window, move.x(), move.y());
        // Each move carries the left button as held and is sent synchronously. No events are
        // processed between moves, so any computation the moves queue has not run when this
        // returns.
        sendToGraph(window, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    return at;
}

} // namespace

class PlanningTabTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary folder holds the dive files and saved plans that the tests write.
        QVERIFY(mFiles.isValid());
        // A three-point CSV the import reads: (0, 0), (90, 12), (900, 12). diveFromFile expects
        // the dive to take the file's base name, "lake".
        mReadable = testkit::writeTestFile(mFiles.filePath("lake.csv"),
                                           testkit::csvImportText(testkit::diveLines({{0, 0}, {90, 12}, {900, 12}})));
        // A CSV whose content the import rejects. It is used to check that failed reads leave the
        // plan untouched.
        mUnreadable = testkit::writeTestFile(mFiles.filePath("broken.csv"), QByteArray("12\tabc\n\x01\x02"));
    }

    void init()
    {
        // Each test starts from an empty data folder, so dives stored and settings written by one
        // test do not carry into the next.
        freshDataFolder();
        // Earlier tests' records are dropped, so the record counts checked below count only this
        // test's prompts.
        mPrompts.clear();
    }

    // Closes any menu a test opened and did not close, so it does not stay shown into the next
    // test.
    void cleanup() { testkit::closeShownMenus(); }

    // The tab with the three-dive plan, for a person to look at.
    void threeDivePlanPicture()
    {
        MainWindow window;
        window.resize(1600, 900);
        // Tab index 1 is the planning tab; diveFromTheList checks that adding a dive from the list
        // switches to it.
        child<QTabWidget>(window, "tabMain")->setCurrentIndex(1);
        fillThreeDivePlan(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // After the fill the third slot, index 2, is current.
        QCOMPARE(window.plan().current, 2);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));
        // The picture is written into the working directory, next to wherever the test runs.
        QVERIFY(testkit::grabToPng(window, QDir::current().absoluteFilePath("planningtab.png")));
    }

    void fourAdds()
    {
        MainWindow window;
        window.show();
        // The plan has three slots, so the fourth click is refused with a single critical prompt
        // and the plan keeps three dives.
        for (int i = 0; i < 4; ++i)
            click(window, "btAddDive");
        QCOMPARE(diveName(window, 0), QStringLiteral("Dive 1"));
        QCOMPARE(diveName(window, 1), QStringLiteral("Dive 2"));
        QCOMPARE(diveName(window, 2), QStringLiteral("Dive 3"));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QStringLiteral("critical"));
        QCOMPARE(mPrompts.records().first().title, QStringLiteral("Error"));
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("No free location fro a new dive"));
        // The refused add leaves the last added dive, in slot 2, as the current one.
        QCOMPARE(window.plan().current, 2);
        for (const char* control : {"spSurfPressure", "cbWaterType", "cbGases", "edSurfaceInterval", "btNewReplace"})
            QVERIFY2(child<QWidget>(window, control)->isEnabled(), control);
        // A later dive starts with a two-hour surface interval, which the dive stores as 7200 s
        // (see diveFromFile).
        QCOMPARE(child<QTimeEdit>(window, "edSurfaceInterval")->time(), QTime(2, 0));
        // The graph shows the same profile object that the plan holds as current, not a copy with
        // equal points.
        QCOMPARE(window.planningView()->getDiveProfile(), window.plan().currentDiveProfile());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("OTU")));
        // The default dive has three points, so the point table has three rows.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
    }

    // Row colours and effort buttons follow the dive of each row, through
    // switches and removals.
    void effortAndColoursAfterRemovals()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 3; ++i)
            click(window, "btAddDive");
        // Only the current dive's row has its effort button enabled.
        chooseDive(window, 1);
        QCOMPARE(window.plan().current, 1);
        QVERIFY(effortButton(window, 1)->isEnabled());
        QVERIFY(!effortButton(window, 2)->isEnabled());
        QTest::mouseClick(effortButton(window, 1), Qt::LeftButton);
        // The click sets the dive's effort mode to 1 and the graph's profile follows it at once.
        QCOMPARE(currentDive(window)->effortMode, 1);
        QVERIFY(profile(window)->mEffortMode);
        QVERIFY(showsIcon(effortButton(window, 1), ":/TestGraphics/icons/effortOn.png"));

        chooseDive(window, 0);
        QVERIFY(!profile(window)->mEffortMode);
        // Switching dives turns effort off on the graph for dive 0, but the button of row 1 keeps
        // its checked state because it belongs to dive 1.
        QVERIFY(effortButton(window, 1)->isChecked());
        QCOMPARE(rowColour(window, 0), QColor(0, 255, 0));
        QCOMPARE(rowColour(window, 1), QColor(Qt::white));

        // The second dive goes: the third takes its row, without effort.
        chooseDive(window, 1);
        QVERIFY(profile(window)->mEffortMode);
        // Removing the current dive moves the third dive up into row 1, and that row becomes
        // current. The button of row 1 is then rebuilt for the dive it now holds.
        click(window, "btRemoveDive");
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(diveName(window, 1), QStringLiteral("Dive 3"));
        QVERIFY(!effortButton(window, 1)->isChecked());
        QVERIFY(showsIcon(effortButton(window, 1), ":/TestGraphics/icons/effort.png"));
        QVERIFY(effortButton(window, 1)->isEnabled());
        // Row 2 is empty after the removal, so it has no effort button.
        QVERIFY(!effortButton(window, 2));
        QCOMPARE(diveName(window, 2), QString());
        QCOMPARE(rowColour(window, 0), QColor(Qt::white));
        QCOMPARE(rowColour(window, 1), QColor(0, 255, 0));
        QCOMPARE(rowColour(window, 2), QColor(Qt::white));
        QVERIFY(!profile(window)->mEffortMode);

        // Double-clicking an empty row changes nothing.
        chooseDive(window, 2);
        QCOMPARE(window.plan().current, 1);

        // Two more removals empty the plan. With nothing current, current is -1, the graph has no
        // profile, the settings are disabled and the run table is empty.
        click(window, "btRemoveDive");
        click(window, "btRemoveDive");
        QCOMPARE(window.plan().current, -1);
        QVERIFY(!effortButton(window, 0));
        QCOMPARE(window.planningView()->getDiveProfile(), nullptr);
        QVERIFY(!child<QWidget>(window, "spSurfPressure")->isEnabled());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().isEmpty());
    }

    void newThenRemove()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        // Answering No to the confirmation keeps the plan and its current dive.
        mPrompts.answer(QMessageBox::No);
        click(window, "btNewSimulation");
        QVERIFY(window.plan().currentDiveProfile());

        // Answering Yes clears the plan. The confirmation's title and text are checked from the
        // recorder's last record.
        mPrompts.answer(QMessageBox::Yes);
        click(window, "btNewSimulation");
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("New planification"));
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("Are you sure to create new planification?"));
        QCOMPARE(window.plan().currentDiveProfile(), nullptr);
        QCOMPARE(startStateProblem(window), QString());

        // Nothing is current: removing, the settings and a New do nothing.
        mPrompts.clear();
        click(window, "btRemoveDive");
        // With no dive current, this value has no dive to be stored in. The add below shows that
        // it does not carry into the next new dive.
        child<QSpinBox>(window, "spSurfPressure")->setValue(900);
        click(window, "btNewSimulation");
        QVERIFY(mPrompts.records().isEmpty());
        // The cleared plan's first free slot is 0, so the next add lands there as "Dive 1".
        QCOMPARE(window.plan().findFirstFreeIndex(), 0);

        click(window, "btAddDive");
        QCOMPARE(window.plan().current, 0);
        QCOMPARE(diveName(window, 0), QStringLiteral("Dive 1"));
        // The spin box shows millibars and the dive stores bars, so the default 1013 mbar becomes
        // 1.013.
        QCOMPARE(currentDive(window)->surfacePressureBar, 1.013f);
    }

    void replaceByDefaultDive()
    {
        MainWindow window;
        window.show();
        // Five points before the replacement, of which only the default three are left after it.
        addMeasuredDive(window);
        QCOMPARE(currentDive(window)->lines.size(), 5);
        mPrompts.answer(QMessageBox::Yes);
        click(window, "btNewReplace");
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Replace dive"));
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
    }

    // A switch shows each dive's own settings, 1012 mbar included.
    void settingsFollowTheDive()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        auto* pressure = child<QSpinBox>(window, "spSurfPressure");
        // Stored on the current dive as 1.012 bar, which the checks below read after switching
        // dives.
        pressure->setValue(1012);
        child<QComboBox>(window, "cbWaterType")->setCurrentIndex(1);
        QCOMPARE(currentDive(window)->waterType, 1);
        child<QTimeEdit>(window, "edSurfaceInterval")->setTime(QTime(3, 30));
        // The time edit's 3 h 30 is stored in seconds: 3 × 3600 + 30 × 60 = 12600.
        QCOMPARE(currentDive(window)->surfaceInterval, 12600);

        chooseDive(window, 0);
        QCOMPARE(pressure->value(), 1013);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 0);
        // The first dive has no dive before it, so its surface interval cannot be edited.
        QVERIFY(!child<QWidget>(window, "edSurfaceInterval")->isEnabled());
        chooseDive(window, 1);
        QCOMPARE(pressure->value(), 1012);
        QCOMPARE(currentDive(window)->surfacePressureBar, 1.012f);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 1);
        QCOMPARE(child<QTimeEdit>(window, "edSurfaceInterval")->time(), QTime(3, 30));

        // A new dive shows its own values, not the ones shown before it.
        click(window, "btAddDive");
        // 1013 is the default, not the 1012 the box showed just before the add.
        QCOMPARE(pressure->value(), 1013);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 0);
    }

    void diverTypeEntries()
    {
        MainWindow window;
        // The window is never shown; the gas list follows the diver type without it.
        auto* gases = child<QComboBox>(window, "cbGases");
        const auto entries = [gases] {
            QStringList texts;
            for (int i = 0; i < gases->count(); ++i)
                texts.append(gases->itemText(i));
            return texts;
        };
        const QStringList all = {"Air", "Nx40", "Air + OxyAR", "Air + OxySR", "CF Oxy"};
        QCOMPARE(entries(), all);
        child<QComboBox>(window, "cbDiverType")->setCurrentIndex(1);
        // Diver type index 1 keeps only the first two gases. Going back to index 0 restores all
        // five, in their original order.
        QCOMPARE(entries(), (QStringList{"Air", "Nx40"}));
        child<QComboBox>(window, "cbDiverType")->setCurrentIndex(0);
        QCOMPARE(entries(), all);
    }

    // The point menu for one, two and three selected points.
    void pointMenu_data()
    {
        // Each row gives the selected point indices, the delete action's expected text, whether
        // "Set start of DTR" and "Measure between 2 points" are enabled, and the points left after
        // the delete. Point 2 (263, 20) is in every selection, because it is the one right
        // clicked.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("deleteText");
        QTest::addColumn<bool>("dtr");
        QTest::addColumn<bool>("measure");
        QTest::addColumn<QList<QPointF>>("left");
        // With only point 2 selected, the delete removes (263, 20) alone; only with a single
        // selection is DTR enabled.
        QTest::newRow("one") << QList<int>{2} << "Delete this point" << true << false
                             << QList<QPointF>{{0, 0}, {60, 20}, {310, 18.5}, {600, 20}};
        // Exactly two selected points enable the measurement; deleting them leaves the default
        // dive.
        QTest::newRow("two") << QList<int>{2, 3} << "Delete selected points" << false << true
                             << QList<QPointF>{{0, 0}, {60, 20}, {600, 20}};
        // Three selected points disable both the DTR and the measurement; the delete leaves the
        // first and last points.
        QTest::newRow("three") << QList<int>{1, 2, 3} << "Delete selected points" << false << false
                               << QList<QPointF>{{0, 0}, {600, 20}};
    }

    void pointMenu()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, deleteText);
        QFETCH(bool, dtr);
        QFETCH(bool, measure);
        QFETCH(QList<QPointF>, left);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        addMeasuredDive(window);
        // Selection is set straight on the graph items, without mouse clicks, so the menu sees
        // exactly these points.
        for (const int index : selected)
            profile(window)->getDivePointAtIndex(index)->setSelected(true);
        QCOMPARE(profile(window)->nbSelectedPoints(), selected.size());

        // The menu is opened on point 2, which is selected in every row. Its delete text depends
        // on how many points are selected.
        rightClickPoint(window, 2);
        QMenu* menu = testkit::shownMenu();
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), deleteText);
        QCOMPARE(actions[1]->text(), QStringLiteral("Set start of DTR"));
        QCOMPARE(actions[1]->isEnabled(), dtr);
        QCOMPARE(actions[2]->text(), QStringLiteral("Measure between 2 points"));
        QCOMPARE(actions[2]->isEnabled(), measure);

        QVERIFY(testkit::clickMenuAction(deleteText));
        // Lets any work queued by the menu action finish before the points are read.
        QCoreApplication::processEvents();
        QCOMPARE(pointsOf(*currentDive(window)), left);
        // The point table is rebuilt from the same dive, so its row count follows the points left.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), left.size());
        QVERIFY(mPrompts.records().isEmpty());
    }

    // A rebuild of the points between opening the menu and choosing from it
    // leaves no point for the menu's delete nor any record for the undo.
    void menuDeleteAfterARebuild_data()
    {
        // Each road rebuilds the graph's points, or removes the shown dive, between the right
        // click and the menu choice.
        QTest::addColumn<QString>("rebuild");
        QTest::newRow("a setting changed") << "setting";
        QTest::newRow("another dive shown") << "switch";
        QTest::newRow("the dive removed") << "remove";
        QTest::newRow("the selected points deleted") << "selection";
        QTest::newRow("a new plan") << "new";
    }

    void menuDeleteAfterARebuild()
    {
        QFETCH(QString, rebuild);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        // Two dives, so that a switch or a removal still leaves a dive shown.
        click(window, "btAddDive");
        addMeasuredDive(window);
        // The two points that addMeasuredDive added left records in the undo list. The rebuild
        // must clear them.
        QVERIFY(!profile(window)->undoList().isEmpty());
        rightClickPoint(window, 3);
        QVERIFY(testkit::shownMenu());
        // The right click makes point 3 the point the menu acts on.
        QCOMPARE(DivePoint::currentPoint, profile(window)->getDivePointAtIndex(3));
        if (rebuild == "setting") {
            child<QSpinBox>(window, "spSurfPressure")->setValue(1000);
        } else if (rebuild == "switch") {
            chooseDive(window, 0);
        } else if (rebuild == "remove") {
            click(window, "btRemoveDive");
        } else if (rebuild == "selection") {
            // Deleting point 1 through the selection rebuilds the points just as the other roads
            // do.
            profile(window)->getDivePointAtIndex(1)->setSelected(true);
            profile(window)->deleteSelectedPoints();
        } else {
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewSimulation");
        }
        // Every rebuild forgets the menu's point, so the menu's delete has nothing to act on.
        QCOMPARE(DivePoint::currentPoint, nullptr);
        QVERIFY(profile(window)->undoList().isEmpty());
        // A new plan leaves no dive current, so the points are only read when a dive is.
        const QList<QPointF> before = window.plan().currentDiveProfile()
                                          ? pointsOf(*window.plan().currentDiveProfile())
                                          : QList<QPointF>();
        QVERIFY(testkit::clickMenuAction("Delete this point"));
        QCoreApplication::processEvents();
        if (window.plan().currentDiveProfile())
            QCOMPARE(pointsOf(*window.plan().currentDiveProfile()), before);
        QVERIFY(profile(window)->undoLastPointChange());
    }

    void startOfDtr()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        addMeasuredDive(window);
        rightClickPoint(window, 2);
        // The default dive is a planned profile, so setting a DTR start is refused with one prompt
        // and the index stays at -1.
        QVERIFY(testkit::clickMenuAction("Set start of DTR"));
        QCoreApplication::processEvents();
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("Impossible to set start of DTR on planified profile"));
        QCOMPARE(currentDive(window)->dtrStartIndex, -1);

        // A dive from the log is no plan: its DTR start can be set.
        const int id = storeDive(window, QStringLiteral("Logged"), testkit::diveLines({{0, 0}, {60, 20}, {600, 20}}));
        // Adding a logged dive in place of the current one (true) gives it the plan format.
        window.addPlanificationFromExistingDBDive(diveListItem(window, id), true);
        QCOMPARE(currentDive(window)->format, qint32(DiveFormat::Plan));
        click(window, "btRemoveDive");
        // Added in a new slot (false), the dive keeps its logged format, so a DTR start can be set
        // on it.
        window.addPlanificationFromExistingDBDive(diveListItem(window, id), false);
        QVERIFY(currentDive(window)->format != qint32(DiveFormat::Plan));
        rightClickPoint(window, 1);
        QVERIFY(testkit::clickMenuAction("Set start of DTR"));
        QCoreApplication::processEvents();
        // The right-clicked point's index becomes the DTR start.
        QCOMPARE(currentDive(window)->dtrStartIndex, 1);
    }

    // Points from the point table: insert after the selected row, remove the
    // selected row's point, delete by icon.
    void pointTableButtons()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        // With no row selected, both buttons only prompt the user. Each click leaves one record.
        click(window, "btAddDivePoint");
        click(window, "btRemoveDivePoint");
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(mPrompts.records().at(0).text, QStringLiteral("Select a line after which insert a point"));
        QCOMPARE(mPrompts.records().at(1).text, QStringLiteral("Select the dive point to remove"));

        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        table->selectRow(2);
        // Row 2 is the last point, (600, 20). Inserting after it adds a point 30 s later at the
        // same depth, (630, 20).
        click(window, "btAddDivePoint");
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}, {630, 20}}));
        QCOMPARE(table->model()->rowCount(), 4);
        table->selectRow(1);
        // Row 1's point (60, 20) is removed; the appended point stays.
        click(window, "btRemoveDivePoint");
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {600, 20}, {630, 20}}));
        table->selectRow(0);
        // The button does not remove the first point; it prompts the user as if no row were
        // selected, and the dive keeps its three points.
        click(window, "btRemoveDivePoint");
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("Select the dive point to remove"));
        QCOMPARE(currentDive(window)->lines.size(), 3);
    }

    // The delete icon removes its row's point, the first one too, and never
    // the dive's only point.
    void deleteByIcon()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        // Column 0 of each row holds the delete icon; a click at its cell's centre deletes that
        // row's point.
        const auto clickIcon = [table](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(row, 0)).center());
        };
        // The first point can be deleted by icon, unlike with the remove button in
        // pointTableButtons.
        clickIcon(0);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}, {600, 20}}));
        QCOMPARE(table->model()->rowCount(), 2);
        // The point that is now first cannot be moved on the graph.
        QVERIFY(!(profile(window)->getDivePointAtIndex(0)->flags() & QGraphicsItem::ItemIsMovable));
        // A click beside the icon deletes nothing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
        QCOMPARE(currentDive(window)->lines.size(), 2);
        clickIcon(1);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}}));
        QVERIFY(mPrompts.records().isEmpty());
        // Deleting the only point is refused with a prompt; the point stays and the dive is still
        // computed, as the run table's CNS line shows.
        clickIcon(0);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}}));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("A dive keeps at least one point"));
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));
    }

    // Editing in the point table moves the point and recomputes the dive.
    void tableEdits()
    {
        MainWindow window;
        click(window, "btAddDive");
        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        // Column 2 is the time column; row 2 is the default dive's last point, at 600 s.
        const QModelIndex time = table->model()->index(2, 2);
        auto* delegate = qobject_cast<SpinBoxDelegate*>(table->itemDelegateForColumn(2));
        QVERIFY(delegate);
        // The delegate's callback is called directly, bypassing the editor widget.
        double asked = 30; // before the previous point
        // 30 s lies before the previous point at 60 s. The callback raises the value to 60, writes
        // 60 back into `asked`, and returns true.
        QVERIFY(delegate->timeCallback(2, asked));
        QCOMPARE(asked, 60.0);
        QCOMPARE(currentDive(window)->lines.at(2).timeSec, 60.0);
        // The table shows times as mm:ss, so 60 s reads "01:00".
        QCOMPARE(table->model()->data(time).toString(), QStringLiteral("01:00"));
        double depth = 35;
        // A depth edit moves both the dive's line and the graph's point, and the dive is computed
        // again at 35 m.
        delegate->depthCallback(2, depth);
        QCOMPARE(currentDive(window)->lines.at(2).depth, 35.0);
        QCOMPARE(profile(window)->getDivePointAtIndex(2)->mLineInfo.depth, 35.0);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("35m")));
    }

    // A dive edited beyond what the planner computes shows why, once, under
    // its empty run table; edited back, the reason goes.
    void editedBeyondTheLimitsShowsWhy()
    {
        MainWindow window;
        click(window, "btAddDive");
        auto* delegate = qobject_cast<SpinBoxDelegate*>(
            child<QTableView>(window, "tblViewlDivePoints")->itemDelegateForColumn(2));
        QVERIFY(delegate);
        const auto* runtime = child<QTextEdit>(window, "runtime");
        // "Point 3" counts from one: it is the point at index 2 that the edits below change.
        const QString reason = QStringLiteral("The dive is not computed: Point 3 lies deeper than 300 m");

        double depth = 1000;
        // 1000 m is past the 300 m limit. The dive is not computed, and the run table pane shows
        // zero CNS and OTU and then the reason, on three lines.
        delegate->depthCallback(2, depth);
        const QStringList lines = runtime->toPlainText().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("CNS 0%"));
        QCOMPARE(lines[1].trimmed(), QStringLiteral("OTU 0"));
        QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));

        depth = 20;
        // Back within the limit, the dive is computed again and the reason disappears.
        delegate->depthCallback(2, depth);
        QVERIFY(runtime->toPlainText().contains(QStringLiteral("20m")));
        QVERIFY(!runtime->toPlainText().contains(QStringLiteral("not computed")));
    }

    // Dragging a point on the graph refreshes its table row and the run table.
    void dragOnTheGraph()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        // Kept as HTML so any change that the drag makes to the run table shows.
        const QString before = child<QTextEdit>(window, "runtime")->toHtml();
        GraphView* view = window.planningView();
        const QPoint from = viewPointOf(window, 2);
        // The target (300 s, 21 m) is converted to scene coordinates and then to viewport
        // coordinates, as a press position is.
        const QPoint to = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(300, 21));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The move is built by hand so that it carries the left button as held during the drag.
        QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        const DiveLine& moved = currentDive(window)->lines.at(2);
        // Pixel rounding lets the dropped point land near the target: within 5 s and 1 m.
        QVERIFY(std::abs(moved.timeSec - 300) < 5);
        QVERIFY(std::abs(moved.depth - 21) < 1);
        // Column 1 of the table shows the point's depth exactly as the dive holds it.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->data(
                     child<QTableView>(window, "tblViewlDivePoints")->model()->index(2, 1)),
                 QVariant(moved.depth));
        QVERIFY(child<QTextEdit>(window, "runtime")->toHtml() != before);
        // The whole drag, press to release, leaves a single undo record.
        QCOMPARE(profile(window)->undoList().size(), 1);
    }

    // Through a drag, the run table holds what the whole table parsed anew
    // gives: the last position of the drag shown again in an emptied pane.
    void dragKeepsTheRunTableText()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        fillThreeDivePlan(window);
        auto* runtime = child<QTextEdit>(window, "runtime");
        const QString before = runtime->toHtml();
        GraphView* view = window.planningView();
        // Point 9 of the current, third dive of the three-dive plan.
        const DiveLine start = currentDive(window)->lines.at(9);
        const QPoint from = viewPointOf(window, 9);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QPoint to;
        for (int step = 0; step < 12; ++step) {
            // Wobbles around the start: time offsets run from -3 to +3 s and depth offsets from -6
            // to +6 m. For example, step 11 gives +1 s and 1.5 × (2 - 4) = -3 m.
            to = viewPointAt(window, start.timeSec + double(step % 7 - 3), start.depth + 1.5 * double(step % 9 - 4));
            dragMove(window, to);
        }
        const QString dragged = runtime->toHtml();
        QVERIFY(dragged != before);
        // Emptied so that the repeated move below must write the run table again, though the
        // position does not change.
        runtime->clear();
        dragMove(window, to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        // The rewrite at the same position must equal the text the drag left, so the text depends
        // only on the position.
        QCOMPARE(dragged, runtime->toHtml());
    }

    // A burst of moves that comes before the event loop: the point follows
    // each at once, the dive is computed once, when the loop comes round, on
    // the last position, and the tab shows what computing that position from
    // scratch shows; the graph draws that computation, though it was painted
    // between the moves and the loop.
    void burstOfMovesComputesTheLastPosition()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        fillThreeDivePlan(window);
        // Lets the fill's own computations run first, so the spy below counts only those the drag
        // causes.
        QCoreApplication::processEvents();
        const ShownComputation before = shownComputation(window);
        // The run table is written once per computation.
        QSignalSpy computations(child<QTextEdit>(window, "runtime"), &QTextEdit::textChanged);

        pressOnPoint(window, kDragged);
        QPointF reached;
        for (const QPointF& move : burstOfMoves()) {
            sendToGraph(window, QEvent::MouseMove, viewPointAt(window, move.x(), move.y()), Qt::NoButton,
                        Qt::LeftButton);
            const DiveLine& point = currentDive(window)->lines.at(kDragged);
            // Every move shifts the point: no two steps in a row reach the same position.
            QVERIFY(QPointF(point.timeSec, point.depth) != reached);
            reached = QPointF(point.timeSec, point.depth);
            // Within 20 s and 0.6 m of the target, which allows for pixel rounding. The message
            // gives the reached and the targeted values.
            QVERIFY2(std::abs(reached.x() - move.x()) < 20 && std::abs(reached.y() - move.y()) < 0.6,
                     qPrintable(QStringLiteral("%1 s %2 m for %3 s %4 m").arg(reached.x()).arg(reached.y()).arg(move.x()).arg(move.y())));
        }
        // Before the event loop runs, the moves have not recomputed anything, and the shown
        // figures are those from before the drag.
        QCOMPARE(computations.size(), 0);
        QCOMPARE(difference(shownComputation(window), before), QString()); // nothing computed yet
        // A paint is forced between the moves and the loop. The grab below shows that the picture
        // it leaves does not stay once the computation arrives.
        window.planningView()->viewport()->repaint();
        QCoreApplication::processEvents();
        // The six moves lead to exactly one computation, when the loop comes round.
        QCOMPARE(computations.size(), 1);
        const ShownComputation expected = computedFromScratch(kDragged, reached);
        // Guards the comparison below: the drag must change the figures, or matching the scratch
        // computation would prove nothing.
        QVERIFY(!difference(before, expected).isEmpty());
        QCOMPARE(difference(shownComputation(window), expected), QString());
        const QImage shown = window.planningView()->viewport()->grab().toImage();
        // Redrawing the items from the dive must give the same picture, so the graph already drew
        // the new computation.
        profile(window)->showItems(profile(window)->shownItems()); // drawn anew from the dive
        QCOMPARE(window.planningView()->viewport()->grab().toImage(), shown);

        sendToGraph(window, QEvent::MouseButtonRelease, viewPointAt(window, reached.x(), reached.y()),
                    Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
        // The release, after the computation has already run, adds no further one.
        QCOMPARE(computations.size(), 1);
    }

    // A release straight after the moves, before the event loop comes round,
    // finds the last position computed.
    void releaseAfterMovesFindsTheLastPositionComputed()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        fillThreeDivePlan(window);
        QCoreApplication::processEvents();
        // The run table is written once per computation.
        QSignalSpy computations(child<QTextEdit>(window, "runtime"), &QTextEdit::textChanged);

        const QPoint at = dragThroughBurst(window);
        // Sent before the loop has run, the release itself computes the last position, once.
        sendToGraph(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(computations.size(), 1);
        const DiveLine& point = currentDive(window)->lines.at(kDragged);
        QCOMPARE(difference(shownComputation(window), computedFromScratch(kDragged, QPointF(point.timeSec, point.depth))),
                 QString());
        // The computation that was queued for the burst does not run again afterwards.
        QCoreApplication::processEvents();
        QCOMPARE(computations.size(), 1);
    }

    // Another dive chosen before the event loop comes round: the dragged
    // dive keeps the computation of its last position.
    void choosingAnotherDiveAfterMovesKeepsTheLastPositionComputed()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        fillThreeDivePlan(window);
        QCoreApplication::processEvents();
        dragThroughBurst(window);
        // A copy, taken before the switch, of the position the drag reached.
        const DiveLine point = currentDive(window)->lines.at(kDragged);
        // The switch happens before the event loop runs, with the button still held and no
        // release.
        chooseDive(window, 0);
        QCOMPARE(window.plan().current, 0);
        QList<QPointF> ascent;
        // Slot 2 holds the dragged dive; its ascent must already be the one computed for the last
        // position.
        for (const DiveLine& line : window.plan().plannedDive(2)->decoLines)
            ascent.append(QPointF(line.timeSec, line.depth));
        QCOMPARE(ascent, computedFromScratch(kDragged, QPointF(point.timeSec, point.depth)).ascent);
    }

    void measurement()
    {
        MainWindow window;
        window.show();
        addMeasuredDive(window);
        // With no point selected, no measurement window is created.
        window.measureBetweenTwoPoints();
        QVERIFY(!window.findChild<QTableWidget*>(QStringLiteral("tblPoints")));
        profile(window)->getDivePointAtIndex(3)->setSelected(true);
        // One selected point is not enough either; it takes exactly two.
        window.measureBetweenTwoPoints();
        QVERIFY(!window.findChild<QTableWidget*>(QStringLiteral("tblPoints")));

        profile(window)->getDivePointAtIndex(2)->setSelected(true);
        window.measureBetweenTwoPoints();
        auto* points = window.findChild<QTableWidget*>(QStringLiteral("tblPoints"));
        auto* values = window.findChild<QTableWidget*>(QStringLiteral("tblValues"));
        QVERIFY(points && values);
        QWidget* measureWindow = points->window();
        QVERIFY(measureWindow->isVisible());
        QCOMPARE(measureWindow->windowTitle(), QStringLiteral("Measure between two points"));
        // Points 2 and 3 sit at 263 s and 310 s, read as 04:23 and 05:10.
        QCOMPARE(points->item(0, 0)->text(), QStringLiteral("20m"));
        QCOMPARE(points->item(0, 1)->text(), QStringLiteral("04:23"));
        QCOMPARE(points->item(1, 0)->text(), QStringLiteral("18.5m"));
        QCOMPARE(points->item(1, 1)->text(), QStringLiteral("05:10"));
        // The differences: 20 - 18.5 = 1.5 m and 310 - 263 = 47 s, read as 00:47.
        QCOMPARE(values->item(0, 0)->text(), QStringLiteral("1.5m"));
        QCOMPARE(values->item(1, 0)->text(), QStringLiteral("00:47"));
        // The speed is shown with one decimal and "m/mn", as DiveAnalysis gives it for segment 2
        // to 3.
        QCOMPARE(values->item(2, 0)->text(),
                 QStringLiteral("%1m/mn").arg(DiveAnalysis::averageSpeedOnSegment(*currentDive(window), 2, 3), 0, 'F', 1));

        // The Ok button closes it; the next measurement reuses it.
        QTest::mouseClick(measureWindow->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        QVERIFY(!measureWindow->isVisible());
        profile(window)->getDivePointAtIndex(2)->setSelected(false);
        profile(window)->getDivePointAtIndex(1)->setSelected(true);
        // With points 1 and 3 selected, the same window shows again; it is not a second one.
        window.measureBetweenTwoPoints();
        QCOMPARE(window.findChildren<QTableWidget*>(QStringLiteral("tblPoints")).size(), 1);
        QVERIFY(measureWindow->isVisible());
        QCOMPARE(points->item(0, 1)->text(), QStringLiteral("01:00"));
        QCOMPARE(values->item(0, 0)->text(), QStringLiteral("1.5m"));
        // From 60 s to 310 s is 250 s, read as 04:10. The depth difference is still 1.5 m, because
        // point 1 is at 20 m.
        QCOMPARE(values->item(1, 0)->text(), QStringLiteral("04:10"));
    }

    void positionReadOut()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        GraphView* view = window.planningView();
        // 330 s lies on the default dive's flat part at 20 m, between 60 s and 600 s.
        const QPoint at = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(330, 20));
        QTest::mouseMove(view->viewport(), at);
        const QStringList lines = child<QTextEdit>(window, "edInfoPlanif")->toPlainText().split('\n');
        QCOMPARE(lines.size(), 5);
        // 330 s is 05:30. Only "05:" is checked, because the cursor's pixel maps back to a time
        // that may be off by a few seconds.
        QVERIFY(lines[0].startsWith(QStringLiteral("Time: 05:")));
        QCOMPARE(lines[1], QStringLiteral("Depth: 20.0m"));
        // On the flat part the speed is zero.
        QCOMPARE(lines[2], QStringLiteral("Speed: 0.0m/mn"));
        QVERIFY(lines[3].startsWith(QStringLiteral("PpO2: ")));
        QVERIFY(lines[4].startsWith(QStringLiteral("Ceil: ")));
        // A call with an index of -1 empties the read-out.
        window.graphViewPlanificationMouseMove(QPointF(), -1);
        QVERIFY(child<QTextEdit>(window, "edInfoPlanif")->toPlainText().isEmpty());
    }

    // Whatever changes the shown dive or its points leaves the read-out
    // either empty or with what the cursor, where it stands, reads afresh.
    void readOutFollowsTheShownDive_data()
    {
        // Each row names the road taken once the cursor is reading a dive.
        QTest::addColumn<QString>("road");
        QTest::newRow("a new plan") << "new";
        QTest::newRow("a plan loaded") << "load";
        QTest::newRow("another dive chosen") << "choose";
        QTest::newRow("the dive replaced from a file") << "replace from file";
        QTest::newRow("the dive replaced by a default one") << "replace by default";
        QTest::newRow("the dive removed") << "remove";
        QTest::newRow("a point dragged") << "drag";
        QTest::newRow("a depth typed in the table") << "table";
        QTest::newRow("a point inserted on the graph") << "insert";
        QTest::newRow("a point deleted from the table") << "delete";
    }

    void readOutFollowsTheShownDive()
    {
        QFETCH(QString, road);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        // A default dive, then a deeper one shown over it.
        click(window, "btAddDive");
        // A flat 40 m dive added after the default one, so that it is current, in slot 1, and
        // shown.
        const int id = storeDive(window, QStringLiteral("Deep"), testkit::diveLines({{0, 0}, {120, 40}, {1500, 40}}));
        window.addPlanificationFromExistingDBDive(diveListItem(window, id), false);
        QCOMPARE(window.plan().current, 1);
        auto* readOut = child<QTextEdit>(window, "edInfoPlanif");
        // A drag starts with the cursor over the dragged point.
        const QPoint cursor = road == "drag" ? viewPointOf(window, 1) : viewPointAt(window, 300, 40);
        // Moves with no button held, so they only update the read-out and never drag.
        const auto hover = [&window](const QPoint& at) {
            sendToGraph(window, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        };
        hover(cursor);
        // Confirms the read-out is showing a reading before the road is taken.
        QVERIFY(readOut->toPlainText().startsWith(QStringLiteral("Time: ")));

        if (road == "new") {
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewSimulation");
        } else if (road == "load") {
            // The plan is saved and loaded again from the same path. The load leaves the default
            // first dive current.
            const QString path = mFiles.filePath(QStringLiteral("readout.diveplan"));
            mPrompts.answer(path);
            click(window, "btSaveSimulation");
            mPrompts.answer(path);
            click(window, "btLoadSimulation");
            QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));
        } else if (road == "choose") {
            chooseDive(window, 0);
        } else if (road == "replace from file") {
            // The answer is queued for the file dialog that the menu's replace action opens.
            mPrompts.answer(mReadable);
            bool clicked = false;
            // Arms the next menu shown to click its replace action and to set the flag when it
            // does.
            testkit::clickInNextMenu(QStringLiteral("Replace current dive"), &clicked);
            QTest::mouseClick(child<QPushButton>(window, "btAddExistingDive"), Qt::LeftButton);
            QVERIFY(clicked);
            QCoreApplication::processEvents();
        } else if (road == "replace by default") {
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewReplace");
        } else if (road == "remove") {
            click(window, "btRemoveDive");
        } else if (road == "drag") {
            // The press lands on point 1 (120 s, 40 m), where the cursor already stands. The drag
            // then moves that point up to 30 m.
            sendToGraph(window, QEvent::MouseButtonPress, cursor, Qt::LeftButton, Qt::LeftButton);
            const QPoint to = viewPointAt(window, 120, 30);
            dragMove(window, to);
            sendToGraph(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        } else if (road == "table") {
            // Types 30 m as the depth of row 2.
            QVERIFY(typeInCell(window, 2, TblDivePointsModel::DepthColumn, 30));
        } else if (road == "insert") {
            // A double click on the graph inserts a point at (200 s, 30 m).
            QTest::mouseDClick(window.planningView()->viewport(), Qt::LeftButton, {}, viewPointAt(window, 200, 30));
        } else {
            // The last road clicks row 2's delete icon.
            auto* table = child<QTableView>(window, "tblViewlDivePoints");
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(2, 0)).center());
        }
        const QString shown = readOut->toPlainText();

        // What the cursor reads there now, the read-out emptied first; with
        // no dive shown, nothing.
        QString afresh;
        if (window.planningView()->getDiveProfile()) {
            // Moving to the viewport's left edge must empty the read-out before the cursor comes
            // back, so the fresh reading cannot be left over text.
            hover(QPoint(1, cursor.y()));
            QVERIFY(readOut->toPlainText().isEmpty());
            hover(cursor);
            afresh = readOut->toPlainText();
            QVERIFY(afresh.startsWith(QStringLiteral("Time: ")));
        }
        // Passes if the road emptied the read-out, or if it shows what a new hover at the same
        // place reads.
        QVERIFY2(shown.isEmpty() || shown == afresh,
                 qPrintable(QStringLiteral("shows \"%1\", reads \"%2\"").arg(shown, afresh)));
    }

    void tissueLoads()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        // Two dives, so the current dive has a dive before it to start from.
        click(window, "btAddDive");
        const auto shown = [&window] { return window.tissuesGraph()->values(); };
        // By default the graph shows the current dive's nitrogen loads at its end.
        QCOMPARE(shown(), std::to_array(currentDive(window)->tissues.N2));
        QTest::mouseClick(child<QRadioButton>(window, "rbStartOfDive"), Qt::LeftButton);
        // The start-of-dive button shows the loads the plan starts the current dive with.
        QCOMPARE(shown(), window.plan().startN2);
        // The second dive starts from the first one's end.
        QCOMPARE(shown(), std::to_array(window.plan().plannedDive(0)->tissues.N2));
        QTest::mouseClick(child<QRadioButton>(window, "rbEndOfDive"), Qt::LeftButton);
        // The end-of-dive button returns to the dive's own end loads.
        QCOMPARE(shown(), std::to_array(currentDive(window)->tissues.N2));
    }

    // Dives from a file: added, in place of the current one, refused.
    void diveFromFile()
    {
        MainWindow window;
        // Points the open dialog's last folder at the temporary folder; the recorder's first
        // record shows the dialog opened there.
        QSettings(dataFolder() + QStringLiteral("/settings.cfg"), QSettings::IniFormat)
            .setValue(QStringLiteral("directories/lastDiveFile"), mFiles.path());
        window.show();
        const auto fromFile = [&window](bool replace) { window.addPlanificationFromExistingDive(replace); };

        mPrompts.answer(mReadable);
        fromFile(false);
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QStringLiteral("openFile"));
        QCOMPARE(mPrompts.records().first().title, QStringLiteral("Open Dive File"));
        QCOMPARE(mPrompts.records().first().folder, mFiles.path());
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));
        // The dive takes its name from the file's base name, "lake".
        QCOMPARE(currentDive(window)->name, QStringLiteral("lake"));
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("12m")));

        // In place of the current dive: its planner settings stay.
        click(window, "btAddDive");
        // 950 mbar, set before the replacement, must survive it together with the two-hour
        // interval.
        child<QSpinBox>(window, "spSurfPressure")->setValue(950);
        mPrompts.answer(mReadable);
        fromFile(true);
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));
        QCOMPARE(currentDive(window)->surfacePressureBar, 0.95f);
        QCOMPARE(currentDive(window)->surfaceInterval, 7200);

        // Unreadable files change nothing.
        mPrompts.clear();
        mPrompts.answer(mUnreadable);
        // Replacing from the unreadable file reports a database error with a reason on its second
        // line.
        fromFile(true);
        QCOMPARE(mPrompts.records().last().kind, QStringLiteral("critical"));
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Database Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        mPrompts.answer(mUnreadable);
        // Adding from the unreadable file reports a different message; in both cases the plan
        // keeps two dives with slot 1 current.
        fromFile(false);
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to load dive file"));
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(window.plan().findFirstFreeIndex(), 2);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));

        // A full plan.
        click(window, "btAddDive");
        mPrompts.answer(mReadable);
        fromFile(false);
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("No free location for a new dive"));

        // A cancelled dialog changes nothing.
        mPrompts.clear();
        fromFile(false);
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(QSettings(dataFolder() + QStringLiteral("/settings.cfg"), QSettings::IniFormat)
                     .value(QStringLiteral("directories/lastDiveFile"))
                     .toString(),
                 mFiles.path());
    }

    // The existing-dive button's menu offers the replacement only with a current dive.
    void existingDiveMenu()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* button = child<QPushButton>(window, "btAddExistingDive");
        bool clicked = false;
        // With no dive current, the menu has no replace action, so the armed click never happens.
        testkit::clickInNextMenu(QStringLiteral("Replace current dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!clicked);

        mPrompts.answer(mReadable);
        testkit::clickInNextMenu(QStringLiteral("Add dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(clicked);
        QCoreApplication::processEvents();
        QCOMPARE(window.plan().current, 0);

        mPrompts.answer(mReadable);
        testkit::clickInNextMenu(QStringLiteral("Replace current dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(clicked);
        QCoreApplication::processEvents();
        // Two records, one file dialog for each action taken. The replacement leaves the plan with
        // one dive, so slot 1 is the first free one.
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(window.plan().findFirstFreeIndex(), 1);
    }

    // Dives from the dive list's menu: added, in place of the current one,
    // refused; only while the planning tab is shown.
    void diveFromTheList()
    {
        MainWindow window;
        window.resize(1400, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        auto* list = child<QTableWidget>(window, "diveList");
        // Opens the dive list's context menu on the stored dive, from tab 0, and returns the
        // action texts.
        const auto menuOnDive = [&window, list, id] {
            child<QTabWidget>(window, "tabMain")->setCurrentIndex(0);
            const QRect row = list->visualItemRect(diveListItem(window, id));
            // The list's menu is requested on the stored dive's row.
            testkit::requestContextMenu(*list->viewport(), row.center());
            QMenu* menu = testkit::shownMenu();
            QStringList texts;
            for (const QAction* action : menu->actions())
                texts.append(action->text());
            return texts;
        };

        QStringList texts = menuOnDive();
        QVERIFY(texts.contains(QStringLiteral("Add to planification")));
        // With no dive current, only the add entry is offered.
        QVERIFY(!texts.contains(QStringLiteral("Replace current in planification")));
        // Adding from the list switches to the planning tab and computes the dive.
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Add to planification")));
        QCoreApplication::processEvents();
        QCOMPARE(child<QTabWidget>(window, "tabMain")->currentIndex(), 1);
        QCOMPARE(window.plan().current, 0);
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {120, 25}, {1500, 25}}));
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));

        click(window, "btAddDive");
        texts = menuOnDive();
        QVERIFY(texts.contains(QStringLiteral("Replace current in planification")));
        // The replacement takes the plan format and keeps the replaced dive's two-hour interval.
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Replace current in planification")));
        QCoreApplication::processEvents();
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
        QCOMPARE(currentDive(window)->format, qint32(DiveFormat::Plan));
        QCOMPARE(currentDive(window)->surfaceInterval, 7200);

        click(window, "btAddDive");
        // The third dive fills the plan, so adding from the list is refused with an error.
        menuOnDive();
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Add to planification")));
        QCoreApplication::processEvents();
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Error"));
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("No free location for a new dive"));

        // A dive deleted from the database while the list still shows it.
        QTableWidgetItem* item = diveListItem(window, id);
        // The list still shows the row after the database delete; both the replace and the add
        // then fail to read the profile.
        QVERIFY(DiveDb::instance()->deleteDive(id));
        window.addPlanificationFromExistingDBDive(item, true);
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Database Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        click(window, "btRemoveDive");
        window.addPlanificationFromExistingDBDive(item, false);
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        // The failed add leaves the two dives that remained after the removal, so slot 2 is the
        // first free one.
        QCOMPARE(window.plan().findFirstFreeIndex(), 2);
    }

    // Dives beyond what the plan computes are refused at every entry point,
    // with the reason, and change nothing.
    void divesBeyondThePlan()
    {
        MainWindow window;
        window.show();
        const QString tooDeep = testkit::writeTestFile(
            mFiles.filePath("abyss.csv"), testkit::csvImportText(testkit::diveLines({{0, 0}, {60, 400}, {600, 400}})));
        // The message, and the start of the reason on its second line.
        const auto refusal = [this] {
            const testkit::PromptRecord& record = mPrompts.records().last();
            const QString reason = record.text.section('\n', 1, 1);
            return record.kind + '/' + record.title + '/' + record.text.section('\n', 0, 0) + '/'
                   + reason.left(reason.indexOf(QLatin1String(" than")));
        };
        // Point 2 is the point at index 1: 400 m, beyond the 300 m limit seen in
        // editedBeyondTheLimitsShowsWhy.
        const QString deep = QStringLiteral("critical/Error/This dive cannot be planned/Point 2 lies deeper");
        // Point 3 lies at 90000 s, which is 25 hours, past the 24-hour limit.
        const QString late = QStringLiteral("critical/Error/This dive cannot be planned/Point 3 lies more");

        mPrompts.answer(tooDeep);
        window.addPlanificationFromExistingDive(false);
        QCOMPARE(refusal(), deep);
        QCOMPARE(window.plan().findFirstFreeIndex(), 0);

        click(window, "btAddDive");
        mPrompts.answer(tooDeep);
        window.addPlanificationFromExistingDive(true);
        QCOMPARE(refusal(), deep);
        // The refused replacement leaves the default dive in place.
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));

        const int id = storeDive(window, QStringLiteral("Endless"), testkit::diveLines({{0, 0}, {60, 10}, {90000, 10}}));
        window.addPlanificationFromExistingDBDive(diveListItem(window, id), false);
        QCOMPARE(refusal(), late);
        QCOMPARE(window.plan().findFirstFreeIndex(), 1);
        window.addPlanificationFromExistingDBDive(diveListItem(window, id), true);
        QCOMPARE(refusal(), late);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));

        // A point placed beyond it leaves the dive uncomputed, and the run
        // table pane says why.
        mPrompts.clear();
        // On the graph the point is accepted without a prompt. It becomes the dive's fourth point,
        // and the run table pane gives the reason instead of a computation.
        profile(window)->addDivePoint(90000, 10);
        QVERIFY(mPrompts.records().isEmpty());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(
            QStringLiteral("Point 4 lies more than 24 hours after the start of the dive")));
    }

    // A dive handed over from the list while another is being written is
    // read once the write has ended.
    void diveFromTheListWaitsForAWrite()
    {
        MainWindow window;
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        bool arrived = false;
        bool plannedMeanwhile = false;
        // Queued, so it runs only when an event loop next turns; here that happens during the
        // write below.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                arrived = true;
                window.addPlanificationFromExistingDBDive(diveListItem(window, id), false);
                // Records whether the dive reached the plan while the write was still running.
                plannedMeanwhile = window.plan().currentDiveProfile() != nullptr;
            },
            Qt::QueuedConnection);
        // Long enough for the write to let the event loop run.
        window.storeDive(testkit::makeDive(QStringLiteral("Long"), QStringLiteral("A1"), 5000));
        // The queued call did arrive during the write, but the dive it handed over was not planned
        // then.
        QVERIFY(arrived);
        QVERIFY(!plannedMeanwhile);
        // Once the write has ended, the deferred dive is read and planned.
        QCoreApplication::processEvents();
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
    }

    void noPlanningEntriesWhileTheTabIsHidden()
    {
        // Called with false, unlike init, for a data folder whose settings keep the planning tab
        // hidden, as this test's name has it.
        freshDataFolder(false);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        auto* list = child<QTableWidget>(window, "diveList");
        testkit::requestContextMenu(*list->viewport(), list->visualItemRect(diveListItem(window, id)).center());
        QMenu* menu = testkit::shownMenu();
        QVERIFY(menu);
        // No entry of the list's menu mentions planification.
        for (const QAction* action : menu->actions())
            QVERIFY(!action->text().contains(QStringLiteral("planification")));
    }

    // The gradient-factor row, when shown, sets the factors of the computation.
    void gradientFactorRow()
    {
        // Called with two true arguments, as in the series tests, to get a data folder whose
        // settings show the gradient-factor boxes.
        freshDataFolder(true, true);
        MainWindow window;
        window.show();
        fillThreeDivePlan(window);
        // The second dive has a stop deep enough for the low factor to count.
        chooseDive(window, 1);
        const QString atDefault = child<QTextEdit>(window, "runtime")->toPlainText();
        // A low factor of 30 changes the second dive's run table.
        child<QSpinBox>(window, "spGfLow")->setValue(30);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText() != atDefault);
        child<QSpinBox>(window, "spGfLow")->setValue(80);
        // A low factor of 80 gives back the text computed with the default factors.
        QCOMPARE(child<QTextEdit>(window, "runtime")->toPlainText(), atDefault);
    }

    // What the window handed to the graphics library goes with it.
    void hooksGoWithTheWindow()
    {
        {
            MainWindow window;
            // Building the window sets the static menu hook of the dive points and the log
            // callback of the profile.
            QVERIFY(DivePoint::contextMenu);
            QVERIFY(DiveProfileItem::mLogCallback);
            // A dive is added, so the profile exists before the window goes.
            click(window, "btAddDive");
        }
        // Destroying the window clears both hooks, so the graphics statics do not refer to a
        // window that no longer exists.
        QCOMPARE(DivePoint::contextMenu, nullptr);
        QVERIFY(!DiveProfileItem::mLogCallback);
    }

private:
    // Queues answers for the window's message boxes and file dialogs and records each prompt: its
    // kind, title, text and folder.
    testkit::PromptRecorder mPrompts;
    QTemporaryDir mFiles;
    // Paths of the readable and the unreadable CSV files that initTestCase writes into mFiles.
    QString mReadable;
    QString mUnreadable;
};

// Runs the test object's slots; the moc file included after it provides the slot table for
// Q_OBJECT.
MAREVANE_TEST_MAIN(PlanningTabTest)
#include "tst_planningtab.moc"
