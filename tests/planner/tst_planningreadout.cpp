// What the planning tab reads out of its dive: the measurement between two
// points, the figures under the cursor, which follow the dive shown, and the
// tissue loads.
#include "testenvironment.h"

#include "diveprofiles.h"
#include "menuclick.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/planneddive.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace planningtabkit;

// Reads what the planning tab reports about its dive: the measurement window between two selected
// points, the cursor read-out in edInfoPlanif, and the tissues graph at the start or end of the
// dive. Each slot drives a fresh MainWindow with clicks and mouse events and compares the widgets'
// text or values with the dive's own data. initTestCase writes one dive file into a temporary
// directory for the "replace from file" row. init resets the data folder and the prompt recorder
// before each slot, and cleanup closes any menu left shown.
class PlanningReadOutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        // Path of the written dive file, queued as the answer to the file prompt when a dive is
        // replaced from a file.
        mReadable = writeLakeDiveFile(mFiles);
    }

    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    void cleanup() { testkit::closeShownMenus(); }

    void measurement()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        addMeasuredDive(window);
        // With no point selected, no measurement window is built; with one selected (below), there
        // is still none.
        window.measureBetweenTwoPoints();
        QVERIFY(!window.findChild<QTableWidget*>(QStringLiteral("tblPoints")));
        profile(window)->getDivePointAtIndex(3)->setSelected(true);
        window.measureBetweenTwoPoints();
        QVERIFY(!window.findChild<QTableWidget*>(QStringLiteral("tblPoints")));

        // Points 2 and 3 are selected: 20 m at 04:23 and 18.5 m at 05:10. The differences are 20 −
        // 18.5 = 1.5 m and 310 − 263 = 47 s, shown as 00:47.
        profile(window)->getDivePointAtIndex(2)->setSelected(true);
        window.measureBetweenTwoPoints();
        auto* points = window.findChild<QTableWidget*>(QStringLiteral("tblPoints"));
        auto* values = window.findChild<QTableWidget*>(QStringLiteral("tblValues"));
        QVERIFY(points && values);
        QWidget* measureWindow = points->window();
        QVERIFY(measureWindow->isVisible());
        QCOMPARE(measureWindow->windowTitle(), QStringLiteral("Measure between two points"));
        QCOMPARE(points->item(0, 0)->text(), QStringLiteral("20m"));
        QCOMPARE(points->item(0, 1)->text(), QStringLiteral("04:23"));
        QCOMPARE(points->item(1, 0)->text(), QStringLiteral("18.5m"));
        QCOMPARE(points->item(1, 1)->text(), QStringLiteral("05:10"));
        QCOMPARE(values->item(0, 0)->text(), QStringLiteral("1.5m"));
        QCOMPARE(values->item(1, 0)->text(), QStringLiteral("00:47"));
        // The speed is the one DiveAnalysis gives for segment 2 to 3, with one decimal.
        QCOMPARE(values->item(2, 0)->text(),
                 QStringLiteral("%1m/mn").arg(DiveAnalysis::averageSpeedOnSegment(*currentDive(window), 2, 3), 0, 'F', 1));

        // The Ok button closes it; the next measurement reuses it.
        QTest::mouseClick(measureWindow->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        QVERIFY(!measureWindow->isVisible());
        profile(window)->getDivePointAtIndex(2)->setSelected(false);
        profile(window)->getDivePointAtIndex(1)->setSelected(true);
        // Points 1 and 3 now: 01:00 against 05:10 gives 04:10, and 20 m against 18.5 m again gives
        // 1.5 m.
        window.measureBetweenTwoPoints();
        // The window found here is the same one, reused and shown again, not a second one.
        QCOMPARE(window.findChildren<QTableWidget*>(QStringLiteral("tblPoints")).size(), 1);
        QVERIFY(measureWindow->isVisible());
        QCOMPARE(points->item(0, 1)->text(), QStringLiteral("01:00"));
        QCOMPARE(values->item(0, 0)->text(), QStringLiteral("1.5m"));
        QCOMPARE(values->item(1, 0)->text(), QStringLiteral("04:10"));
    }

    void positionReadOut()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        GraphView* view = window.planningView();
        // At 330 s and 20 m the cursor lies on the flat bottom between 60 s and 600 s, so the
        // speed reads 0.0. Only the minute of the time is checked, because the mouse position is
        // rounded to a pixel.
        const QPoint at = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(330, 20));
        QTest::mouseMove(view->viewport(), at);
        const QStringList lines = child<QTextEdit>(window, "edInfoPlanif")->toPlainText().split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith(QStringLiteral("Time: 05:")));
        QCOMPARE(lines[1], QStringLiteral("Depth: 20.0m"));
        QCOMPARE(lines[2], QStringLiteral("Speed: 0.0m/mn"));
        QVERIFY(lines[3].startsWith(QStringLiteral("PpO2: ")));
        QVERIFY(lines[4].startsWith(QStringLiteral("Ceil: ")));
        // Off the dive, at the graph's left edge.
        QTest::mouseMove(view->viewport(), QPoint(1, at.y()));
        QVERIFY(child<QTextEdit>(window, "edInfoPlanif")->toPlainText().isEmpty());
    }

    // Whatever changes the shown dive or its points leaves the read-out
    // either empty or with what the cursor, where it stands, reads afresh.
    void readOutFollowsTheShownDive_data()
    {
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
        // The deeper dive, at 40 m, becomes dive 1 and is the one shown.
        planStoredDive(window, QStringLiteral("Deep"), testkit::diveLines({{0, 0}, {120, 40}, {1500, 40}}));
        QCOMPARE(window.plan().current, 1);
        auto* readOut = child<QTextEdit>(window, "edInfoPlanif");
        // A drag starts with the cursor over the dragged point.
        const QPoint cursor = road == "drag" ? viewPointOf(window, 1) : viewPointAt(window, 300, 40);
        const auto hover = [&window](const QPoint& at) {
            sendToGraph(window, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        };
        hover(cursor);
        // The read-out is filled before the change, so an emptied read-out afterwards shows that
        // it was cleared.
        QVERIFY(readOut->toPlainText().startsWith(QStringLiteral("Time: ")));

        if (road == "new") {
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewSimulation");
        } else if (road == "load") {
            const QString path = mFiles.filePath(QStringLiteral("readout.diveplan"));
            mPrompts.answer(path);
            click(window, "btSaveSimulation");
            mPrompts.answer(path);
            click(window, "btLoadSimulation");
            // After loading, the shown dive is the default one, with the points of the first dive
            // added.
            QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));
        } else if (road == "choose") {
            chooseDive(window, 0);
        } else if (road == "replace from file") {
            mPrompts.answer(mReadable);
            bool clicked = false;
            // A click on "Replace current dive" is armed for the menu the button opens next;
            // clicked reports that it happened.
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
            sendToGraph(window, QEvent::MouseButtonPress, cursor, Qt::LeftButton, Qt::LeftButton);
            const QPoint to = viewPointAt(window, 120, 30);
            // The grabbed point is moved to 120 s at 30 m before release.
            dragMove(window, to);
            sendToGraph(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        } else if (road == "table") {
            QVERIFY(typeInCell(window, 2, TblDivePointsModel::DepthColumn, 30));
        } else if (road == "insert") {
            // A double-click on the graph inserts a point at 200 s and 30 m, taking the dive from
            // 3 lines to 4.
            doubleClick(window.planningView()->viewport(), viewPointAt(window, 200, 30));
            QCOMPARE(currentDive(window)->lines.size(), 4);
        } else {
            auto* table = child<QTableView>(window, "tblViewlDivePoints");
            // Clicks the delete icon in column 0 of row 2.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(2, 0)).center());
        }
        const QString shown = readOut->toPlainText();

        // What the cursor reads there now, the read-out emptied first; with
        // no dive shown, nothing.
        QString afresh;
        // While a dive is still shown, the cursor leaves the dive and comes back, so the text read
        // afterwards is a fresh reading at the same spot.
        if (window.planningView()->getDiveProfile()) {
            hover(QPoint(1, cursor.y()));
            QVERIFY(readOut->toPlainText().isEmpty());
            hover(cursor);
            afresh = readOut->toPlainText();
            QVERIFY(afresh.startsWith(QStringLiteral("Time: ")));
        }
        // The test passes if the old text was cleared or matches the fresh reading; a stale
        // read-out fails it.
        QVERIFY2(shown.isEmpty() || shown == afresh,
                 qPrintable(QStringLiteral("shows \"%1\", reads \"%2\"").arg(shown, afresh)));
    }

    void tissueLoads()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        const auto shown = [&window] { return window.tissuesGraph()->values(); };
        // The end-of-dive view is shown first, with the current dive's N2 loads.
        QCOMPARE(shown(), std::to_array(currentDive(window)->tissues.N2));
        QTest::mouseClick(child<QRadioButton>(window, "rbStartOfDive"), Qt::LeftButton);
        // At the start of the second dive the graph shows the plan's startN2, which equals the
        // first dive's end loads.
        QCOMPARE(shown(), window.plan().startN2);
        // The second dive starts from the first one's end.
        QCOMPARE(shown(), std::to_array(window.plan().plannedDive(0)->tissues.N2));
        QTest::mouseClick(child<QRadioButton>(window, "rbEndOfDive"), Qt::LeftButton);
        QCOMPARE(shown(), std::to_array(currentDive(window)->tissues.N2));
    }

private:
    testkit::PromptRecorder mPrompts;
    QTemporaryDir mFiles;
    // Path of the dive file written by initTestCase.
    QString mReadable;
};

MAREVANE_TEST_MAIN(PlanningReadOutTest)
#include "tst_planningreadout.moc"
