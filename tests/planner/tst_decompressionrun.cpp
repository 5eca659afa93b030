/*
 * Tests of the decompression run that PlanificationPlan computes for each planned dive. Each test
 * builds a RecordedPlan, whose recorder collects the run table's rows and the log texts through
 * the plan's two callbacks, then checks those rows against numbers worked by hand from the
 * constants below, against a second plan computed under other settings, or against the deco engine
 * (diver_t, zhl16_t) called directly. A recomputation clears the recorder first, so the rows a
 * test reads come from the last computation only. checkRunTable holds the rules every table must
 * keep and is shared by several tests.
 */
#include "testenvironment.h"

#include "plantestsupport.h"

#include "deco/diver.h"
#include "deco/settings.h"
#include "deco/zhl16.h"
#include "planner/ceilingfollower.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets DiveLine, and so QList<DiveLine>, travel through QTest's data columns, as
// zeroDurationRunsTakeTheEndState_data needs.
Q_DECLARE_METATYPE(DiveLine)

using namespace plantest;

namespace {

// Surface pressure (bar) the hand-worked values below start from; saltPressure and the direct
// engine runs use it.
constexpr float kSurface = 1.013f;
// Bar per metre of salt water: 1.03 x 9.80665 / 100 = 0.101008, so 20 m adds 2.0202 bar and 3 m
// adds 0.3030 bar.
constexpr float kSaltBarPerMetre = 1.03f * 9.80665f / 100.0f;
constexpr float kAscentRate = 1.1f;       // bar/min, the default configuration's
// Rate of the travels between stops and of the final ascent from the last stop: 0.3030 bar takes
// 0.5050 min.
constexpr float kBetweenStopsRate = 0.6f; // bar/min
// Rate at which the plan descends to a first stop that lies below the last planned point.
constexpr float kDescentRate = 2.2f;      // bar/min

// Absolute pressure at a depth in salt water: saltPressure(20) = 1.013 + 2.0202 = 3.0332 bar.
float saltPressure(float depth)
{
    return kSurface + kSaltBarPerMetre * depth;
}

// Two tables match only when they have the same length and every compared field is exactly equal;
// tests use it to tell whether two settings led to the same computation, so a tolerance would hide
// a small difference.
bool sameRows(const QList<LinePlan>& a, const QList<LinePlan>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const LinePlan& x = a.at(i);
        const LinePlan& y = b.at(i);
        if (x.kind != y.kind || x.direction != y.direction || x.computed != y.computed ||
            x.depth != y.depth || x.duration != y.duration || x.runTime != y.runTime ||
            x.gasIndex != y.gasIndex || x.cns != y.cns || x.otu != y.otu)
            return false;
    }
    return true;
}

// A row of the table on gas 0, to a tenth of a second.
bool isRow(const LinePlan& row, qint32 direction, quint8 computed, float depth, float duration, float runTime)
{
    // The row must carry zero CNS and OTU; only the end row holds the dive's totals in the tables
    // these tests read.
    return row.kind == LinePlan::row && row.direction == direction && row.computed == computed &&
           std::abs(row.depth - depth) < 1e-4f && std::abs(row.duration - duration) < 1e-4f &&
           std::abs(row.runTime - runTime) < 1e-4f && row.gasIndex == 0 && row.cns == 0.0f && row.otu == 0.0f;
}

// The text lives in a static buffer, so each call overwrites the last one; the pointer stays valid
// long enough for one QVERIFY2 message.
const char* describe(const LinePlan& row)
{
    static QByteArray text;
    text = QStringLiteral("kind %1 direction %2 computed %3 depth %4 duration %5 run time %6 gas %7")
               .arg(row.kind).arg(row.direction).arg(row.computed).arg(row.depth).arg(row.duration)
               .arg(row.runTime).arg(row.gasIndex).toUtf8();
    return text.constData();
}

// Stops are the computed rows that stay level; computed travels and the final ascent use the
// computedTravel direction and are not counted.
int stopRows(const RunRecorder& recorder)
{
    int count = 0;
    for (const LinePlan& row : recorder.computedRows())
        count += row.direction == LinePlan::levelOrAscending ? 1 : 0;
    return count;
}

// The rows of a plan of one dive with these points, under these settings.
QList<LinePlan> rowsOf(const QList<DiveLine>& lines, gfs_t* gfs, quint8 effort = 0)
{
    RecordedPlan plan;
    addDive(plan, lines);
    // addDive has already computed the dive once with the default settings; the effort mode set
    // here only counts in the recomputation below, which clears the recorder first.
    plan.currentPlannedDive()->effortMode = effort;
    plan.recompute(gfs);
    return plan.recorder.rows;
}

// Adds the default dive as the first of the plan, with fresh rows after it;
// returns its start nitrogen loads and its end tissues.
std::pair<std::array<float, 16>, diver_t> addDefaultFirstDive(RecordedPlan& plan)
{
    // The default dive: down to 20 m in one minute, nine minutes there, then the computed ascent.
    plan.newPlanification(QString());
    // Cleared so that the rows of the next dive added are the only ones in the recorder.
    plan.recorder.reset();
    // startN2 is read now, before any second dive is added, because adding one replaces it with
    // the loads that dive starts from.
    return {plan.startN2, plan.plannedDive(0)->tissues};
}

