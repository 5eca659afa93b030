#include "testenvironment.h"

#include "diveprofiles.h"
#include "menuclick.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "graphics/graphview.h"
#include "planner/planlimits.h"
#include "planner/planneddive.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWheelEvent>
#include <QtTest>

Q_DECLARE_METATYPE(DiveLine)

using namespace planningtabkit;

namespace {

// The depth text of each row of the run table the tab shows, in order.
QStringList runTableDepths(MainWindow& window)
{
    static const QRegularExpression depth(QStringLiteral("(\\S+)m \\|"));
    QStringList depths;
    for (const QString& line : child<QTextEdit>(window, "runtime")->toPlainText().split('\n')) {
        const QRegularExpressionMatch match = depth.match(line);
        if (match.hasMatch())
            depths.append(match.captured(1));
    }
    return depths;
}

// The depth of a profile at a time, between the points around it.
double depthAt(const QList<QPointF>& points, double time)
{
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF& a = points.at(i - 1);
        const QPointF& b = points.at(i);
        if (a.x() <= time && time <= b.x())
            return a.y() + (time - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
    }
    return points.constLast().y();
}

// The number after the label of a read-out line ("Depth: 12.5m" gives 12.5).
double readOutValue(const QString& line)
{
    static const QRegularExpression number(QStringLiteral(": (-?[0-9.]+)"));
    return number.match(line).captured(1).toDouble();
}

// The read-out under the planning graph with the cursor over a time and
// depth of the profile: its lines.
QStringList readOutAt(MainWindow& window, double time, double depth)
{
    GraphView* view = window.planningView();
    const QPoint at = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(time, depth));
    // From beside it: a cursor already there moves nowhere.
    QTest::mouseMove(view->viewport(), at + QPoint(3, 0));
    QTest::mouseMove(view->viewport(), at);
    return child<QTextEdit>(window, "edInfoPlanif")->toPlainText().split('\n');
}

// The duration and the run time texts of each row of the run table the tab
// shows, in order.
QList<std::pair<QString, QString>> runTableTimes(MainWindow& window)
{
    static const QRegularExpression times(QStringLiteral("m \\|\\s+(\\S+) \\|\\s+(\\S+) \\|"));
    QList<std::pair<QString, QString>> rows;
    for (const QString& line : child<QTextEdit>(window, "runtime")->toPlainText().split('\n')) {
        const QRegularExpressionMatch match = times.match(line);
        if (match.hasMatch())
            rows.append({match.captured(1), match.captured(2)});
    }
    return rows;
}

// Seconds of an "mm:ss" time.
int secondsOf(const QString& clock)
{
    const QStringList parts = clock.split(':');
    return parts.value(0).toInt() * 60 + parts.value(1).toInt();
}

// The points of a dive and of its computed ascent, as (time, depth), in order.
QList<QPointF> profileWithAscent(const Dive& dive)
{
    QList<QPointF> points;
    for (const QList<DiveLine>* lines : {&dive.lines, &dive.decoLines})
        for (const DiveLine& line : *lines)
            points.append(QPointF(line.timeSec, line.depth));
    return points;
}

// The lowest and the highest ceiling the computation recorded around a time:
// the records on either side of it, as the graph draws the ceiling between
// them; (0, 0) outside the recorded ceiling.
std::pair<double, double> recordedCeilingAround(const Dive& dive, double time)
{
    const QList<CeilPoint>& records = dive.ceilingPoints;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const CeilPoint& a = records.at(i - 1);
        const CeilPoint& b = records.at(i);
        if (a.time <= time && time <= b.time)
            return std::minmax(double(a.depth), double(b.depth));
    }
    return {0.0, 0.0};
}

// The oxygen partial pressure of air at a depth of salt water.
double airPpO2(double surfaceBar, double depth)
{
    return 0.21 * (surfaceBar + 1.03 * 9.80665 * depth / 100.0);
}

// The gas icons over the planning graph.
int gasIcons(MainWindow& window)
{
    int count = 0;
    for (const QGraphicsPixmapItem* icon : profile(window)->icons())
        if (icon->isVisible() && icon->toolTip().contains(QStringLiteral("Circuit")))
            ++count;
    return count;
}

// Pixels of the blue the temperature curve is drawn in.
int bluePixels(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80)
                ++count;
        }
    return count;
}

