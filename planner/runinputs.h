#pragma once

#include "common/samebits.h"
#include "deco/diver.h"
#include "deco/gas.h"
#include "planner/planneddive.h"

#include <QtGlobal>

#include <cstring>
#include <optional>

// What a computation of a dive reads apart from its points: the factors
// asked for, the dive's settings and the state the dive before it ended with.
struct RunInputs
{
    std::optional<gfs_t> given; // none for the default factors
    quint8 effortMode = 0;
    quint8 waterType = 0;
    float surfacePressure = 0.0f; // bar, as the dive stores it
    qint32 surfaceInterval = 0;
    std::optional<diver_t> previousTissues; // none for the first dive
    float previousOtu = 0.0f;

    // Of `dive` after `previous` (null for the first dive) with the factors
    // `given` (none for the default ones).
    static RunInputs of(const PlannedDive& dive, const PlannedDive* previous, const std::optional<gfs_t>& given)
    {
        RunInputs inputs;
        inputs.given = given;
        inputs.effortMode = dive.effortMode;
        inputs.waterType = dive.waterType;
        inputs.surfacePressure = dive.surfacePressureBar;
        inputs.surfaceInterval = dive.surfaceInterval;
        if (previous != nullptr) {
            inputs.previousTissues = previous->tissues;
            inputs.previousOtu = previous->otuTotal;
        }
        return inputs;
    }

    // Tissue states bit for bit, as the engine reads them: -0 and 0 differ.
    static bool sameTissues(const diver_t& a, const diver_t& b)
    {
        return std::memcmp(a.N2, b.N2, sizeof a.N2) == 0 && std::memcmp(a.He, b.He, sizeof a.He) == 0 &&
               sameBits(a.CNS, b.CNS) && a.helium == b.helium && a.reduction == b.reduction &&
               sameBits(a.reduction_factor, b.reduction_factor);
    }

    // Gradient factors bit for bit, their name with them.
    static bool sameFactors(const gfs_t& a, const gfs_t& b)
    {
        return sameBits(a.low, b.low) && sameBits(a.high, b.high) && std::memcmp(a.name, b.name, sizeof a.name) == 0;
    }

    // Bit for bit, as the computation sees them.
    bool sameAs(const RunInputs& other) const
    {
        return sameOptional(given, other.given, sameFactors) && effortMode == other.effortMode &&
               waterType == other.waterType && sameBits(surfacePressure, other.surfacePressure) &&
               surfaceInterval == other.surfaceInterval &&
               sameOptional(previousTissues, other.previousTissues, sameTissues) &&
               sameBits(previousOtu, other.previousOtu);
    }

private:
    template <typename T, typename Same>
    static bool sameOptional(const std::optional<T>& a, const std::optional<T>& b, Same sameValue)
    {
        return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
    }
};