// The run table after planned points, computed rows and the end row: times
// never go back, each run time is the sum of the durations before it, and the
// computed ascent lines sit at the computed rows' run times and depths.
void checkRunTable(const RunRecorder& recorder, const PlannedDive& dive)
{
    QCOMPARE(recorder.rows.constFirst().kind, LinePlan::startOfTable);
    QCOMPARE(recorder.end().kind, LinePlan::endOfTable);
    // Run times count from time zero, so a first point after zero adds its own time (in minutes)
    // to the sum.
    double sum = dive.lines.constFirst().timeSec / 60.0;
    float previous = 0.0f;
    for (const LinePlan& row : recorder.body()) {
        QCOMPARE(row.kind, LinePlan::row);
        QVERIFY2(row.duration >= 0.0f, qPrintable(QString::number(row.duration)));
        QVERIFY(row.runTime >= previous);
        sum += row.duration;
        // Each row's run time is the running sum of the durations up to and including its own, to
        // within 1e-3 min.
        QVERIFY2(std::abs(row.runTime - sum) < 1e-3, qPrintable(QString::number(row.runTime - sum)));
        previous = row.runTime;
    }

    const QList<LinePlan> computed = recorder.computedRows();
    // decoLines holds one line more than the computed rows: the first is the last planned point,
    // each following line matches one computed row.
    QCOMPARE(dive.decoLines.size(), computed.size() + 1);
    QCOMPARE(dive.decoLines.constFirst().timeSec, dive.lines.constLast().timeSec);
    for (qsizetype i = 0; i < computed.size(); ++i) {
        const DiveLine& line = dive.decoLines.at(i + 1);
        // decoLines times are in seconds, run times in minutes: a row at 11.83652 min matches a
        // line at 710.19 s, to within 0.05 s.
        QVERIFY(std::abs(line.timeSec - computed.at(i).runTime * 60.0) < 0.05);
        QVERIFY(std::abs(line.depth - computed.at(i).depth) < 1e-4);
    }

    // Every ceiling point and every speed must be a number, even after zero-duration runs or an
    // ascent straight to the surface.
    for (const CeilPoint& point : dive.ceilingPoints) {
        QVERIFY(std::isfinite(point.time));
        QVERIFY(std::isfinite(point.depth));
    }
    for (const DiveLine& line : dive.decoLines)
        QVERIFY(std::isfinite(line.speed));
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the table its namesake runs once per
// row.
class TestDecompressionRun : public QObject
{
    Q_OBJECT

private slots:
    void defaultPlanGivesItsRows();
    void decoPlanListsStopsAndTravels();
    void noDecompressionLimitBoundary();
    void gradientFactorSwitches_data();
    void gradientFactorSwitches();
    void thirdDiveRules_data();
    void thirdDiveRules();
    void thirdDiveRuleUsesTheCurrentPoints();
    void surfacePressure_data();
    void surfacePressure();
    void absurdSurfacePressuresAreRefused_data();
    void absurdSurfacePressuresAreRefused();
    void freshWater();
    void secondDiveStartsFromTheFirstsEnd();
    void zeroDurationRunsTakeTheEndState_data();
    void zeroDurationRunsTakeTheEndState();
    void ceilingDepthsUseTheDivesSurfaceAndWater_data();
    void ceilingDepthsUseTheDivesSurfaceAndWater();
    void recordedCeilingAtATime_data();
    void recordedCeilingAtATime();
    void planEndingAboveTheFirstStopDescendsToIt();
    void planEndingAtTheSurface();
    void diveWithoutPointsGivesAnEmptyTable();
};

void TestDecompressionRun::defaultPlanGivesItsRows()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    // The first dive of an empty plan takes slot 0.
    QCOMPARE(plan.newPlanification(QString()), 0);

    // Worked by hand: 20 m of salt water is 2.0202 bar above 1.013 bar; the
    // ascent at 1.1 bar/min takes 1.8365 min. The bottom breathes a pO2 of
    // 0.21 x 3.0332 = 0.6370 bar: the NOAA limit between 720 min (0.60) and
    // 645 min (0.65) is 664.55 min, so nine minutes give 1.3543 % CNS, and
    // ((0.6370 - 0.5) / 0.5)^(5/6) = 0.33991 OTU a minute give 3.0592 OTU.
    // The descent and the ascent stay below 0.5 bar and count nothing.
    QCOMPARE(recorder.rows.size(), 5);
    // One computation logs one empty text.
    QCOMPARE(recorder.logs, QStringList{QString()});
    const LinePlan& start = recorder.rows.at(0);
    QCOMPARE(start.kind, LinePlan::startOfTable);
    // The start row carries nothing beyond its kind: every compared field equals that of a default
    // LinePlan.
    QVERIFY(sameRows({start}, {LinePlan()}));

    // The planned descent: 1 min to 20 m, not computed (0).
    QVERIFY2(isRow(recorder.rows.at(1), LinePlan::descending, 0, 20.0f, 1.0f, 1.0f), describe(recorder.rows.at(1)));
    QVERIFY2(isRow(recorder.rows.at(2), LinePlan::levelOrAscending, 0, 20.0f, 9.0f, 10.0f),
             describe(recorder.rows.at(2)));
    // The computed ascent from 20 m: 2.0202 bar at 1.1 bar/min is 1.83652 min, ending at run time
    // 10 + 1.83652.
    QVERIFY2(isRow(recorder.rows.at(3), LinePlan::computedTravel, 1, 0.0f, 1.83652f, 11.83652f),
             describe(recorder.rows.at(3)));

    const LinePlan& end = recorder.rows.at(4);
    QCOMPARE(end.kind, LinePlan::endOfTable);
    QVERIFY2(std::abs(end.cns - 1.35430f) < 1e-3, qPrintable(QString::number(end.cns)));
    QVERIFY2(std::abs(end.otu - 3.05922f) < 1e-3, qPrintable(QString::number(end.otu)));
    // The end row holds totals only: its depth and run time stay at zero.
    QCOMPARE(end.depth, 0.0f);
    QCOMPARE(end.runTime, 0.0f);

    const PlannedDive& dive = *plan.currentPlannedDive();
    checkRunTable(recorder, dive);
    QCOMPARE(dive.decoLines.constLast().depth, 0.0);
    QCOMPARE(dive.otuTotal, end.otu);
    QVERIFY(!dive.decoNotTerminated);
    QVERIFY(dive.ceilingPoints.isEmpty());
    // The statistics take the computed ascent in.
    QVERIFY(std::abs(dive.maxTime - 11.83652 * 60.0) < 0.01);
    QCOMPARE(dive.maxDepth, 20.0);
    // The last computed line, on its way up, carries a negative speed.
    QVERIFY(dive.decoLines.constLast().speed < 0.0);
}

