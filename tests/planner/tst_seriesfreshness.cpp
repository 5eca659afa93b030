// Which dives of a plan are out of date, and the plan bringing them up to
// date in slot order, without a window.

#include "testenvironment.h"

#include "plantestsupport.h"
#include "threediveplan.h"

#include "planner/runtabletext.h"
#include "planner/seriesfreshness.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using namespace plantest;

// A change of one thing a dive's computation reads: the dive's settings, the
// dive before it, the factors asked for.
using ReadChange = std::function<void(PlannedDive& dive, PlannedDive& previous, std::optional<gfs_t>& given)>;
Q_DECLARE_METATYPE(ReadChange)

namespace {

float above(float value)
{
    return std::nextafter(value, 2.0f * value + 1.0f);
}

// The state a dive ends with, as the dive after it starts from it.
bool sameEndState(const PlannedDive& a, const PlannedDive& b)
{
    return std::memcmp(a.tissues.N2, b.tissues.N2, sizeof a.tissues.N2) == 0 &&
           std::memcmp(a.tissues.He, b.tissues.He, sizeof a.tissues.He) == 0 &&
           std::memcmp(&a.tissues.CNS, &b.tissues.CNS, sizeof a.tissues.CNS) == 0 &&
           std::memcmp(&a.otuTotal, &b.otuTotal, sizeof a.otuTotal) == 0;
}

// The run table of these rows.
QString tableOf(const QList<LinePlan>& rows)
{
    RunTableText table;
    for (const LinePlan& row : rows)
        table.add(row);
    return table.html();
}

// Point 4 of the first dive put at `depth` while that dive is current, then
// the third dive shown: its rows and log lines in the recorder.
void showThirdAfterFirstEdited(RecordedPlan& plan, double depth)
{
    plan.current = 0;
    plan.plannedDive(0)->lines[3].depth = depth;
    plan.calculateDecoStagesInSeries(nullptr, nullptr);
    plan.current = 2;
    plan.recorder.reset();
    plan.calculateDecoStagesInSeries(nullptr, nullptr);
}

} // namespace

class SeriesFreshnessTest : public QObject
{
    Q_OBJECT

private slots:
    // A dive is out of date once anything its computation reads differs,
    // down to the last bit.
    void outOfDateOnceARead_data()
    {
        QTest::addColumn<ReadChange>("change");
        QTest::newRow("other factors") << ReadChange([](PlannedDive&, PlannedDive&, std::optional<gfs_t>& given) {
            given = gfs_t(80, 80);
        });
        QTest::newRow("the default factors") << ReadChange([](PlannedDive&, PlannedDive&, std::optional<gfs_t>& given) {
            given.reset();
        });
        QTest::newRow("low factor") << ReadChange([](PlannedDive&, PlannedDive&, std::optional<gfs_t>& given) {
            given->low = above(given->low);
        });
        QTest::newRow("high factor") << ReadChange([](PlannedDive&, PlannedDive&, std::optional<gfs_t>& given) {
            given->high = above(given->high);
        });
        QTest::newRow("effort") << ReadChange([](PlannedDive& dive, PlannedDive&, std::optional<gfs_t>&) {
            dive.effortMode = 1;
        });
        QTest::newRow("water") << ReadChange([](PlannedDive& dive, PlannedDive&, std::optional<gfs_t>&) {
            dive.waterType = 1;
        });
        QTest::newRow("surface pressure") << ReadChange([](PlannedDive& dive, PlannedDive&, std::optional<gfs_t>&) {
            dive.surfacePressureBar = above(dive.surfacePressureBar);
        });
        QTest::newRow("surface interval") << ReadChange([](PlannedDive& dive, PlannedDive&, std::optional<gfs_t>&) {
            dive.surfaceInterval += 60;
        });
        QTest::newRow("nitrogen of the dive before") << ReadChange([](PlannedDive&, PlannedDive& previous,
                                                                       std::optional<gfs_t>&) {
            previous.tissues.N2[15] = above(previous.tissues.N2[15]);
        });
        QTest::newRow("helium of the dive before") << ReadChange([](PlannedDive&, PlannedDive& previous,
                                                                     std::optional<gfs_t>&) {
            previous.tissues.He[0] = 0.01f;
        });
        QTest::newRow("oxygen load of the dive before") << ReadChange([](PlannedDive&, PlannedDive& previous,
                                                                          std::optional<gfs_t>&) {
            previous.tissues.CNS = above(previous.tissues.CNS);
        });
        QTest::newRow("oxygen units of the dive before") << ReadChange([](PlannedDive&, PlannedDive& previous,
                                                                           std::optional<gfs_t>&) {
            previous.otuTotal = above(previous.otuTotal);
        });
    }

    void outOfDateOnceARead()
    {
        QFETCH(ReadChange, change);
        PlannedDive previous;
        previous.tissues.CNS = 0.1f;
        previous.otuTotal = 20.0f;
        PlannedDive dive;
        dive.surfaceInterval = 7200;
        std::optional<gfs_t> given = gfs_t(30, 70);
        SeriesFreshness freshness;
        freshness.recordComputation(1, dive, &previous, given, true);
        QVERIFY(freshness.isUpToDate(1, dive, &previous, given));
        change(dive, previous, given);
        QVERIFY(!freshness.isUpToDate(1, dive, &previous, given));
    }

