#pragma once

#include "deco/gas.h"
#include "planner/runinputs.h"

#include <array>
#include <optional>

// Which dives of a plan are up to date: computed from what they would be
// computed from now. A computation of a dive reads its points and settings,
// the gradient factors asked for, and the state the dive before it ends with
// (its tissues and its oxygen total, or none when it has no figures). A dive
// is out of date once any of these differs from what its last computation
// read; a later dive follows once the earlier one is computed again and
// ends otherwise.
//
// The points are not compared: they change only while their dive is current
// and the plan computes its current dive after each change, or when the plan
// itself puts other points in a slot, which then forgets its last reading.
class SeriesFreshness
{
public:
    static constexpr int slotCount = 3;

    // Whether the dive of `slot`, after `previous` (null for the first dive)
    // and with the factors `given` (none for the default ones), would read
    // what its last computation read.
    bool isUpToDate(int slot, const PlannedDive& dive, const PlannedDive* previous,
                    const std::optional<gfs_t>& given) const;
    // The dive of `slot` was computed so; `computed` is false when it could
    // not be, and then it has no figures.
    void recordComputation(int slot, const PlannedDive& dive, const PlannedDive* previous,
                           const std::optional<gfs_t>& given, bool computed);
    // Whether the last computation of the dive of `slot` gave it figures.
    bool hasFigures(int slot) const;
    // The slots from `slot` on hold other dives or other points: out of date
    // until computed again.
    void forgetFrom(int slot);

private:
    // What a computation of a dive read, its points aside.
    struct Reading
    {
        RunInputs inputs;
        // A dive without figures ends in no state a later dive can start from.
        bool previousHasFigures = false;
        bool computed = false;

        bool sameInputs(const Reading& other) const;
    };

    Reading readingOf(int slot, const PlannedDive& dive, const PlannedDive* previous,
                      const std::optional<gfs_t>& given) const;

    std::array<std::optional<Reading>, slotCount> mLastReadings;
};