const char* const kAirUddf = R"(<?xml version="1.0" encoding="UTF-8"?>
<uddf version="3.0.0">
<gasdefinitions>
<mix id="air"><name>Air</name><o2>0.21</o2><n2>0.79</n2><he>0.0</he></mix>
</gasdefinitions>
<profiledata><repetitiongroup id="rg1"><dive id="wreck">
<informationbeforedive><datetime>2024-05-12T10:20:00</datetime></informationbeforedive>
<samples>
<waypoint><depth>0.0</depth><divetime>0</divetime><switchmix ref="air"/></waypoint>
<waypoint><depth>40.0</depth><divetime>120</divetime></waypoint>
<waypoint><depth>40.0</depth><divetime>1500</divetime></waypoint>
<waypoint><depth>0.0</depth><divetime>2700</divetime></waypoint>
</samples>
</dive></repetitiongroup></profiledata>
</uddf>
)";

} // namespace

// The figures the planning tab shows a diver, looked at as a person sees them.
class PlannerFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    // Every stop of the run table reads as its depth of whole metres, in
    // either water and under any surface pressure the tab offers.
    void stopDepthsReadExactly_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("water");
        QTest::addColumn<int>("millibar");
        const QList<QPointF> forty = {{0, 0}, {120, 40}, {1500, 40}};
        const QList<QPointF> sixty = {{0, 0}, {180, 60}, {1200, 60}};
        for (const int water : {0, 1}) {
            const char* waterName = water == 0 ? "salt" : "fresh";
            for (const int millibar : {600, 700, 850, 950, 1000, 1013, 1040}) {
                QTest::addRow("40 m, %s, %d mbar", waterName, millibar) << forty << water << millibar;
                QTest::addRow("60 m, %s, %d mbar", waterName, millibar) << sixty << water << millibar;
            }
        }
    }

    void stopDepthsReadExactly()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, water);
        QFETCH(int, millibar);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Deep"), testkit::diveLines(points));
        child<QComboBox>(window, "cbWaterType")->setCurrentIndex(water);
        child<QSpinBox>(window, "spSurfPressure")->setValue(millibar);
        QCOMPARE(currentDive(window)->waterType, water);

        const QStringList depths = runTableDepths(window);
        const qsizetype planned = points.size() - 1;
        // The planned rows, then the ascent to the first stop, the stops and
        // the travels between them, then the final ascent to the surface.
        QVERIFY2(depths.size() > planned + 2, qPrintable(depths.join(' ')));
        for (qsizetype i = 0; i < planned; ++i)
            QCOMPARE(depths.at(i), QString::number(points.at(i + 1).y()));
        for (qsizetype i = planned; i + 1 < depths.size(); ++i) {
            const QString& text = depths.at(i);
            bool whole = false;
            const int metres = text.toInt(&whole);
            QVERIFY2(whole && metres > 0 && metres % 3 == 0, qPrintable(depths.join(' ')));
        }
        QCOMPARE(depths.constLast(), QStringLiteral("0"));
    }

    // The read-out gives the depth at the cursor's time on the plan's
    // segments, sloped ones too, and the oxygen pressure of the air the
    // computation breathes there.
    void readOutFollowsTheSegments_data()
    {
        QTest::addColumn<double>("time");
        QTest::newRow("half-way down") << 60.0;
        QTest::newRow("on the bottom") << 500.0;
        QTest::newRow("a third of the way up") << 940.0;
        QTest::newRow("on the shallow level") << 1200.0;
    }

    void readOutFollowsTheSegments()
    {
        QFETCH(double, time);
        const QList<QPointF> points = {{0, 0}, {120, 35}, {900, 35}, {1020, 18.5}, {1500, 18.5}};
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Steps"), testkit::diveLines(points));
        const QStringList lines = readOutAt(window, time, depthAt(points, time));
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Time: ")), qPrintable(lines[0]));
        const int shown = secondsOf(lines[0].mid(6));
        QVERIFY2(std::abs(shown - time) < 10, qPrintable(lines[0]));
        const double depth = depthAt(points, shown);
        QVERIFY2(std::abs(readOutValue(lines[1]) - depth) <= 0.051, qPrintable(lines[1]));
        QVERIFY2(std::abs(readOutValue(lines[3]) - airPpO2(1.013, depth)) <= 0.0051, qPrintable(lines[3]));
    }

    // Under a ceiling, the read-out gives the ceiling the computation found
    // at the cursor's time, with the depth and the oxygen pressure there: on
    // the planned points, on the computed ascent, and on a logged dive taken
    // into the plan.
    void readOutShowsTheCeiling_data()
    {
        QTest::addColumn<QList<DiveLine>>("points");
        QTest::addColumn<double>("time");
        const QList<DiveLine> deep = testkit::diveLines({{0, 0}, {120, 40}, {1500, 40}});
        QTest::newRow("at the end of the bottom") << deep << 1400.0;
        QTest::newRow("on the computed ascent") << deep << 1560.0;
        QTest::newRow("a logged dive, late in the dive") << loggedDivePoints(240, 10.0) << 1900.0;
    }

    void readOutShowsTheCeiling()
    {
        QFETCH(QList<DiveLine>, points);
        QFETCH(double, time);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Deco"), points);
        const Dive& dive = *currentDive(window);
        const QList<QPointF> profile = profileWithAscent(dive);
        const QStringList lines = readOutAt(window, time, depthAt(profile, time));
        QCOMPARE(lines.size(), 5);
        const int shown = secondsOf(lines[0].mid(6));
        QVERIFY2(std::abs(shown - time) < 10, qPrintable(lines[0]));

        const double depth = depthAt(profile, shown);
        QVERIFY2(std::abs(readOutValue(lines[1]) - depth) <= 0.051, qPrintable(lines[1]));
        QVERIFY2(std::abs(readOutValue(lines[3]) - airPpO2(1.013, depth)) <= 0.0051, qPrintable(lines[3]));
        const auto [lowest, highest] = recordedCeilingAround(dive, shown);
        QVERIFY2(lowest > 1.0, qPrintable(QStringLiteral("no ceiling at %1 s").arg(shown)));
        QVERIFY2(lines[4].startsWith(QStringLiteral("Ceil: ")), qPrintable(lines[4]));
        const double ceiling = readOutValue(lines[4]);
        QVERIFY2(lowest - 0.0051 <= ceiling && ceiling <= highest + 0.0051,
                 qPrintable(QStringLiteral("%1 for a ceiling of %2 to %3 m").arg(lines[4]).arg(lowest).arg(highest)));
    }

    // A point inserted where the diver changed nothing breathes the gas of
    // the point before it: no gas switch shows.
    void insertedPointsKeepTheGas_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click on the graph") << "double-click";
        QTest::newRow("the table's + button") << "button";
        QTest::newRow("after the last point") << "after";
    }

    void insertedPointsKeepTheGas()
    {
        QFETCH(QString, how);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        QCoreApplication::processEvents();
        QCOMPARE(gasIcons(window), 1);
        if (how == "double-click") {
            GraphView* view = window.planningView();
            const QPoint at = view->mapFromScene(profile(window)->timeDepthToGraphCoordinates(300, 20));
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else if (how == "button") {
            child<QTableView>(window, "tblViewlDivePoints")->selectRow(1);
            click(window, "btAddDivePoint");
        } else {
            profile(window)->addDivePointAfter(2);
        }
        QCOMPARE(currentDive(window)->lines.size(), 4);
        for (const DiveLine& point : currentDive(window)->lines)
            QCOMPARE(point.gasIndex, 0);
        QCoreApplication::processEvents();
        QCOMPARE(gasIcons(window), 1);
    }

    // A dive taken from a file points at the file's own gases, as the same
    // dive from the logbook does.
    void diveFromAFileKeepsItsGases()
    {
        QTemporaryDir files;
        const QString path = testkit::writeTestFile(files.filePath("wreck.uddf"), QByteArray(kAirUddf));
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        mPrompts.answer(path);
        window.addPlanificationFromExistingDive(false);
        const PlannedDive* dive = currentDive(window);
        QVERIFY(dive);
        QCOMPARE(dive->lines.size(), 4);
        for (const DiveLine& point : dive->lines) {
            QVERIFY2(point.gasIndex >= 0 && point.gasIndex < dive->gases.size(), qPrintable(QString::number(point.gasIndex)));
            QCOMPARE(dive->gasAt(point.gasIndex).getName(), QStringLiteral("Air"));
        }
        const QStringList rows = child<QTextEdit>(window, "runtime")->toPlainText().split('\n');
        QVERIFY2(rows.first().trimmed().endsWith(QStringLiteral("| Air")), qPrintable(rows.first()));
        QCoreApplication::processEvents();
        QCOMPARE(gasIcons(window), 1);
    }

    // A point made on the graph or in the table lies on a whole second: the
    // point table, the measurement from the point before it and the run table
    // give it the same time, and the segment the same duration.
    void pointTimesAgree_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("made"); // the index of the point made
        QTest::newRow("inserted half-way by the + button")
            << QList<QPointF>{{0, 0}, {60, 20}, {667, 20}, {1267, 20}} << "insert" << 2;
        QTest::newRow("dragged up against the ascent limit")
            << QList<QPointF>{{0, 0}, {60, 20}, {600, 20.4}, {1200, 20.4}} << "drag" << 3;
        QTest::newRow("a depth typed against the ascent limit")
            << QList<QPointF>{{0, 0}, {60, 20}, {600, 20}, {620, 20}} << "depth" << 3;
        QTest::newRow("a time typed against the descent limit")
            << QList<QPointF>{{0, 0}, {60, 20}, {600, 20}, {1200, 40.3}} << "time" << 3;
    }

    void pointTimesAgree()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QString, how);
        QFETCH(int, made);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Times"), testkit::diveLines(points));
        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        if (how == "insert") {
            table->selectRow(made - 1);
            click(window, "btAddDivePoint");
        } else if (how == "drag") {
            pressOnPoint(window, made);
            const QPoint to = viewPointAt(window, 620, 4.5);
            dragMove(window, to);
            sendToGraph(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        } else if (how == "depth") {
            QVERIFY(typeInCell(window, made, TblDivePointsModel::DepthColumn, 4.1));
        } else {
            QVERIFY(typeInCell(window, made, TblDivePointsModel::TimeColumn, 610));
        }
        const double time = currentDive(window)->lines.at(made).timeSec;
        QCOMPARE(time, std::round(time));

        profile(window)->getDivePointAtIndex(made - 1)->setSelected(true);
        profile(window)->getDivePointAtIndex(made)->setSelected(true);
        rightClickPoint(window, made);
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Measure between 2 points")));
        QCoreApplication::processEvents();
        auto* measured = window.findChild<QTableWidget*>(QStringLiteral("tblPoints"));
        auto* differences = window.findChild<QTableWidget*>(QStringLiteral("tblValues"));
        QVERIFY(measured && differences);

        const QString listed = table->model()->data(table->model()->index(made, 2)).toString();
        const auto [duration, runTime] = runTableTimes(window).value(made - 1);
        QCOMPARE(measured->item(1, 1)->text(), listed);
        QCOMPARE(runTime, listed);
        QCOMPARE(duration, differences->item(1, 0)->text());
    }

    // Planned points carry no temperature: the graph draws no temperature curve.
    void noTemperatureCurveOnAPlan()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        QCOMPARE(bluePixels(*window.planningView()->viewport()), 0);
    }

    // Typed in the point table, a time or a depth keeps the order of the
    // points and the speed limits, as a drag does.
    void tableEditsKeepTheLimits_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QPointF>("kept"); // time, depth
        // The default dive and a point at 15 m ten minutes later.
        QTest::newRow("an ascent typed in no time") << 3 << 2 << 600.0 << QPointF(660, 5);
        QTest::newRow("an ascent typed too fast") << 3 << 2 << 630.0 << QPointF(660, 5);
        QTest::newRow("a time before the previous point") << 2 << 2 << 30.0 << QPointF(60, 20);
        QTest::newRow("a descent typed too deep") << 1 << 1 << 45.0 << QPointF(90, 45);
        QTest::newRow("within the limits") << 3 << 2 << 900.0 << QPointF(900, 5);
    }

    void tableEditsKeepTheLimits()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, typed);
        QFETCH(QPointF, kept);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {60, 20}, {600, 20}, {1200, 5}}));
        QAbstractSpinBox* editor = typeInCell(window, row, column, typed);
        QVERIFY(editor);
        if (auto* timeEditor = qobject_cast<QTimeEdit*>(editor))
            QCOMPARE(QTime(0, 0).secsTo(timeEditor->time()), int(kept.x()));
        const DiveLine& point = currentDive(window)->lines.at(row);
        QCOMPARE(QPointF(point.timeSec, point.depth), kept);
        auto* table = child<QTableView>(window, "tblViewlDivePoints");
        QCOMPARE(table->model()->data(table->model()->index(row, 2), Qt::EditRole).toDouble(), kept.x());
    }

    // The depth editor reaches as deep as the plan goes, and opening it on
    // a deep point leaves the point where it is.
    void depthEditorReachesThePlanLimit()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Abyss"), testkit::diveLines({{0, 0}, {600, 150}, {900, 150}}));
        auto* editor = openEditor<QDoubleSpinBox>(window, 2, 1);
        QVERIFY(editor);
        QCOMPARE(editor->maximum(), planlimits::deepestDepth());
        QCOMPARE(editor->minimum(), 0.0);
        QCOMPARE(editor->value(), 150.0);
        QCOMPARE(currentDive(window)->lines.at(2).depth, 150.0);
    }

    // A depth or a time typed in the table beyond the shown range refits the
    // graph to the point and to the ascent computed from it: both show whole.
    void graphFollowsTheTable_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("typed");
        const QList<QPointF> reef = {{0, 0}, {60, 20}, {600, 20}, {1200, 5}};
        const QList<QPointF> square = {{0, 0}, {60, 20}, {600, 20}};
        QTest::newRow("a point deeper than the graph") << reef << 3 << 1 << 45.0;
        QTest::newRow("the last point deeper, its ascent longer") << square << 2 << 1 << 35.0;
        QTest::newRow("the last point later") << square << 2 << 2 << 900.0;
    }

    void graphFollowsTheTable()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, typed);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Reef"), testkit::diveLines(points));
        QVERIFY(typeInCell(window, row, column, typed));
        DiveProfileItem* item = profile(window);
        const QRectF graph = item->graphRect().adjusted(-0.5, -0.5, 0.5, 0.5);
        const QPointF point = item->getDivePointAtIndex(row)->pos();
        QVERIFY2(graph.contains(point), qPrintable(QStringLiteral("the point at %1 %2").arg(point.x()).arg(point.y())));
        const QList<DiveLine>& ascent = currentDive(window)->decoLines;
        QVERIFY(ascent.size() >= 2);
        for (const DiveLine& line : ascent) {
            const QPointF at = item->timeDepthToGraphCoordinates(line.timeSec, line.depth);
            QVERIFY2(graph.contains(at), qPrintable(QStringLiteral("the ascent at %1 s %2 m drawn at %3 %4 in %5 to %6")
                                                        .arg(line.timeSec)
                                                        .arg(line.depth)
                                                        .arg(at.x())
                                                        .arg(at.y())
                                                        .arg(graph.left())
                                                        .arg(graph.right())));
        }
    }

    // A graph zoomed into keeps its zoom through an edit of a point it shows.
    void tableEditKeepsTheZoom()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        planStoredDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {60, 20}, {600, 20}, {1200, 5}}));
        QWidget* viewport = window.planningView()->viewport();
        const QPoint at = viewPointAt(window, 600, 20);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        DiveProfileItem* item = profile(window);
        const std::pair<double, double> zoomed(item->startTime(), item->endTime());
        QVERIFY2(zoomed.first > 0 && zoomed.second < currentDive(window)->maxTime,
                 qPrintable(QStringLiteral("%1 to %2 s").arg(zoomed.first).arg(zoomed.second)));

        QVERIFY(typeInCell(window, 2, TblDivePointsModel::DepthColumn, 18));
        QCOMPARE(currentDive(window)->lines.at(2).depth, 18.0);
        QCOMPARE(std::make_pair(item->startTime(), item->endTime()), zoomed);
    }

    // Every surface pressure the tab offers is the one it computes with.
    void surfacePressureAsShown_data()
    {
        QTest::addColumn<int>("millibar");
        for (const int millibar : {600, 1013, 1049, 1050, 1100, 1200})
            QTest::addRow("%d mbar", millibar) << millibar;
    }

    void surfacePressureAsShown()
    {
        QFETCH(int, millibar);
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        click(window, "btAddDive");
        auto* pressure = child<QSpinBox>(window, "spSurfPressure");
        pressure->setValue(millibar);
        QCOMPARE(pressure->value(), millibar);
        const QStringList lines = readOutAt(window, 300, 20);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[3], QStringLiteral("PpO2: %1").arg(airPpO2(millibar / 1000.0, 20), 0, 'f', 2));
    }

    // A plan of one point under water ascends from it like any other plan.
    void onePointUnderWaterAscends()
    {
        QTemporaryDir files;
        const QString path = testkit::writeTestFile(files.filePath("one.csv"),
                                                    testkit::csvImportText(testkit::diveLines({{60, 30}})));
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        mPrompts.answer(path);
        window.addPlanificationFromExistingDive(false);
        QVERIFY(currentDive(window));
        QCOMPARE(currentDive(window)->lines.size(), 1);
        const QStringList rows = child<QTextEdit>(window, "runtime")->toPlainText().split('\n');
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join('|')));
        static const QRegularExpression duration(QStringLiteral("m \\|\\s+(\\S+) \\|"));
        const QString first = duration.match(rows.first()).captured(1);
        QVERIFY2(!first.isEmpty() && first != QStringLiteral("00:00"), qPrintable(rows.first()));
        QVERIFY(!currentDive(window)->decoLines.isEmpty());
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlannerFiguresTest)
#include "tst_plannerfigures.moc"
