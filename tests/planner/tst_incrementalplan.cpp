/*
 * Checks that a plan which recomputes after small edits gives, bit for bit, what a fresh plan
 * computing the same dives whole gives. A seeded Planner builds random dives of hundreds to
 * thousands of points. It then applies random edits: point depth or time, inserted and removed
 * points, yoyo flags, settings, gradient factors, or a switch of the current dive, favouring
 * points near multiples of KeptRun::stateInterval. After each edit the slots are copied, the
 * edited plan recomputes, and computeWhole recomputes the copy in a new RecordedPlan; difference
 * names the first thing that disagrees. A second test cuts a dive back exactly to a kept state and
 * checks its multi-stop ascent the same way.
 */
#include "testenvironment.h"

#include "plantestsupport.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <random>

using namespace plantest;

namespace {

// Bit for bit: no tolerance, -0 and 0 differ.
quint64 bits(double value)
{
    // Two NaNs with the same payload count as equal here, where == would call them different, so a
    // NaN on both sides is no mismatch.
    return std::bit_cast<quint64>(value);
}

// Float arguments pick this overload and are compared at their own width, not after promotion to
// double.
quint32 bits(float value)
{
    return std::bit_cast<quint32>(value);
}

// Names the first field, in table order, whose values differ between the two points; empty when
// every field matches.
QString pointDifference(const DiveLine& a, const DiveLine& b)
{
    // Every comparison is evaluated up front; the table order only decides which name is reported.
    // Some entries cover several members, so "alerts" does not say which of the four alert values
    // differs.
    const std::pair<const char*, bool> fields[] = {
        {"time", bits(a.timeSec) == bits(b.timeSec)},
        {"depth", bits(a.depth) == bits(b.depth)},
        {"pressure", bits(a.pressure) == bits(b.pressure)},
        {"speed", bits(a.speed) == bits(b.speed)},
        {"temperature", bits(a.ambientTemp) == bits(b.ambientTemp)},
        {"ceiling", bits(a.decoCeiling) == bits(b.decoCeiling)},
        {"ndl", a.ndl == b.ndl},
        {"gradient factor", bits(a.gradientFactor) == bits(b.gradientFactor)},
        {"otu", bits(a.otu) == bits(b.otu)},
        {"cns", bits(a.cns) == bits(b.cns)},
        {"ppO2", bits(a.ppO2) == bits(b.ppO2)},
        {"gas", a.gasIndex == b.gasIndex},
        {"setpoint", a.setpointIndex == b.setpointIndex},
        {"ccr", a.ccr == b.ccr},
        {"alerts", a.alertFlag == b.alertFlag && a.alertFlagTransmitter == b.alertFlagTransmitter &&
                       a.pelavixAlerts == b.pelavixAlerts && a.pelavixAlerts2 == b.pelavixAlerts2},
        {"battery", a.battery == b.battery},
        {"tank", a.tankPressure == b.tankPressure && a.tankPressureTxIndex == b.tankPressureTxIndex},
        {"point factors", a.gfLow == b.gfLow && a.gfHigh == b.gfHigh},
        {"tag", a.tag == b.tag},
        {"deepest mark", a.isMaxDepth == b.isMaxDepth},
    };
    for (const auto& [name, same] : fields)
        if (!same)
            return QString::fromLatin1(name);
    return {};
}

QString pointsDifference(const char* what, const QList<DiveLine>& a, const QList<DiveLine>& b)
{
    // Sizes are checked first so the loop below never indexes past the shorter list; a size
    // mismatch hides any field difference.
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 points instead of %3").arg(what).arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (const QString field = pointDifference(a.at(i), b.at(i)); !field.isEmpty())
            return QStringLiteral("%1: point %2, %3").arg(what).arg(i).arg(field);
    return {};
}

QString rowsDifference(const QList<LinePlan>& a, const QList<LinePlan>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 rows instead of %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const LinePlan& x = a.at(i);
        const LinePlan& y = b.at(i);
        // Only these members are compared; the message gives the row index but not which member
        // differed.
        if (x.kind != y.kind || x.direction != y.direction || x.computed != y.computed ||
            bits(x.depth) != bits(y.depth) || bits(x.duration) != bits(y.duration) ||
            bits(x.runTime) != bits(y.runTime) || x.gasIndex != y.gasIndex || bits(x.cns) != bits(y.cns) ||
            bits(x.otu) != bits(y.otu))
            return QStringLiteral("row %1").arg(i);
    }
    return {};
}

QString ceilingDifference(const QList<CeilPoint>& a, const QList<CeilPoint>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 ceiling points instead of %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (bits(a.at(i).time) != bits(b.at(i).time) || bits(a.at(i).depth) != bits(b.at(i).depth) ||
            a.at(i).value != b.at(i).value)
            return QStringLiteral("ceiling point %1").arg(i);
    return {};
}