void TestDecompressionRun::decoPlanListsStopsAndTravels()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    QCOMPARE(addDive(plan, decoPoints()), 0);
    const PlannedDive& dive = *plan.currentPlannedDive();
    checkRunTable(recorder, dive);

    // Ascent, then the first stop, then travel and stop pairs, then the final ascent.
    const QList<LinePlan> computed = recorder.computedRows();
    // Ascent, first stop, any number of travel and stop pairs, final ascent: an odd count of at
    // least five.
    QVERIFY(computed.size() >= 4);
    QCOMPARE(computed.size() % 2, 1);
    const LinePlan& ascent = computed.constFirst();
    QCOMPARE(ascent.direction, LinePlan::computedTravel);
    const float firstStop = ascent.depth;
    QVERIFY(firstStop >= 6.0f);
    // The first stop lies on a 3 m step; the 1e-3 offset keeps a depth such as 8.9999 from giving
    // a remainder just under 3.
    QCOMPARE(std::fmod(firstStop + 1e-3f, 3.0f) < 2e-3f, true);
    // The ascent from the bottom to the first stop runs at 1.1 bar/min: a first stop at 9 m gives
    // (3.0332 - 1.9221) / 1.1 = 1.0101 min.
    QVERIFY(std::abs(ascent.duration - (saltPressure(40) - saltPressure(firstStop)) / kAscentRate) < 1e-3);

    for (qsizetype i = 1; i + 1 < computed.size(); ++i) {
        const LinePlan& row = computed.at(i);
        // Odd positions are stops at the depth the travel before reached; even positions are 3 m
        // travels up.
        if (i % 2 == 1) {
            QCOMPARE(row.direction, LinePlan::levelOrAscending);
            QCOMPARE(row.depth, computed.at(i - 1).depth);
        } else {
            // 3 m of salt water, 0.3030 bar, at 0.6 bar/min: 0.5050 min.
            QCOMPARE(row.direction, LinePlan::computedTravel);
            QVERIFY(std::abs(row.depth - (computed.at(i - 1).depth - 3.0f)) < 1e-3);
            QVERIFY(std::abs(row.duration - 0.505042f) < 1e-4);
        }
    }
    // The last stop is at 3 m, and it lasts.
    const LinePlan& lastStop = computed.at(computed.size() - 2);
    QVERIFY(std::abs(lastStop.depth - 3.0f) < 1e-3);
    QVERIFY(lastStop.duration > 0.0f);
    const LinePlan& final = computed.constLast();
    QCOMPARE(final.direction, LinePlan::computedTravel);
    QCOMPARE(final.depth, 0.0f);
    QVERIFY(std::abs(final.duration - 0.505042f) < 1e-4);
    // The final line up to the surface carries gas index -1.
    QCOMPARE(dive.decoLines.constLast().gasIndex, -1);

    QVERIFY(!dive.decoNotTerminated);
    QVERIFY(!dive.ceilingPoints.isEmpty());
    // The outline follows the computed ascent too, down to the last stop.
    QVERIFY(dive.ceilingPoints.constLast().time > 1500.0f);
    QVERIFY(dive.ceilingPoints.constLast().time <= lastStop.runTime * 60.0f + 0.01f);
    QVERIFY(recorder.end().cns > 0.0f);
    QVERIFY(recorder.end().otu > 0.0f);
}

