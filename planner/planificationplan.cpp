/*
 * Keeps up to slotCount planned dives in fixed slots that are always filled from slot 0 with no
 * gaps. current names the shown dive, or -1 when there is none. Each dive starts from the state
 * the one before it ended with, so any change forgets freshness from its slot onward.
 * bringUpToDate then recomputes the stale earlier dives with their output dropped, before the
 * current dive is computed with its rows and log sent to lineCallback and logCallback. Saving and
 * loading go through planfile, which keeps only each dive's tissue state and settings.
 */
#include "planner/planificationplan.h"

#include "deco/dive.h"
#include "divemodel/diveanalysis.h"
#include "divemodel/divelinesio.h"
#include "planner/decorun.h"
#include "planner/planfile.h"
#include "planner/planlimits.h"
#include "planner/planneddive.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Every dive after slot 0 starts with this 7200 s (2 h) surface interval.
constexpr qint32 kLaterDiveSurfaceInterval = 7200; // s

QList<DiveGas> makeQuelmGases()
{
    QList<DiveGas> gases;
    // Six gases: 21, 30 and 40 % oxygen, and three of 100 %. Only the divecore::Gas part of each
    // DiveGas is assigned; its other fields keep their defaults.
    for (const int o2 : {21, 30, 40, 100, 100, 100}) {
        DiveGas gas;
        static_cast<divecore::Gas&>(gas) = divecore::Gas(o2, 0);
        gases.append(gas);
    }
    return gases;
}

// The gases of the Quelm computers, which every dive planned from a file or
// from the default points gets.
const QList<DiveGas> QuelmGases = makeQuelmGases();

// The plan file and the freshness record must hold as many dives as the plan has slots, or a saved
// plan could not be loaded whole.
static_assert(PlanificationPlan::slotCount == planfile::largestCount);
static_assert(PlanificationPlan::slotCount == SeriesFreshness::slotCount);

QString diveName(int slot)
{
    // Slot 0 is named "Dive 1".
    return QCoreApplication::translate("PlanificationPlan", "Dive ") + QString::number(slot + 1);
}

// A new dive of that slot, as every dive of the plan starts.
std::unique_ptr<PlannedDive> makePlannedDive(int slot)
{
    auto dive = std::make_unique<PlannedDive>();
    dive->name = diveName(slot);
    // Slot 0 starts with no surface interval; later slots get kLaterDiveSurfaceInterval.
    dive->surfaceInterval = slot > 0 ? kLaterDiveSurfaceInterval : 0;
    return dive;
}

// What a dive that the planner makes, rather than one given to it, gets.
void makeOwnDive(Dive& dive)
{
    // This replaces any gases the dive already had.
    dive.gases = QuelmGases;
    dive.format = qint32(DiveFormat::Plan);
}

// The first gas index of a default engine configuration.
int defaultFirstGas()
{
    dive_t config;
    config.reset_config();
    return config.first_gas();
}

void appendDefaultPoints(Dive& dive, int gasIndex)
{
    // Three points share one gas: the surface at 0 s, depth 20 at 60 s, held until 600 s. The
    // maximum time and depth and the speeds are then derived from them.
    for (const auto& [time, depth] : {std::pair{0.0, 0.0}, {60.0, 20.0}, {600.0, 20.0}}) {
        DiveLine point;
        point.timeSec = time;
        point.depth = depth;
        point.gasIndex = gasIndex;
        dive.lines.append(point);
    }
    DiveAnalysis::calculateMaxTimeDepth(dive);
    DiveAnalysis::calculateSpeeds(dive, false);
}

bool readDiveFile(const QString& fileName, Dive& dive, QString& reason)
{
    // When no reader handles the name, false is returned with reason left as it was. In
    // addPlannedDive that is the empty error cleared at its start, so the slot is given up with
    // -2.
    const std::unique_ptr<DiveLinesIO> reader = DiveLinesIO::getReader(fileName);
    if (!reader)
        return false;
    if (!reader->read(fileName, dive)) {
        reason = reader->errorString();
        return false;
    }
    // Undefined gases are fixed before the speeds are calculated.
    DiveAnalysis::fixNonDefinedGas(dive);
    DiveAnalysis::calculateSpeeds(dive, false);
    return true;
}

} // namespace