bool sameTissues(const diver_t& a, const diver_t& b)
{
    // memcmp compares the whole N2 and He arrays byte for byte, so -0 and 0 differ there just as
    // with bits().
    return std::memcmp(a.N2, b.N2, sizeof a.N2) == 0 && std::memcmp(a.He, b.He, sizeof a.He) == 0 &&
           bits(a.CNS) == bits(b.CNS) && a.helium == b.helium && a.reduction == b.reduction &&
           bits(a.reduction_factor) == bits(b.reduction_factor);
}

// What a computation of the current dive gives.
struct Computed
{
    // The rows the plan's recorder holds after the computation.
    QList<LinePlan> rows;
    QStringList logs;
    PlannedDive dive;
    // Value-initialised to zeros, then overwritten with the plan's startN2 after the computation;
    // difference compares it byte for byte.
    std::array<float, zhl16_t::compartments> startN2{};
};

// The first thing in which the two computations differ; empty when none.
QString difference(const Computed& got, const Computed& whole)
{
    // a is the incrementally computed dive, b the reference computed whole.
    const PlannedDive& a = got.dive;
    const PlannedDive& b = whole.dive;
    const auto unless = [](bool same, const char* what) { return same ? QString() : QString::fromLatin1(what); };
    // All checks run eagerly, and the first non-empty text in this order wins. For example, when
    // rows agree but logs differ, the result is "log" even if points differ too.
    const QString differences[] = {
        rowsDifference(got.rows, whole.rows),
        unless(got.logs == whole.logs, "log"),
        pointsDifference("points", a.lines, b.lines),
        pointsDifference("ascent", a.decoLines, b.decoLines),
        ceilingDifference(a.ceilingPoints, b.ceilingPoints),
        unless(sameTissues(a.tissues, b.tissues), "tissues"),
        unless(std::memcmp(got.startN2.data(), whole.startN2.data(), sizeof got.startN2) == 0, "start nitrogen"),
        unless(bits(a.otuTotal) == bits(b.otuTotal), "otu"),
        unless(a.invalidReason == b.invalidReason, "reason"),
        unless(a.decoNotTerminated == b.decoNotTerminated, "not terminated"),
        unless(bits(a.maxDepth) == bits(b.maxDepth), "deepest"),
        unless(bits(a.maxTime) == bits(b.maxTime), "longest"),
        unless(bits(a.avgDepth) == bits(b.avgDepth), "mean depth"),
        unless(a.density == b.density, "density"),
    };
    for (const QString& text : differences)
        if (!text.isEmpty())
            return text;
    return {};
}

using Slots = std::array<std::optional<PlannedDive>, PlanificationPlan::slotCount>;

// A plan that has never computed anything, with these dives, computes its
// current one: the whole dive from its first point.
Computed computeWhole(const Slots& dives, int current, const std::optional<gfs_t>& given)
{
    // A fresh plan, so no state from an earlier computation can be reused.
    RecordedPlan plan;
    // Copying stops at the first empty slot. Each addDive only creates the slot, and the copied
    // PlannedDive then replaces its contents.
    for (int slot = 0; slot < PlanificationPlan::slotCount && dives[size_t(slot)]; ++slot) {
        addDive(plan, {});
        *plan.plannedDive(slot) = *dives[size_t(slot)];
    }
    plan.current = current;
    gfs_t factors = given.value_or(gfs_t());
    // Factors are passed only when given, else nullptr, matching how the tested plan is called.
    plan.recompute(given ? &factors : nullptr);
    return {plan.recorder.rows, plan.recorder.logs, *plan.currentPlannedDive(), plan.startN2};
}

// Copies every slot that holds a dive; empty slots stay nullopt.
Slots slotsOf(const PlanificationPlan& plan)
{
    Slots dives;
    for (int slot = 0; slot < PlanificationPlan::slotCount; ++slot)
        if (const PlannedDive* dive = plan.plannedDive(slot))
            dives[size_t(slot)] = *dive;
    return dives;
}

// Random plans and random edits of them.
class Planner
{
public:
    // The seed fixes every draw below, so a failing seed replays the same dives and edits.
    explicit Planner(quint32 seed) : mRandom(seed) {}