void TestDecompressionRun::noDecompressionLimitBoundary()
{
    // The engine's limit at 20 m after the one-minute descent.
    zhl16_t::initZhl16C();
    config_t config;
    diver_t diver;
    diver.begin(kSurface);
    // Loads air from the surface to 20 m over one minute, as the plan's descent does, so the limit
    // below matches the plan's state at the bottom.
    diver.load_inert(kSurface, saltPressure(20), 1.0f, gas_t::air, setpoint_t::none);
    // No-decompression time (minutes) left at 20 m after that descent.
    const float limit = zhl16_t::Tndl(model_t::tndl_max, config, diver, saltPressure(20));
    QVERIFY(limit > 10.0f && limit < 60.0f);

    // One minute short of the limit and one minute over it.
    for (const float bottom : {limit - 1.0f, limit + 1.0f}) {
        RecordedPlan plan;
        RunRecorder& recorder = plan.recorder;
        // The bottom ends at 60 + bottom x 60 s; a 20-minute bottom ends at 1260 s.
        addDive(plan, points({{0, 0}, {60, 20}, {60.0 + bottom * 60.0, 20}}));
        checkRunTable(recorder, *plan.currentPlannedDive());
        const QList<LinePlan> computed = recorder.computedRows();
        if (bottom < limit) {
            // Within the limit the only computed row is the direct ascent to the surface.
            QCOMPARE(computed.size(), 1);
            QCOMPARE(computed.constFirst().depth, 0.0f);
        } else {
            // Past the limit one stop appears at 3 m: ascent to it, the stop, the final ascent.
            QCOMPARE(stopRows(recorder), 1);
            QCOMPARE(computed.size(), 3);
            QVERIFY(std::abs(computed.constFirst().depth - 3.0f) < 1e-3);
        }
    }
}

void TestDecompressionRun::gradientFactorSwitches_data()
{
    QTest::addColumn<quint8>("effort");
    QTest::addColumn<bool>("givePair");
    QTest::addColumn<int>("yoyoLevel");
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");

    // With no pair given the computation uses 80/80.
    QTest::newRow("default") << quint8(0) << false << 0 << 80 << 80;
    QTest::newRow("given pair") << quint8(0) << true << 0 << 30 << 85;
    // Effort mode 1 gives 68/68 whatever pair is given.
    QTest::newRow("effort over the given pair") << quint8(1) << true << 0 << 68 << 68;
    QTest::newRow("effort over the default") << quint8(1) << false << 0 << 68 << 68;
    // A yoyo alert of level 3 on the descent point also switches to 68/68; level 2 leaves the
    // given pair in place.
    QTest::newRow("yoyo level 3") << quint8(0) << true << 3 << 68 << 68;
    QTest::newRow("yoyo level 2 switches nothing") << quint8(0) << true << 2 << 30 << 85;
}

void TestDecompressionRun::gradientFactorSwitches()
{
    QFETCH(quint8, effort);
    QFETCH(bool, givePair);
    QFETCH(int, yoyoLevel);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);

    QList<DiveLine> lines = decoPoints();
    // The alert goes on the point at the bottom of the descent (120 s, 40 m).
    lines[1].setAlertFlag(QuelmAlertType::Yoyo, quint8(yoyoLevel));
    gfs_t given(30, 85);
    const QList<LinePlan> rows = rowsOf(lines, givePair ? &given : nullptr, effort);

    gfs_t expected{quint8(expectedLow), quint8(expectedHigh)};
    // The rows must equal those computed with the expected pair given directly and no switch.
    QVERIFY(sameRows(rows, rowsOf(decoPoints(), &expected)));
    // The three pairs give three different tables on this dive.
    for (const auto& [low, high] : {std::pair{80, 80}, {30, 85}, {68, 68}}) {
        if (low == expectedLow && high == expectedHigh)
            continue;
        gfs_t other{quint8(low), quint8(high)};
        QVERIFY(!sameRows(rows, rowsOf(decoPoints(), &other)));
    }
}

void TestDecompressionRun::thirdDiveRules_data()
{
    QTest::addColumn<qint32>("surfaceInterval");
    QTest::addColumn<float>("tenthCompartment");
    QTest::addColumn<qint32>("invalidReason");
    QTest::addColumn<bool>("effortFactors");

    // The tenth compartment above 0.8 within a day of the second dive makes the third dive invalid
    // (reason 2) and switches it to the effort factors.
    QTest::newRow("within a day, too much nitrogen") << 86399 << 0.81f << 2 << true;
    // At 0.8 exactly the dive stays valid but still takes the effort factors.
    QTest::newRow("within a day, at the limit") << 86399 << 0.8f << 0 << true;
    // From 86400 s on neither rule applies.
    QTest::newRow("a day later") << 86400 << 0.81f << 0 << false;
}