PlanificationPlan::PlanificationPlan() = default;
PlanificationPlan::~PlanificationPlan() = default;

PlannedDive* PlanificationPlan::plannedDive(int slot) const
{
    // Any slot out of range gives nullptr, including slot - 1 for slot 0, which computeDive and
    // bringUpToDate take as "no dive before".
    return slot >= 0 && slot < slotCount ? dives[size_t(slot)].get() : nullptr;
}

Dive* PlanificationPlan::currentDiveProfile() const
{
    return currentPlannedDive();
}

int PlanificationPlan::findFirstFreeIndex() const
{
    for (int slot = 0; slot < slotCount; ++slot)
        if (!dives[size_t(slot)])
            return slot;
    return -1;
}

// An empty file name makes a dive of the default points and gases.
int PlanificationPlan::newPlanification(const QString& fileName)
{
    return addPlannedDive([this, &fileName](PlannedDive& dive) {
        if (fileName.isEmpty()) {
            makeOwnDive(dive);
            appendDefaultPoints(dive, defaultFirstGas());
            return true;
        }
        // The file's points name the file's gases: the planner's own come
        // only to a file that gives none.
        dive.format = qint32(DiveFormat::Plan);
        if (!readDiveFile(fileName, dive, mLastError))
            return false;
        if (dive.gases.isEmpty())
            dive.gases = QuelmGases;
        return true;
    });
}

int PlanificationPlan::newPlanification(const std::function<bool(Dive&)>& fill)
{
    // A null fill counts as a failed fill, so this returns -2.
    return addPlannedDive([&fill](PlannedDive& dive) { return fill && fill(dive); });
}

// Returns the slot, -1 when every slot is taken, -2 when fill fails, or -3 when the filled dive is
// refused by planlimits::refusal.
int PlanificationPlan::addPlannedDive(const std::function<bool(PlannedDive&)>& fill)
{
    mLastError.clear();
    const int slot = findFirstFreeIndex();
    if (slot < 0)
        return -1;

    auto& place = dives[size_t(slot)];
    place = makePlannedDive(slot);
    mFreshness.forgetFrom(slot);
    // While fill runs, current already names the new slot; it is restored only on failure.
    const qint32 previousCurrent = std::exchange(current, slot);
    const bool filled = fill(*place);
    if (filled)
        mLastError = planlimits::refusal(*place);
    if (!filled || !mLastError.isEmpty()) {
        // Nothing changes: the view still shows the dive that was current.
        place.reset();
        current = previousCurrent;
        return filled ? -3 : -2;
    }
    // The new slot is the last one filled, so no later dive depends on it yet.
    computeInSeries(slot, Output::shown);
    return slot;
}

// The default points are appended after any points the dive already has.
void PlanificationPlan::initializePointsOfCurrent(int gasIndex)
{
    if (PlannedDive* dive = currentPlannedDive())
        appendDefaultPoints(*dive, gasIndex);
}

void PlanificationPlan::replaceCurrentByNew()
{
    PlannedDive* dive = currentPlannedDive();
    if (dive == nullptr)
        return;
    Dive fresh;
    fresh.name = diveName(current);
    fresh.format = qint32(DiveFormat::Plan);
    // Only the Dive part is replaced; the fields PlannedDive adds are kept.
    static_cast<Dive&>(*dive) = std::move(fresh);
    appendDefaultPoints(*dive, defaultFirstGas());
    mFreshness.forgetFrom(current);
}

void PlanificationPlan::setCurrentSurfaceInterval(QTime t)
{
    // The time counts from midnight: 01:30 becomes 5400 s.
    if (PlannedDive* dive = currentPlannedDive())
        dive->surfaceInterval = QTime(0, 0).secsTo(t);
}