    // Slots whose dives the plan replaced or moved are out of date; the
    // ones before them are not. A dive never computed is out of date.
    void forgottenSlots()
    {
        const PlannedDive dive;
        SeriesFreshness freshness;
        QVERIFY(!freshness.isUpToDate(0, dive, nullptr, std::nullopt));
        for (int slot = 0; slot < SeriesFreshness::slotCount; ++slot)
            freshness.recordComputation(slot, dive, slot > 0 ? &dive : nullptr, std::nullopt, true);
        freshness.forgetFrom(1);
        QVERIFY(freshness.isUpToDate(0, dive, nullptr, std::nullopt));
        QVERIFY(!freshness.isUpToDate(1, dive, &dive, std::nullopt));
        QVERIFY(!freshness.isUpToDate(2, dive, &dive, std::nullopt));
        QVERIFY(!freshness.hasFigures(1));
    }

    // A dive that could not be computed stays so while nothing it reads
    // changes: it is up to date, without figures.
    void uncomputedDive()
    {
        const PlannedDive dive;
        SeriesFreshness freshness;
        freshness.recordComputation(0, dive, nullptr, std::nullopt, false);
        QVERIFY(freshness.isUpToDate(0, dive, nullptr, std::nullopt));
        QVERIFY(!freshness.hasFigures(0));
        freshness.recordComputation(0, dive, nullptr, std::nullopt, true);
        QVERIFY(freshness.hasFigures(0));
    }

    // An edit of the current dive computes it alone: the dives before it,
    // up to date, are left as they are (a drag stays as fast as it was).
    // Other factors compute them again first.
    void earlierDivesComputedOnlyWhenOutOfDate()
    {
        RecordedPlan plan;
        threediveplan::fill(plan);
        plan.calculateDecoStagesInSeries(nullptr, nullptr);
        // A mark that a computation of the dive would take away.
        plan.plannedDive(0)->decoLines.clear();
        plan.plannedDive(1)->decoLines.clear();

        plan.plannedDive(2)->lines[4].depth = 25;
        plan.calculateDecoStagesInSeries(nullptr, nullptr);
        QVERIFY(plan.plannedDive(0)->decoLines.isEmpty());
        QVERIFY(plan.plannedDive(1)->decoLines.isEmpty());

        gfs_t factors(30, 70);
        plan.calculateDecoStagesInSeries(&factors, nullptr);
        QVERIFY(!plan.plannedDive(0)->decoLines.isEmpty());
        QVERIFY(!plan.plannedDive(1)->decoLines.isEmpty());
    }

    // Brought up to date, every dive ends as the plan computed anew gives
    // it, and nothing is handed out: the current dive's table and start
    // tissues stay as they are shown.
    void broughtUpToDate()
    {
        RecordedPlan plan;
        threediveplan::fill(plan);
        plan.current = 0;
        plan.plannedDive(0)->surfacePressureBar = 0.8f;
        gfs_t factors(40, 85);
        plan.calculateDecoStagesInSeries(&factors, nullptr);
        const auto startShown = plan.startN2;
        plan.recorder.reset();

        plan.bringUpToDate();
        QVERIFY(plan.recorder.rows.isEmpty());
        QVERIFY(plan.recorder.logs.isEmpty());
        QCOMPARE(plan.startN2, startShown);
        RecordedPlan fresh;
        computeAnew(plan, fresh, &factors);
        for (int slot = 0; slot < PlanificationPlan::slotCount; ++slot)
            QVERIFY2(sameEndState(*plan.plannedDive(slot), *fresh.plannedDive(slot)),
                     qPrintable(QStringLiteral("dive %1").arg(slot + 1)));
    }

    // A dive whose dive before it could not be computed has nothing to start
    // from: it is not computed either, and says why; once the earlier dive
    // is mended, it is computed from it.
    void diveAfterAnUncomputedOne()
    {
        RecordedPlan plan;
        threediveplan::fill(plan);
        showThirdAfterFirstEdited(plan, 1000);
        const QString why = QStringLiteral("The dive is not computed: the dive before it has no figures");
        QCOMPARE(plan.recorder.logs, QStringList({QString(), why}));
        QCOMPARE(plan.recorder.rows.size(), 2);
        QVERIFY(plan.plannedDive(2)->decoLines.isEmpty());

        showThirdAfterFirstEdited(plan, 27);
        RecordedPlan fresh;
        computeAnew(plan, fresh, nullptr);
        QCOMPARE(plan.recorder.logs, QStringList({QString()}));
        QVERIFY(sameEndState(*plan.plannedDive(2), *fresh.plannedDive(2)));
        QCOMPARE(tableOf(plan.recorder.rows), tableOf(fresh.recorder.rows));
    }
};

MAREVANE_TEST_MAIN(SeriesFreshnessTest)
#include "tst_seriesfreshness.moc"