    // Both bounds are inclusive.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    // Draws from [low, high).
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(mRandom); }
    bool chance(double p) { return std::bernoulli_distribution(p)(mRandom); }

    DiveLine point(double time, double depth)
    {
        DiveLine line;
        line.timeSec = time;
        line.depth = depth;
        line.gasIndex = 0;
        // Yoyos, tolerated (levels 1 and 2) and not (3).
        if (chance(0.004))
            line.setAlertFlag(QuelmAlertType::Yoyo, quint8(number(1, 3)));
        return line;
    }

    // A dive of that many points down to `deepest` m, at times that may repeat.
    QList<DiveLine> points(int count, double deepest)
    {
        // Every dive starts at the surface at time 0, so a count of 0 or 1 gives just that point.
        QList<DiveLine> lines{point(0.0, 0.0)};
        double time = 0.0;
        double depth = 0.0;
        for (int i = 1; i < count; ++i) {
            // Time steps by 1 to 20 whole units, or by 0 one time in a hundred, which gives
            // repeated times.
            time += chance(0.01) ? 0.0 : double(number(1, 20));
            // Usually a random walk of under 1.5 m per point kept within [0, deepest]; one time in
            // fifty it jumps anywhere in that range.
            depth = chance(0.02) ? real(0.0, deepest) : std::clamp(depth + real(-1.5, 1.5), 0.0, deepest);
            lines.append(point(time, depth));
        }
        return lines;
    }

    void randomSettings(PlannedDive& dive, int slot)
    {
        dive.effortMode = chance(0.25) ? 1 : 0;
        dive.waterType = chance(0.5) ? 1 : 0;
        dive.surfacePressureBar =
            chance(0.5) ? PlannedDive::defaultSurfacePressure : float(number(700, 1150)) / 1000.0f;
        if (slot > 0)
            dive.surfaceInterval = chance(0.3) ? 90000 : number(600, 20000);
    }

    std::optional<gfs_t> randomFactors()
    {
        // Four equally likely outcomes; nullopt makes recompute receive nullptr.
        switch (number(0, 3)) {
        case 0:
            return std::nullopt;
        case 1:
            return gfs_t(30, 85);
        case 2:
            return gfs_t(80, 80);
        default:
            return gfs_t(68, 68);
        }
    }

    static int filledSlots(const PlanificationPlan& plan)
    {
        const int free = plan.findFirstFreeIndex();
        // A negative result means no slot is free, so all slots count as filled; otherwise the
        // first free index is the count, assuming slots fill from 0 up.
        return free < 0 ? PlanificationPlan::slotCount : free;
    }

    // A point at or next to one after which a computation keeps its state,
    // where taking up the walk one point too late or too early shows.
    int nearKeptState(int last)
    {
        // A multiple of stateInterval S from S to (last / S) times S. When last is below S the
        // multiplier is still 1, so kept exceeds last and is clamped down to last.
        const int kept = int(KeptRun::stateInterval) * number(1, std::max(1, last / int(KeptRun::stateInterval)));
        return std::clamp(kept + number(-1, 1), 0, last);
    }

    // One edit of the current dive, or of what its computation starts from.
    QString edit(PlanificationPlan& plan, std::optional<gfs_t>& given)
    {
        PlannedDive& dive = *plan.currentPlannedDive();
        QList<DiveLine>& lines = dive.lines;
        const int last = int(lines.size()) - 1;
        // About 40% of edits land near a kept state; the rest pick any point.
        const int i = chance(0.4) ? nearKeptState(last) : number(0, last);
        // Twelve equally likely cases: depth edits take three, and the last case changes nothing,
        // checking that a recompute of an unchanged plan still matches.
        switch (number(0, 11)) {
        case 0:
        case 1:
        case 2:
            lines[i].depth = std::clamp(lines[i].depth + real(-6.0, 6.0), 0.0, 60.0);
            return QStringLiteral("depth of point %1").arg(i);
        case 3:
            if (i > 0) {
                // The new time stays between the neighbours' times, or up to 60 past the last
                // point's time; point 0 keeps its time.
                const double next = i < last ? lines[i + 1].timeSec : lines[i].timeSec + 60.0;
                lines[i].timeSec = real(lines[i - 1].timeSec, next);
            }
            return QStringLiteral("time of point %1").arg(i);
        case 4:
            if (i > 0) {
                // The point takes its successor's time, giving two points at one time, and a new
                // depth.
                lines[i].timeSec = i < last ? lines[i + 1].timeSec : lines[i].timeSec + 30.0;
                lines[i].depth = real(0.0, 50.0);
            }
            return QStringLiteral("depth and time of point %1").arg(i);
        case 5:
            if (i > 0)
                lines.insert(i, point((lines[i - 1].timeSec + lines[i].timeSec) / 2.0, real(0.0, 50.0)));
            return QStringLiteral("point inserted at %1").arg(i);
        case 6:
            // Removal needs at least three points, so a dive never drops below two.
            if (last > 1)
                lines.removeAt(i);
            return QStringLiteral("point %1 removed").arg(i);
        case 7:
            // Level 0 is included here, unlike in point().
            lines[i].setAlertFlag(QuelmAlertType::Yoyo, quint8(number(0, 3)));
            return QStringLiteral("yoyo at point %1").arg(i);
        case 8:
            randomSettings(dive, plan.current);
            return QStringLiteral("settings");
        case 9:
            given = randomFactors();
            return QStringLiteral("gradient factors");
        case 10:
            // Chooses among the filled slots only; the index i and the references above belong to
            // the dive that was current before the switch.
            plan.current = number(0, filledSlots(plan) - 1);
            return QStringLiteral("dive %1").arg(plan.current + 1);
        default:
            return QStringLiteral("nothing");
        }
    }