void TestDecompressionRun::thirdDiveRules()
{
    QFETCH(qint32, surfaceInterval);
    QFETCH(float, tenthCompartment);
    QFETCH(qint32, invalidReason);
    QFETCH(bool, effortFactors);

    // Three dives; the third starts from the tissues the second one left.
    auto thirdDiveRows = [&](qint32 interval, gfs_t* gfs, qint32* reason) {
        RecordedPlan plan;
        plan.newPlanification(QString());
        plan.newPlanification(QString());
        // The second dive's end tissues are where the third dive starts, so this sets its tenth
        // compartment.
        plan.plannedDive(1)->tissues.N2[9] = tenthCompartment;
        addDive(plan, decoPoints());
        // addDive has already computed with the default interval; the interval only counts in this
        // recomputation.
        plan.currentPlannedDive()->surfaceInterval = interval;
        plan.recompute(gfs);
        if (reason != nullptr)
            *reason = plan.currentPlannedDive()->invalidReason;
        return plan.recorder.rows;
    };

    qint32 reason = -1;
    const QList<LinePlan> rows = thirdDiveRows(surfaceInterval, nullptr, &reason);
    QCOMPARE(reason, invalidReason);
    gfs_t effort(68, 68);
    // A third dive a day later with 68/68 given directly: the same rows exactly when the rule
    // chose the effort factors.
    QCOMPARE(sameRows(rows, thirdDiveRows(86400, &effort, nullptr)), effortFactors);
    // A third dive a day later with default factors: the same rows exactly when the rule chose
    // nothing.
    QCOMPARE(sameRows(rows, thirdDiveRows(86400, nullptr, nullptr)), !effortFactors);
}

void TestDecompressionRun::thirdDiveRuleUsesTheCurrentPoints()
{
    // A third dive planned at 5 m, then deepened to 40 m: the rule for dives
    // below 6 m applies at the first computation of the deeper points.
    auto thirdDive = [](PlanificationPlan& plan) {
        plan.newPlanification(QString());
        plan.newPlanification(QString());
        addDive(plan, points({{0, 0}, {30, 5}, {600, 5}}));
        // The points change without a computation, so the 5 m points are the last ones computed
        // before the recomputation below.
        plan.currentPlannedDive()->lines = decoPoints();
    };
    RecordedPlan edited;
    thirdDive(edited);
    edited.recompute();

    RecordedPlan reference;
    thirdDive(reference);
    gfs_t effort(68, 68);
    // A day later no third-dive rule applies, so the reference takes 68/68 only from the pair
    // given.
    reference.currentPlannedDive()->surfaceInterval = 86400;
    reference.recompute(&effort);
    QVERIFY(sameRows(edited.recorder.rows, reference.recorder.rows));
}

void TestDecompressionRun::surfacePressure_data()
{
    QTest::addColumn<float>("surfacePressure");
    QTest::addColumn<float>("ascentMinutes");
    QTest::addColumn<float>("ascentDepth");

    // Over the whole range the tab offers the computation's surface is the
    // dive's: 2.0202 bar at 1.1 bar/min from 20 m to the surface.
    QTest::newRow("0.6") << 0.6f << 1.83652f << 0.0f;
    QTest::newRow("0.9") << 0.9f << 1.83652f << 0.0f;
    QTest::newRow("1.049") << 1.049f << 1.83652f << 0.0f;
    QTest::newRow("1.05") << 1.05f << 1.83652f << 0.0f;
    QTest::newRow("1.2") << 1.2f << 1.83652f << 0.0f;
}

void TestDecompressionRun::surfacePressure()
{
    QFETCH(float, surfacePressure);
    QFETCH(float, ascentMinutes);
    QFETCH(float, ascentDepth);

    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    plan.newPlanification(QString());
    plan.currentPlannedDive()->surfacePressureBar = surfacePressure;
    plan.recompute();

    const QList<LinePlan> computed = recorder.computedRows();
    QCOMPARE(computed.size(), 1);
    QVERIFY2(std::abs(computed.constFirst().duration - ascentMinutes) < 1e-4,
             qPrintable(QString::number(computed.constFirst().duration)));
    QVERIFY(std::abs(computed.constFirst().depth - ascentDepth) < 1e-4);
    // The first dive starts saturated at the stored value, whatever the configuration takes.
    const float saturated = (surfacePressure - 0.0627f) * 0.79f;
    for (const float load : plan.startN2)
        QVERIFY(std::abs(load - saturated) < 1e-5);
}

void TestDecompressionRun::absurdSurfacePressuresAreRefused_data()
{
    QTest::addColumn<float>("surfacePressure");
    QTest::newRow("0.5 bar") << 0.5f;
    // Just below 600 mbar and just above 1200 mbar are refused, while 0.6 and 1.2 bar are taken.
    QTest::newRow("599.4 mbar") << 0.5994f;
    QTest::newRow("1200.6 mbar") << 1.2006f;
    QTest::newRow("1e30 bar") << 1e30f;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("minus infinite") << -std::numeric_limits<float>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
}

