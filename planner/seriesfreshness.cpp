#include "planner/seriesfreshness.h"

#include "common/samebits.h"
#include "planner/planneddive.h"

#include <algorithm>
#include <iterator>

namespace {

bool sameValues(const float* a, const float* b, size_t count)
{
    return std::equal(a, a + count, b, [](float x, float y) { return sameBits(x, y); });
}

// What a later dive starts from: the nitrogen, the helium and the CNS.
bool sameStartingState(const diver_t& a, const diver_t& b)
{
    return sameValues(a.N2, b.N2, std::size(a.N2)) && sameValues(a.He, b.He, std::size(a.He)) &&
           sameBits(a.CNS, b.CNS);
}

// The factors as the engine takes them; their name is only shown.
bool sameFactors(const std::optional<gfs_t>& a, const std::optional<gfs_t>& b)
{
    if (!a || !b)
        return !a && !b;
    return sameBits(a->low, b->low) && sameBits(a->high, b->high);
}

bool isSlot(int slot)
{
    return slot >= 0 && slot < SeriesFreshness::slotCount;
}

} // namespace

bool SeriesFreshness::Reading::sameInputs(const Reading& other) const
{
    if (previousTissues.has_value() != other.previousTissues.has_value())
        return false;
    if (previousTissues && !sameStartingState(*previousTissues, *other.previousTissues))
        return false;
    return sameFactors(given, other.given) && effortMode == other.effortMode && waterType == other.waterType &&
           sameBits(surfacePressure, other.surfacePressure) && surfaceInterval == other.surfaceInterval &&
           sameBits(previousOtu, other.previousOtu) && previousHasFigures == other.previousHasFigures;
}

SeriesFreshness::Reading SeriesFreshness::readingOf(int slot, const PlannedDive& dive, const PlannedDive* previous,
                                                    const std::optional<gfs_t>& given) const
{
    Reading reading;
    reading.given = given;
    reading.effortMode = dive.effortMode;
    reading.waterType = dive.waterType;
    reading.surfacePressure = dive.surfacePressureBar;
    reading.surfaceInterval = dive.surfaceInterval;
    if (previous != nullptr) {
        reading.previousTissues = previous->tissues;
        reading.previousOtu = previous->otuTotal;
        reading.previousHasFigures = hasFigures(slot - 1);
    }
    return reading;
}

bool SeriesFreshness::isUpToDate(int slot, const PlannedDive& dive, const PlannedDive* previous,
                                 const std::optional<gfs_t>& given) const
{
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
    return isSlot(slot) && mLastReadings[size_t(slot)] && mLastReadings[size_t(slot)]->computed;
}

void SeriesFreshness::forgetFrom(int slot)
{
    for (int later = std::max(slot, 0); later < slotCount; ++later)
        mLastReadings[size_t(later)].reset();
}
