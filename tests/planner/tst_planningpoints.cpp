// The points of the planning tab's current dive: the point menu, the point
// table's buttons, delete icons and editors, and a drag on the graph.
#include "testenvironment.h"

#include "diveprofiles.h"
#include "menuclick.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "planner/planneddive.h"

#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

using namespace planningtabkit;

// Drives the planning tab's point editing through its menu, table buttons, delete icons, cell
// editors and graph, then checks the dive's lines, the table rows, the run table and the recorded
// prompts. Each slot builds its own MainWindow. Before each slot, init resets the data folder and
// the prompt recorder; after it, cleanup closes any menu still shown. Answers to prompts are
// queued in mPrompts beforehand and its records are read afterwards, so a test can show that no
// message appeared. Points are compared as (time in seconds, depth) pairs through pointsOf.
class PlanningPointsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    // A slot that fails with its context menu open would leave it shown, and the next slot's
    // testkit::shownMenu could then find the old menu.
    void cleanup() { testkit::closeShownMenus(); }

    // The point menu for one, two and three selected points.
    void pointMenu_data()
    {
        // Indexes of the points selected before point 2 is right-clicked; every row includes 2, so
        // the clicked point is always part of the selection.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("deleteText");
        // The expected enabled states: DTR start only with a single selected point, measuring only
        // with exactly two.
        QTest::addColumn<bool>("dtr");
        QTest::addColumn<bool>("measure");
        // Points left after the delete. The measured dive's points are
        // {0,0},{60,20},{263,20},{310,18.5},{600,20}, so row "one" loses only {263,20}.
        QTest::addColumn<QList<QPointF>>("left");
        QTest::newRow("one") << QList<int>{2} << "Delete this point" << true << false
                             << QList<QPointF>{{0, 0}, {60, 20}, {310, 18.5}, {600, 20}};
        // Deleting indexes 2 and 3 removes {263,20} and {310,18.5}, leaving three points.
        QTest::newRow("two") << QList<int>{2, 3} << "Delete selected points" << false << true
                             << QList<QPointF>{{0, 0}, {60, 20}, {600, 20}};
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
        for (const int index : selected)
            profile(window)->getDivePointAtIndex(index)->setSelected(true);
        QCOMPARE(profile(window)->nbSelectedPoints(), selected.size());

        // The menu is opened on point 2, but its delete acts on the whole selection, as the
        // expected point lists show.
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
        // Events are processed before the dive is read, so the check sees what the menu action
        // did.
        QCoreApplication::processEvents();
        QCOMPARE(pointsOf(*currentDive(window)), left);
        // The point table must stay in step with the dive: one row per remaining point.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), left.size());
        // A delete from the menu shows no message.
        QVERIFY(mPrompts.records().isEmpty());
    }

    // A rebuild of the points between opening the menu and choosing from it
    // leaves no point for the menu's delete nor any record for the undo.
    void menuDeleteAfterARebuild_data()
    {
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
        // Two dives, so that the "switch" row has another dive to show and "remove" leaves one
        // behind.
        click(window, "btAddDive");
        addMeasuredDive(window);
        // The undo list is filled here, so its emptiness after the rebuild proves that the rebuild
        // cleared it.
        QVERIFY(!profile(window)->undoList().isEmpty());
        // Right-clicking point 3 makes it DivePoint::currentPoint, the point the menu's delete
        // would act on.
        rightClickPoint(window, 3);
        QVERIFY(testkit::shownMenu());
        QCOMPARE(DivePoint::currentPoint, profile(window)->getDivePointAtIndex(3));
        if (rebuild == "setting") {
            child<QSpinBox>(window, "spSurfPressure")->setValue(1000);
        } else if (rebuild == "switch") {
            chooseDive(window, 0);
        } else if (rebuild == "remove") {
            click(window, "btRemoveDive");
        } else if (rebuild == "selection") {
            profile(window)->getDivePointAtIndex(1)->setSelected(true);
            profile(window)->deleteSelectedPoints();
        } else {
            // The new plan asks for confirmation; Yes is queued before the click.
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewSimulation");
        }
        // After any rebuild the menu has no target point left, even though the menu itself is
        // still open.
        QCOMPARE(DivePoint::currentPoint, nullptr);
        QVERIFY(profile(window)->undoList().isEmpty());
        // When no dive is shown after the rebuild, there are no points to compare, so before stays
        // empty.
        const QList<QPointF> before = window.plan().currentDiveProfile()
                                          ? pointsOf(*window.plan().currentDiveProfile())
                                          : QList<QPointF>();
        // The stale menu's delete is still chosen; the dive's points must come out unchanged.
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
        QVERIFY(testkit::clickMenuAction("Set start of DTR"));
        QCoreApplication::processEvents();
        // On a planned profile the DTR start is refused with a message and dtrStartIndex stays at
        // -1.
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("Impossible to set start of DTR on planified profile"));
        QCOMPARE(currentDive(window)->dtrStartIndex, -1);

        // A dive from the log is no plan: its DTR start can be set.
        const QList<DiveLine> logged = testkit::diveLines({{0, 0}, {60, 20}, {600, 20}});
        // Even a dive stored from given lines is planned with the Plan format, so its DTR start
        // could not be set here.
        const int id = planStoredDive(window, QStringLiteral("Logged"), logged, true);
        QCOMPARE(currentDive(window)->format, qint32(DiveFormat::Plan));
        // The planned copy is removed, and the stored dive is then planned from the list, where it
        // keeps a format other than Plan.
        click(window, "btRemoveDive");
        planListedDive(window, id);
        QVERIFY(currentDive(window)->format != qint32(DiveFormat::Plan));
        rightClickPoint(window, 1);
        QVERIFY(testkit::clickMenuAction("Set start of DTR"));
        QCoreApplication::processEvents();
        // The DTR start takes the index of the right-clicked point.
        QCOMPARE(currentDive(window)->dtrStartIndex, 1);
    }

    // Points from the point table: insert after the selected row, remove the
    // selected row's point, delete by icon.
    void pointTableButtons()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        // With no row selected, both buttons only prompt, which the two records show.
        click(window, "btAddDivePoint");
        click(window, "btRemoveDivePoint");
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(mPrompts.records().at(0).text, QStringLiteral("Select a line after which insert a point"));
        QCOMPARE(mPrompts.records().at(1).text, QStringLiteral("Select the dive point to remove"));

        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        // The default dive is {0,0},{60,20},{600,20}; inserting after its last row adds {630,20},
        // 30 s later at the same depth.
        table->selectRow(2);
        click(window, "btAddDivePoint");
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}, {630, 20}}));
        QCOMPARE(table->model()->rowCount(), 4);
        table->selectRow(1);
        // Removing row 1 drops {60,20}.
        click(window, "btRemoveDivePoint");
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {600, 20}, {630, 20}}));
        table->selectRow(0);
        // The button never removes row 0: it prompts again and the dive keeps its three lines.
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
        // The delete icon sits in column 0, so the centre of that cell is clicked.
        const auto clickIcon = [table](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(row, 0)).center());
        };
        clickIcon(0);
        // Unlike the table's remove button, the icon deletes the first point as well; {60,20}
        // becomes the first point.
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}, {600, 20}}));
        QCOMPARE(table->model()->rowCount(), 2);
        // The new first point is not movable on the graph.
        QVERIFY(!(profile(window)->getDivePointAtIndex(0)->flags() & QGraphicsItem::ItemIsMovable));
        // A click beside the icon deletes nothing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
        QCOMPARE(currentDive(window)->lines.size(), 2);
        clickIcon(1);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}}));
        QVERIFY(mPrompts.records().isEmpty());
        // With {60,20} as the only point, the icon refuses and prompts instead.
        clickIcon(0);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{60, 20}}));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("A dive keeps at least one point"));
        // The one-point dive is still computed, so the run table keeps its CNS line.
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));
    }

    // Editing in the point table moves the point and recomputes the dive.
    void tableEdits()
    {
        MainWindow window;
        click(window, "btAddDive");
        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        // Row 2 is the third point; column 2 holds its time, shown as minutes and seconds.
        const QModelIndex time = table->model()->index(2, 2);
        auto* delegate = qobject_cast<SpinBoxDelegate*>(table->itemDelegateForColumn(2));
        QVERIFY(delegate);
        double asked = 30; // before the previous point
        // Asking for 30 s would put point 3 before point 2 at 60 s. The callback returns true,
        // raises the time to 60 and writes it back into asked.
        QVERIFY(delegate->timeCallback(2, asked));
        QCOMPARE(asked, 60.0);
        QCOMPARE(currentDive(window)->lines.at(2).timeSec, 60.0);
        QCOMPARE(table->model()->data(time).toString(), QStringLiteral("01:00"));
        double depth = 35;
        delegate->depthCallback(2, depth);
        QCOMPARE(currentDive(window)->lines.at(2).depth, 35.0);
        // The typed depth also reaches the graph's DivePoint, not only the dive line.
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
        // The message names the point by its number from 1, so index 2 is "Point 3", and it gives
        // the limit of 300 m.
        const QString reason = QStringLiteral("The dive is not computed: Point 3 lies deeper than 300 m");

        double depth = 1000;
        delegate->depthCallback(2, depth);
        const QStringList lines = runtime->toPlainText().split('\n');
        // The uncomputed dive leaves three lines: CNS 0%, OTU 0 and the reason once. No run rows
        // are left.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("CNS 0%"));
        QCOMPARE(lines[1].trimmed(), QStringLiteral("OTU 0"));
        QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));

        depth = 20;
        delegate->depthCallback(2, depth);
        // Edited back to 20 m, the dive is computed again and the reason disappears.
        QVERIFY(runtime->toPlainText().contains(QStringLiteral("20m")));
        QVERIFY(!runtime->toPlainText().contains(QStringLiteral("not computed")));
    }

    // Dragging a point on the graph refreshes its table row and the run table.
    void dragOnTheGraph()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        const QString before = child<QTextEdit>(window, "runtime")->toHtml();
        GraphView* view = window.planningView();
        const QPoint from = viewPointOf(window, 2);
        // Target of the drag in view coordinates: 300 s at 21 m, mapped through the profile's
        // scene coordinates.
        const QPoint to = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(300, 21));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The move event is built by hand so that the left button counts as held; the view then
        // treats the move as a drag of the pressed point.
        QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        const DiveLine& moved = currentDive(window)->lines.at(2);
        // Tolerances of 5 s and 1 m absorb the rounding of the pixel position into time and depth.
        QVERIFY(std::abs(moved.timeSec - 300) < 5);
        QVERIFY(std::abs(moved.depth - 21) < 1);
        // The table's depth column, column 1, shows the new depth of row 2.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->data(
                     child<QTableView>(window, "tblViewlDivePoints")->model()->index(2, 1)),
                 QVariant(moved.depth));
        QVERIFY(child<QTextEdit>(window, "runtime")->toHtml() != before);
        // The whole drag leaves a single undo record.
        QCOMPARE(profile(window)->undoList().size(), 1);
    }

private:
    // Records each message the window shows and supplies the queued answers to its prompts.
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlanningPointsTest)
#include "tst_planningpoints.moc"