// A surface pressure the planner does not take, given through the plan's
// interface, gives an empty run table and says why: the computation never
// runs on it (it would take without end).
void TestDecompressionRun::absurdSurfacePressuresAreRefused()
{
    QFETCH(float, surfacePressure);
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    addDive(plan, decoPoints());
    plan.currentPlannedDive()->surfacePressureBar = surfacePressure;
    plan.recompute();
    // Only the start and end rows: nothing is computed.
    QCOMPARE(recorder.rows.size(), 2);
    QCOMPARE(recorder.rows.at(1).kind, LinePlan::endOfTable);
    // The first log comes from addDive's computation at the default pressure, the second from the
    // refused recomputation.
    QCOMPARE(recorder.logs.size(), 2);
    QCOMPARE(recorder.logs.at(1),
             QStringLiteral("The dive is not computed: The surface pressure lies outside 600 to 1200 mbar"));
    QVERIFY(plan.currentPlannedDive()->decoLines.isEmpty());

    // A new dive of that pressure is refused.
    RecordedPlan other;
    const int slot = other.newPlanification([surfacePressure](Dive& dive) {
        dive.lines = decoPoints();
        static_cast<PlannedDive&>(dive).surfacePressureBar = surfacePressure;
        return true;
    });
    // A refused new dive gives slot -3, and lastError holds the reason without the log's prefix.
    QCOMPARE(slot, -3);
    QCOMPARE(other.lastError(), QStringLiteral("The surface pressure lies outside 600 to 1200 mbar"));
}

void TestDecompressionRun::freshWater()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    plan.newPlanification(QString());
    PlannedDive& dive = *plan.currentPlannedDive();
    // density follows waterType only when the dive is computed.
    QCOMPARE(dive.density, quint8(0));

    dive.waterType = 1;
    plan.recompute();
    // 20 m of fresh water is 1.9613 bar: 1.7830 min at 1.1 bar/min.
    QVERIFY(std::abs(recorder.computedRows().constFirst().duration - 1.78303f) < 1e-4);
    // The computation copied the water type into density.
    QCOMPARE(dive.density, quint8(1));

    dive.waterType = 0;
    plan.recompute();
    QVERIFY(std::abs(recorder.computedRows().constFirst().duration - 1.83652f) < 1e-4);
    QCOMPARE(dive.density, quint8(0));
}

void TestDecompressionRun::secondDiveStartsFromTheFirstsEnd()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    const auto [firstStart, firstEnd] = addDefaultFirstDive(plan);
    // The second dive takes slot 1 and is computed from the first dive's end.
    QCOMPARE(plan.newPlanification(QString()), 1);
    for (int j = 0; j < 16; ++j) {
        // The second dive starts from the first dive's end loads, unchanged.
        QCOMPARE(plan.startN2[size_t(j)], firstEnd.N2[j]);
        QVERIFY(firstEnd.N2[j] > firstStart[size_t(j)]);
    }
    const PlannedDive& second = *plan.plannedDive(1);
    // The slow compartments keep gaining over the two dives.
    QVERIFY(second.tissues.N2[15] > firstEnd.N2[15]);
    // Two default dives in a row still need no stop.
    QCOMPARE(stopRows(recorder), 0);

    // CNS: the first dive's 1.3543 % halves every 90 minutes below 0.6 bar
    // through its 1.8365-minute ascent and the second descent, then the
    // second bottom adds 1.3543 % again: 2.6793 %. The OTU add up: 6.1184.
    QVERIFY2(std::abs(recorder.end().cns - 2.67933f) < 2e-3, qPrintable(QString::number(recorder.end().cns)));
    QVERIFY(std::abs(recorder.end().otu - 6.11844f) < 2e-3);
    // The dive keeps the same OTU total as the end row.
    QCOMPARE(second.otuTotal, recorder.end().otu);

    // Editing the first dive does not recompute the second.
    plan.current = 0;
    plan.plannedDive(0)->lines = decoPoints();
    plan.recompute();
    QCOMPARE(plan.plannedDive(1)->tissues.N2[15], second.tissues.N2[15]);
}

void TestDecompressionRun::zeroDurationRunsTakeTheEndState_data()
{
    QTest::addColumn<QList<DiveLine>>("lines");
    QTest::addColumn<int>("gfLow");
    QTest::addColumn<int>("gfHigh");
    QTest::addColumn<bool>("zeroMinuteStop");

    // Two points at 120 s, 40 m then 42 m, make a zero-duration run.
    QTest::newRow("two points at the same time")
        << points({{0, 0}, {120, 40}, {120, 42}, {1500, 42}}) << 80 << 80 << false;
    // Gradient factors 10/90 at 30 m give a computed stop of zero minutes.
    QTest::newRow("zero-minute stop") << points({{0, 0}, {90, 30}, {1200, 30}}) << 10 << 90 << true;
}

