// Dragging a point on the planning graph: the real planning tab, shown
// offscreen with a temporary data folder, holding the three-dive plan of the
// planner benchmark with the third dive current. Each step of the drag is one
// mouse move on the planning view (the point and its table row follow it at
// once) and the pass of the event loop that handles what it posted: the
// recomputation (the run table, the tissue graph, the computed ascent), then
// the synchronous repaint of what changed, which the pass does once; a
// repaint after it would paint everything a second time. Prints the median,
// 95th percentile and worst step (target: 95th percentile within 16 ms, a
// frame at 60 Hz), then each dive's computation alone, then the same for
// logged dives: of 3,600 points (target: 12 ms, the frame with room to spare
// on a slower machine), of 14,400 points (four hours logged every second;
// target: 33 ms, 30 moves a second) and the edit of a day-long dive of 86,400
// points (target: 95th percentile within 100 ms, a reply that feels
// immediate). Never fails on a timing.

#include "benchsetup.h"
#include "benchtiming.h"
#include "decostagetiming.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDragSteps = 300;
constexpr int kLongDiveDragSteps = 100;
constexpr int kLongDivePoints = 3600;
constexpr double kLongDiveMs = 12.0;
constexpr int kFourHourDivePoints = 14400;
constexpr double kFourHourDiveMs = 33.0;
constexpr int kDayDiveEditSteps = 10;
constexpr int kDayDivePoints = 86400;
constexpr double kFrameMs = 16.0;
constexpr double kEditMs = 100.0;
constexpr double kComputationTargetMs = 2.0;

// Drags the point of sample `index` up and down around its depth, `steps`
// mouse moves, and prints the time of each step.
void timeDrag(MainWindow& window, int index, int steps, const char* what, double targetMs)
{
    DiveProfileItem& item = *window.planningView()->mProfile;
    const DiveLine start = window.plan().currentDiveProfile()->lines.at(index);
    planningtabkit::pressOnPoint(window, index);

    int moves = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&item, &DiveProfileItem::onUpdateDivePoint, [&moves] { ++moves; });
    // The run table is written once per recomputation.
    int recomputations = 0;
    const QMetaObject::Connection computing =
        QObject::connect(planningtabkit::child<QTextEdit>(window, "runtime"), &QTextEdit::textChanged,
                         [&recomputations] { ++recomputations; });
    std::vector<double> times;
    times.reserve(size_t(steps));
    for (int step = 0; step < steps; ++step) {
        // Half a metre to two metres up or down, a few seconds either way.
        const double depth = start.depth + 0.5 * double(step % 9 - 4);
        const double time = start.timeSec + double(step % 7 - 3);
        const QPoint to = planningtabkit::viewPointAt(window, time, depth);
        times.push_back(bench::milliseconds([&] { planningtabkit::dragMove(window, to); }));
    }
    planningtabkit::sendToGraph(window, QEvent::MouseButtonRelease, planningtabkit::viewPointOf(window, index),
                                Qt::LeftButton, Qt::NoButton);
    QObject::disconnect(counting);
    QObject::disconnect(computing);

    std::sort(times.begin(), times.end());
    const double p95 = times[size_t(std::ceil(0.95 * double(times.size()))) - 1];
    std::printf("%s, %d steps (%d moves, %d recomputations): median %.3f ms, p95 %.3f ms, worst %.3f ms per step",
                what, steps, moves, recomputations, bench::median(times), p95, times.back());
    std::printf(" (target p95 %.0f ms)", targetMs);
    std::printf("\n");
}

// Hands the listed dive to the plan by the function the dive list's menu
// calls: the benchmark times the drag, not the hand-over, and links none of
// the tests' menu clicking.
void handOverDirectly(MainWindow& window, int id, bool replace)
{
    window.addPlanificationFromExistingDBDive(planningtabkit::diveListItem(window, id), replace);
}

// A two-hour dive logged every 2 s.
QList<DiveLine> longDivePoints()
{
    return planningtabkit::loggedDivePoints(kLongDivePoints, 2.0);
}

// A tab of its own with the logged dive of these points, handed over from the
// dive list, whose middle point is dragged.
void timeLoggedDiveDrag(const QList<DiveLine>& points, int steps, const char* what, double targetMs)
{
    planningtabkit::freshDataFolder();
    MainWindow window;
    planningtabkit::showPlanningTab(window, QSize(1600, 900));
    planningtabkit::planStoredDive(window, QStringLiteral("Logged"), points, false, handOverDirectly);
    QCoreApplication::processEvents();
    timeDrag(window, int(points.size()) / 2, steps, what, targetMs);
}

} // namespace

int main(int argc, char** argv)
{
    const bench::WindowEnvironment environment;
    QApplication app(argc, argv);

    {
        planningtabkit::freshDataFolder();
        MainWindow window;
        planningtabkit::showPlanningTab(window, QSize(1600, 900));
        planningtabkit::fillThreeDivePlan(window, handOverDirectly);
        QCoreApplication::processEvents();
        timeDrag(window, 9, kDragSteps, "three-dive plan, third dive", kFrameMs);
    }
    {
        PlanificationPlan plan;
        threediveplan::fill(plan);
        bench::printDecoStageTimes(plan, 200, kComputationTargetMs);
    }
    timeLoggedDiveDrag(longDivePoints(), kLongDiveDragSteps, "dive of 3,600 points", kLongDiveMs);
    {
        PlanificationPlan plan;
        const int slot = plan.newPlanification([](Dive& dive) {
            dive.lines = longDivePoints();
            return true;
        });
        if (slot != 0) {
            std::fprintf(stderr, "planningdrag_bench: the plan refused the long dive: %s\n",
                         qPrintable(plan.lastError()));
            return 1;
        }
        bench::printDecoStageTimes(plan, 20, 0.0);
    }
    timeLoggedDiveDrag(planningtabkit::loggedDivePoints(kFourHourDivePoints, 1.0), kLongDiveDragSteps,
                       "dive of 14,400 points", kFourHourDiveMs);
    // A day logged every second: each step is one edit of a huge plan.
    timeLoggedDiveDrag(planningtabkit::loggedDivePoints(kDayDivePoints, 1.0), kDayDiveEditSteps,
                       "dive of 86,400 points, edits", kEditMs);
    return 0;
}