void PlanificationPlan::setCurrentEffortMode(bool on)
{
    if (PlannedDive* dive = currentPlannedDive())
        dive->effortMode = on ? 1 : 0;
}

void PlanificationPlan::clear()
{
    for (auto& dive : dives)
        dive.reset();
    for (KeptRun& kept : mKeptRuns)
        kept.clear();
    mFreshness.forgetFrom(0);
}

bool PlanificationPlan::removeCurrentDive()
{
    if (currentPlannedDive() == nullptr)
        return false;
    // Later dives move down one slot, along with their kept runs. Removing slot 0 of three moves 1
    // to 0 and 2 to 1, then empties slot 2.
    for (int slot = current; slot + 1 < slotCount; ++slot) {
        dives[size_t(slot)] = std::move(dives[size_t(slot + 1)]);
        mKeptRuns[size_t(slot)] = std::move(mKeptRuns[size_t(slot + 1)]);
    }
    dives[slotCount - 1].reset();
    mKeptRuns[slotCount - 1].clear();
    mFreshness.forgetFrom(current);
    // When the removed dive was the last one, current steps back. Removing the only dive leaves
    // -1.
    if (!dives[size_t(current)])
        --current;
    return true;
}

bool PlanificationPlan::savePlan(const QString& fileName)
{
    QList<planfile::DiveRecord> records;
    // Stopping at the first empty slot is enough, because the slots are always filled from 0
    // without gaps.
    for (const auto& dive : dives) {
        if (!dive)
            break;
        // Only the tissue state and the settings are saved; points, names and gases are not.
        records.append({dive->tissues, dive->surfaceInterval, dive->effortMode, dive->waterType,
                        dive->surfacePressureBar});
    }
    mLastError.clear();
    return planfile::write(fileName, records, mLastError);
}

bool PlanificationPlan::loadPlan(const QString& fileName)
{
    mLastError.clear();
    QList<planfile::DiveRecord> records;
    if (!planfile::read(fileName, records, mLastError))
        return false;

    // The file holds no points: each dive starts with the default ones.
    std::array<std::unique_ptr<PlannedDive>, slotCount> loaded;
    for (int slot = 0; slot < records.size(); ++slot) {
        const planfile::DiveRecord& record = records.at(slot);
        auto dive = makePlannedDive(slot);
        makeOwnDive(*dive);
        appendDefaultPoints(*dive, defaultFirstGas());
        dive->tissues = record.tissues;
        dive->surfaceInterval = record.surfaceInterval;
        dive->effortMode = record.effortMode;
        dive->waterType = record.waterType;
        dive->surfacePressureBar = record.surfacePressureBar;
        loaded[size_t(slot)] = std::move(dive);
    }
    dives = std::move(loaded);
    for (KeptRun& kept : mKeptRuns)
        kept.clear();
    // Nothing is computed here; with freshness forgotten from 0, the next series computation
    // recomputes every dive.
    mFreshness.forgetFrom(0);
    current = records.isEmpty() ? -1 : 0;
    return true;
}

// Only the current dive is computed, with the factors given; earlier dives are not brought up to
// date.
void PlanificationPlan::calculateDecoStages(gfs_t* gfs, float* /*reduction*/)
{
    if (currentPlannedDive() != nullptr)
        computeDive(current, gfs, Output::shown);
}

void PlanificationPlan::calculateDecoStagesInSeries(gfs_t* gfs, float* /*reduction*/)
{
    if (currentPlannedDive() == nullptr)
        return;
    // The factors are kept, so bringUpToDate and computeInSeries use them later too.
    mSeriesFactors = gfs != nullptr ? std::optional(*gfs) : std::nullopt;
    // Only the dives before current are recomputed here, with their output dropped; the current
    // dive is then computed with its output shown.
    bringUpToDate(current);
    computeInSeries(current, Output::shown);
}

void PlanificationPlan::bringUpToDate()
{
    bringUpToDate(slotCount);
}

