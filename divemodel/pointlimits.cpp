#include "divemodel/pointlimits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pointlimits {

namespace {

// A computed time this close to a whole second (relative) is that second:
// 600 + 60 x 15 / 15 may come out a hair past 660.
constexpr double kWholeSecondTolerance = 1e-9;

double nearWholeSecond(double time)
{
    const double nearest = std::round(time);
    return std::abs(time - nearest) <= kWholeSecondTolerance * std::max(1.0, std::abs(time)) ? nearest : time;
}

double wholeSecondAtOrAfter(double time)
{
    return std::ceil(nearWholeSecond(time));
}

double wholeSecondAtOrBefore(double time)
{
    return std::floor(nearWholeSecond(time));
}

// The time it takes to cover dz metres at the speed limit, when dt is too short for it.
std::optional<double> limitedDuration(double dz, double dt, SpeedLimits limits)
{
    const double v = 60.0 * dz / dt;
    if (v < 0 && v < -limits.ascent)
        return -60.0 * dz / limits.ascent;
    if (v >= 0 && v > limits.descent)
        return 60.0 * dz / limits.descent;
    return std::nullopt;
}

} // namespace

double timeWithinLimits(const QList<DiveLine>& points, int index, double time, double depth, SpeedLimits limits)
{
    double earliest = -std::numeric_limits<double>::infinity();
    double latest = std::numeric_limits<double>::infinity();
    double t = time;
    if (index > 0 && index <= points.size()) {
        const DiveLine& previous = points.at(index - 1);
        earliest = previous.timeSec;
        t = std::max(t, earliest);
        if (const auto duration = limitedDuration(depth - previous.depth, t - previous.timeSec, limits))
            t = wholeSecondAtOrAfter(previous.timeSec + *duration);
    }
    if (index >= 0 && index + 1 < points.size()) {
        const DiveLine& next = points.at(index + 1);
        latest = next.timeSec;
        t = std::min(t, latest);
        if (const auto duration = limitedDuration(next.depth - depth, next.timeSec - t, limits))
            t = wholeSecondAtOrBefore(next.timeSec - *duration);
    }
    return std::max(earliest, std::min(t, latest));
}

double halfWayTime(double from, double to)
{
    const double middle = (from + to) / 2.0;
    const double second = wholeSecondAtOrBefore(middle);
    return second >= from ? second : middle;
}

} // namespace pointlimits