void TestDecompressionRun::zeroDurationRunsTakeTheEndState()
{
    QFETCH(QList<DiveLine>, lines);
    QFETCH(int, gfLow);
    QFETCH(int, gfHigh);
    QFETCH(bool, zeroMinuteStop);

    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    addDive(plan, lines);
    gfs_t gfs{quint8(gfLow), quint8(gfHigh)};
    plan.recompute(&gfs);

    const PlannedDive& dive = *plan.currentPlannedDive();
    checkRunTable(recorder, dive);
    bool sawZeroStop = false;
    float lastZeroRun = -1.0f; // s
    for (const LinePlan& row : recorder.body()) {
        // Only runs of zero duration matter here.
        if (row.duration != 0.0f)
            continue;
        sawZeroStop |= row.computed == 1 && row.direction == LinePlan::levelOrAscending;
        // Run time in minutes to seconds, to compare with ceiling point times; the last zero run
        // found is kept.
        lastZeroRun = row.runTime * 60.0f;
    }
    QVERIFY(lastZeroRun >= 0.0f);
    QCOMPARE(sawZeroStop, zeroMinuteStop);
    // The ceiling goes on after the zero-duration run, finite and below the surface.
    const auto after = std::find_if(dive.ceilingPoints.cbegin(), dive.ceilingPoints.cend(),
                                    [lastZeroRun](const CeilPoint& point) { return point.time > lastZeroRun; });
    // More than ten ceiling points follow the zero run, so the outline was followed past it.
    QVERIFY(std::distance(after, dive.ceilingPoints.cend()) > 10);
    for (auto point = after; point != dive.ceilingPoints.cend(); ++point)
        QVERIFY(point->depth > 0.0f);
}

void TestDecompressionRun::ceilingDepthsUseTheDivesSurfaceAndWater_data()
{
    QTest::addColumn<float>("surfacePressure");
    QTest::addColumn<quint8>("waterType");

    QTest::newRow("sea level, salt") << 1.013f << quint8(0);
    QTest::newRow("altitude, fresh") << 0.9f << quint8(1);
}

void TestDecompressionRun::ceilingDepthsUseTheDivesSurfaceAndWater()
{
    QFETCH(float, surfacePressure);
    QFETCH(quint8, waterType);

    RecordedPlan plan;
    addDive(plan, decoPoints());
    PlannedDive& dive = *plan.currentPlannedDive();
    dive.surfacePressureBar = surfacePressure;
    dive.waterType = waterType;
    plan.recompute();

    // The engine's own ceiling at the last point, loaded along the same segments.
    config_t config;
    // The engine's configuration set to the dive's surface and water, as the plan should use them.
    config.surface_pressure = surfacePressure;
    config.setDensityType(waterType != 0 ? DensityType::fresh : DensityType::salt);
    // The dive's own bar per metre; fresh water gives less than kSaltBarPerMetre.
    const float barPerMetre = config.water_density() * 9.80665f / 100.0f;
    const float bottom = surfacePressure + barPerMetre * 40.0f;
    diver_t diver;
    diver.begin(surfacePressure);
    // Two minutes down to 40 m on air, then 23 minutes there: the plan's points (0, 120, 1500 s).
    diver.load_inert(surfacePressure, bottom, 2.0f, gas_t::air, setpoint_t::none);
    diver.load_inert(bottom, bottom, 23.0f, gas_t::air, setpoint_t::none);
    zhl16_t solver;
    solver.begin(config);
    solver.solve(config, diver, bottom, 0.0f);
    // The engine's ceiling (bar) turned into metres below the dive's surface with the dive's own
    // water.
    const float expected = (solver.ceiling - surfacePressure) / barPerMetre;
    // A ceiling below 3 m makes the comparison show a real difference between settings.
    QVERIFY(expected > 3.0f);

    // The plan records a ceiling point at the last planned point, 1500 s.
    const auto atLastPoint = std::find_if(dive.ceilingPoints.cbegin(), dive.ceilingPoints.cend(),
                                          [](const CeilPoint& point) { return point.time == 1500.0f; });
    QVERIFY(atLastPoint != dive.ceilingPoints.cend());
    QVERIFY2(std::abs(atLastPoint->depth - expected) < 0.05f,
             qPrintable(QStringLiteral("%1 %2").arg(atLastPoint->depth).arg(expected)));
}

void TestDecompressionRun::recordedCeilingAtATime_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("ceiling");
    // A ceiling from 100 s to 104 s, none for a while, then one from 120 s
    // until it closes at the surface.
    QTest::newRow("before the first record") << 99.0 << 0.0;
    // Between records the ceiling is interpolated linearly: 101 s lies halfway from 2 m to 3 m,
    // 2.5 m; 104.5 s halfway from 3 m to 3.5 m, 3.25 m.
    QTest::newRow("on a record") << 102.0 << 3.0;
    QTest::newRow("between two records") << 101.0 << 2.5;
    QTest::newRow("between the records of a shorter last step") << 104.5 << 3.25;
    QTest::newRow("where no ceiling was found") << 110.0 << 0.0;
    // At 120 s two records exist, 1 m and 0 m; the first one counts.
    QTest::newRow("on a record the ceiling closes on") << 120.0 << 1.0;
    QTest::newRow("after the last record") << 121.0 << 0.0;
}