void PlanificationPlan::bringUpToDate(int end)
{
    // Each dive is judged once the one before it is up to date: computing
    // that one may have changed the state this one starts from.
    for (int slot = 0; slot < end && plannedDive(slot) != nullptr; ++slot)
        if (!mFreshness.isUpToDate(slot, *plannedDive(slot), plannedDive(slot - 1), mSeriesFactors))
            computeInSeries(slot, Output::dropped);
}

void PlanificationPlan::computeInSeries(int slot, Output output)
{
    // A null pointer lets the computation use its own default factors.
    const gfs_t* factors = mSeriesFactors ? &*mSeriesFactors : nullptr;
    // A dive without figures leaves the next one nothing to start from.
    if (slot > 0 && !mFreshness.hasFigures(slot - 1))
        computeDive(slot, factors, output,
                    QCoreApplication::translate("PlanificationPlan", "the dive before it has no figures"));
    else
        computeDive(slot, factors, output);
}

void PlanificationPlan::computeDive(int slot, const gfs_t* gfs, Output output, const QString& notComputed)
{
    PlannedDive& dive = *dives[size_t(slot)];
    const PlannedDive* previous = plannedDive(slot - 1);
    // A copy of the factors is recorded, so freshness can tell whether a later computation used
    // different ones.
    const std::optional<gfs_t> given = gfs != nullptr ? std::optional(*gfs) : std::nullopt;

    // A dive without points (as a plan file gives it) has nothing to
    // compute. One whose points were edited beyond the limits is not
    // computed either: its run could take without end.
    QString reason = notComputed;
    // A reason from the caller takes priority; planlimits::refusal is asked only for a dive that
    // has points.
    if (reason.isEmpty() && !dive.lines.isEmpty())
        reason = planlimits::refusal(dive);
    if (!reason.isEmpty() || dive.lines.isEmpty()) {
        emitEmptyRun(slot, reason, output);
        mFreshness.recordComputation(slot, dive, previous, given, false);
        return;
    }

    // The run is given the previous dive, so it starts from that dive's end state.
    DecoRun run(dive, previous, slot, gfs);
    // startN2 is updated only for a shown computation; a dropped one leaves it as it was.
    if (output == Output::shown)
        startN2 = run.startNitrogen();
    emitRow(LinePlan(), output); // the start of the table, all fields 0
    emitLog(QString(), output);
    // Rows pass through emitRow, so a dropped computation still fills the slot's kept run.
    run.run([this, output](const LinePlan& row) { emitRow(row, output); }, &mKeptRuns[size_t(slot)]);
    // true marks the dive as having figures, which the next dive's computeInSeries checks.
    mFreshness.recordComputation(slot, dive, previous, given, true);
}

void PlanificationPlan::emitEmptyRun(int slot, const QString& reason, Output output)
{
    PlannedDive& dive = *dives[size_t(slot)];
    // The figures of any earlier computation are cleared, so none of them outlives the empty run.
    mKeptRuns[size_t(slot)].clear();
    dive.decoLines.clear();
    dive.ceilingPoints.clear();
    dive.decoNotTerminated = false;
    // It ends as a new dive starts: a save finds no end state of an earlier
    // computation.
    const PlannedDive fresh;
    dive.tissues = fresh.tissues;
    dive.otuTotal = fresh.otuTotal;
    emitRow(LinePlan(), output);
    emitLog(QString(), output);
    if (!reason.isEmpty())
        emitLog(QCoreApplication::translate("PlanificationPlan", "The dive is not computed: %1").arg(reason), output);
    // The end-of-table row closes the run table even when no stage was computed.
    LinePlan end;
    end.kind = LinePlan::endOfTable;
    emitRow(end, output);
}

void PlanificationPlan::emitRow(const LinePlan& row, Output output) const
{
    // Rows are sent only for a shown output and only when a callback is set; otherwise they are
    // discarded.
    if (output == Output::shown && lineCallback)
        lineCallback(row);
}

void PlanificationPlan::emitLog(const QString& text, Output output) const
{
    if (output == Output::shown && logCallback)
        logCallback(text);
}