private:
    // The only source of randomness; changing the order of draws changes every run for a given
    // seed.
    std::mt19937 mRandom;
};

} // namespace

class TestIncrementalPlan : public QObject
{
    Q_OBJECT

private slots:
    void editsComputeAsTheWholeDive_data();
    void editsComputeAsTheWholeDive();
    void cutBackToAKeptStateComputesAsTheWholeDive();
};

void TestIncrementalPlan::editsComputeAsTheWholeDive_data()
{
    QTest::addColumn<quint32>("seed");
    // Twelve fixed seeds, each a data row, so failures are reproducible by name.
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// A plan that computes after every edit gives what a plan computing the
// edited dive whole gives, on every point and to the bit.
void TestIncrementalPlan::editsComputeAsTheWholeDive()
{
    QFETCH(quint32, seed);
    Planner planner(seed);
    RecordedPlan plan;
    // One to three dives, each added and computed in turn, so later dives start from earlier ones.
    const int diveCount = planner.number(1, 3);
    for (int slot = 0; slot < diveCount; ++slot) {
        // The third dive is computed as such below 6 m only, which edits cross.
        const double deepest = slot == 2 && planner.chance(0.5) ? 5.5 : 45.0;
        // addDive must return the slot it filled, which the loop then uses as that dive's index.
        QCOMPARE(addDive(plan, planner.points(planner.number(500, 2000), deepest)), slot);
        planner.randomSettings(*plan.plannedDive(slot), slot);
        plan.recompute();
    }

    std::optional<gfs_t> given;
    for (int step = 0; step < 30; ++step) {
        const QString edit = planner.edit(plan, given);
        // The copy is taken after the edit but before recomputing, so the reference starts from
        // the same edited inputs, not from the results of the run under test.
        const Slots before = slotsOf(plan);
        gfs_t factors = given.value_or(gfs_t());
        plan.recompute(given ? &factors : nullptr);
        const Computed got{plan.recorder.rows, plan.recorder.logs, *plan.currentPlannedDive(), plan.startN2};
        const QString different = difference(got, computeWhole(before, plan.current, given));
        // A failure reads like "step 4 (depth of point 812): points: point 900, ceiling".
        QVERIFY2(different.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(edit, different)));
    }
}

// A dive cut back to a point after which the walk of its last computation
// was kept now ends there: its ascent, with all its stops, is the whole
// dive's, on unequal gradient factors that follow the deepest first stop.
void TestIncrementalPlan::cutBackToAKeptStateComputesAsTheWholeDive()
{
    // With S as stateInterval, the dive has 3S + 1 points at 20-unit steps: 42 m up to index 2S -
    // 1, then 30 m.
    const qsizetype kept = 2 * KeptRun::stateInterval;
    QList<DiveLine> lines = points({{0, 0}});
    for (qsizetype i = 1; i <= kept + KeptRun::stateInterval; ++i)
        lines.append(points({{double(i) * 20.0, i < kept ? 42.0 : 30.0}}));
    RecordedPlan plan;
    QCOMPARE(addDive(plan, lines), 0);
    const std::optional<gfs_t> given = gfs_t(30, 85);
    gfs_t factors = *given;
    // The first computation runs over the full dive, so its walk is kept at multiples of S.
    plan.recompute(&factors);

    // Keeping 2S + 1 points makes the last point index 2S, the first at 30 m and exactly at a kept
    // state.
    plan.currentPlannedDive()->lines.resize(kept + 1);
    const Slots before = slotsOf(plan);
    plan.recompute(&factors);
    const Computed got{plan.recorder.rows, plan.recorder.logs, *plan.currentPlannedDive(), plan.startN2};
    const Computed whole = computeWhole(before, plan.current, given);
    // Stops at more than one depth: the first stop alone is not the ascent.
    QVERIFY(std::count_if(whole.rows.cbegin(), whole.rows.cend(), [](const LinePlan& row) { return row.computed == 1; })
            > 3);
    const QString different = difference(got, whole);
    // Both runs use the 30/85 factors, so any difference in the ascent shows in rows, points or
    // ascent lines.
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

MAREVANE_TEST_MAIN(TestIncrementalPlan)
#include "tst_incrementalplan.moc"