void TestDecompressionRun::recordedCeilingAtATime()
{
    QFETCH(double, time);
    QFETCH(double, ceiling);
    const QList<CeilPoint> records = {{100, 2, 0}, {102, 3, 0}, {104, 3, 0}, {105, 3.5, 0},
                                      {120, 1, 0}, {120, 0, 0}};
    QCOMPARE(CeilingFollower::recordedCeilingAt(records, time), ceiling);
    // No records give no ceiling at any time.
    QCOMPARE(CeilingFollower::recordedCeilingAt({}, time), 0.0);
}

void TestDecompressionRun::planEndingAboveTheFirstStopDescendsToIt()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    // The plan ends at 3 m at 1620 s, 27 min, shallower than the first stop the engine asks for.
    addDive(plan, points({{0, 0}, {120, 40}, {1500, 40}, {1620, 3}}));
    const PlannedDive& dive = *plan.currentPlannedDive();
    checkRunTable(recorder, dive);

    const LinePlan toFirstStop = recorder.computedRows().constFirst();
    QVERIFY2(toFirstStop.depth > 3.0f, "the first stop lies below the last point");
    // The first computed row goes down to the first stop at 2.2 bar/min.
    QCOMPARE(toFirstStop.direction, LinePlan::descending);
    QVERIFY(std::abs(toFirstStop.duration - (saltPressure(toFirstStop.depth) - saltPressure(3)) / kDescentRate) <
            1e-4);
    // Its run time is the last point's 27 min plus that descent.
    QVERIFY(std::abs(toFirstStop.runTime - (27.0f + toFirstStop.duration)) < 1e-4);
}

void TestDecompressionRun::planEndingAtTheSurface()
{
    // Surfacing straight from 40 m: no ascent, stop or travel rows, but the
    // solver still lists stops, so one final ascent from the last stop follows
    // and the decompression is not terminated.
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    // Surfacing at 1560 s, 26 min, straight from the 40 m bottom.
    addDive(plan, points({{0, 0}, {120, 40}, {1500, 40}, {1560, 0}}));
    const PlannedDive& dive = *plan.currentPlannedDive();
    const QList<LinePlan> computed = recorder.computedRows();
    QCOMPARE(computed.size(), 1);
    QCOMPARE(computed.constFirst().depth, 0.0f);
    // The one computed row runs from the 3 m stop to the surface at 0.6 bar/min: 0.3030 / 0.6 =
    // 0.5050 min, ending at 26.5050 min.
    QVERIFY(std::abs(computed.constFirst().duration - (saltPressure(3) - kSurface) / kBetweenStopsRate) < 1e-4);
    QVERIFY(std::abs(computed.constFirst().runTime - (26.0f + computed.constFirst().duration)) < 1e-4);
    QVERIFY(dive.decoNotTerminated);
    // The outline closes at the surface.
    QCOMPARE(dive.ceilingPoints.constLast().depth, 0.0f);
    // The point before the last still lies below the surface.
    QVERIFY(dive.ceilingPoints.at(dive.ceilingPoints.size() - 2).depth > 0.0f);

    // A gentle dive that surfaces without stops is terminated.
    RecordedPlan gentle;
    addDive(gentle, points({{0, 0}, {60, 12}, {600, 12}, {720, 0}}));
    // Start, descent, level, planned ascent, end: five rows, none computed.
    QCOMPARE(gentle.recorder.rows.size(), 5);
    QVERIFY(gentle.recorder.computedRows().isEmpty());
    QVERIFY(!gentle.currentPlannedDive()->decoNotTerminated);
    QVERIFY(gentle.currentPlannedDive()->decoLines.isEmpty());
}

void TestDecompressionRun::diveWithoutPointsGivesAnEmptyTable()
{
    RecordedPlan plan;
    RunRecorder& recorder = plan.recorder;
    const auto [firstStart, firstEnd] = addDefaultFirstDive(plan);
    // The filler leaves the dive with no points and accepts it; it takes slot 1.
    QCOMPARE(plan.newPlanification([](Dive&) { return true; }), 1);
    QCOMPARE(recorder.rows.size(), 2);
    QCOMPARE(recorder.rows.at(0).kind, LinePlan::startOfTable);
    QCOMPARE(recorder.rows.at(1).kind, LinePlan::endOfTable);
    // The end row carries no totals: every compared field but the kind is the default.
    QVERIFY(sameRows({recorder.rows.at(1)}, {[] { LinePlan end; end.kind = LinePlan::endOfTable; return end; }()}));
    QCOMPARE(recorder.logs, QStringList{QString()});
    // Nothing is computed: the tissues it holds (as a plan file gives them) stay.
    const PlannedDive& empty = *plan.plannedDive(1);
    // The empty dive keeps a default diver's tissues.
    QCOMPARE(empty.tissues.N2[0], diver_t().N2[0]);
    // startN2 keeps the first dive's start loads, since no computation replaced them.
    QVERIFY(plan.startN2 == firstStart);
    QVERIFY(empty.decoLines.isEmpty());
    QVERIFY(empty.ceilingPoints.isEmpty());
    // The first dive's end tissues stay untouched.
    QCOMPARE(plan.plannedDive(0)->tissues.N2[0], firstEnd.N2[0]);
}

MAREVANE_TEST_MAIN(TestDecompressionRun)
#include "tst_decompressionrun.moc"
