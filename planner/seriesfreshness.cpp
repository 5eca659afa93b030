/*
 * Keeps, for each slot, what the last computation of its dive read, and tells whether that dive
 * would read the same now. recordComputation stores a Reading built by readingOf. isUpToDate
 * builds one from the present dive, the dive before it and the factors, and compares the two bit
 * for bit. forgetFrom drops readings, so those slots count as out of date. Each reading also holds
 * whether the dive before had figures, so a dive goes out of date when the one before it gains or
 * loses its figures.
 */
#include "planner/seriesfreshness.h"

#include <algorithm>

namespace {

bool isSlot(int slot)
{
    return slot >= 0 && slot < SeriesFreshness::slotCount;
}

} // namespace

bool SeriesFreshness::Reading::sameInputs(const Reading& other) const
{
    return inputs.sameAs(other.inputs) && previousHasFigures == other.previousHasFigures;
}

SeriesFreshness::Reading SeriesFreshness::readingOf(int slot, const PlannedDive& dive, const PlannedDive* previous,
                                                    const std::optional<gfs_t>& given) const
{
    Reading reading;
    reading.inputs = RunInputs::of(dive, previous, given);
    // For slot 0 `previous` is null, so the check stops there and never asks about slot -1.
    reading.previousHasFigures = previous != nullptr && hasFigures(slot - 1);
    return reading;
}

bool SeriesFreshness::isUpToDate(int slot, const PlannedDive& dive, const PlannedDive* previous,
                                 const std::optional<gfs_t>& given) const
{
    // A slot never computed, or forgotten since, has no reading and is always out of date.
    if (!isSlot(slot) || !mLastReadings[size_t(slot)])
        return false;
    return mLastReadings[size_t(slot)]->sameInputs(readingOf(slot, dive, previous, given));
}

void SeriesFreshness::recordComputation(int slot, const PlannedDive& dive, const PlannedDive* previous,
                                        const std::optional<gfs_t>& given, bool computed)
{
    if (!isSlot(slot))
        return;
    Reading reading = readingOf(slot, dive, previous, given);
    reading.computed = computed;
    mLastReadings[size_t(slot)] = reading;
}

bool SeriesFreshness::hasFigures(int slot) const
{
    // A slot without a reading has no figures, whatever its dive holds.
    return isSlot(slot) && mLastReadings[size_t(slot)] && mLastReadings[size_t(slot)]->computed;
}

void SeriesFreshness::forgetFrom(int slot)
{
    // A negative slot is clamped to 0, so forgetFrom(-1) clears every slot.
    for (int later = std::max(slot, 0); later < slotCount; ++later)
        mLastReadings[size_t(later)].reset();
}
