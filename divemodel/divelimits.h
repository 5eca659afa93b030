#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class DiveGas;
struct Dive;
struct DiveHeader;
struct DiveLine;

// What a dive from outside may hold. Every reader of dive files and the dive
// computer's converter refuse a dive beyond these limits, so that nothing
// absurd is stored, drawn or summed by the analyses.
namespace divelimits {

inline constexpr double kLongestTime = 2147483647.0; // s, 2^31 - 1: sample times, durations
inline constexpr double kDeepest = 11000.0;          // m, deeper than any sea
inline constexpr double kHighest = -10.0;            // m, a depth above the surface
inline constexpr double kColdest = -60.0;            // °C
inline constexpr double kHottest = 100.0;            // °C
inline constexpr double kLargestSamplePressure = 2.0e6; // mbar, beyond the deepest sea's
inline constexpr double kLargestTankPressure = 500.0;   // bar
inline constexpr double kLargestSurfacePressure = 2000.0; // mbar
inline constexpr qint64 kLatestTime = 253402300799;       // s since the epoch, 31 December 9999 UTC

// How a reader names, in the user's language, the place in its file of the
// sample at an index of the samples it read ("Waypoint 3", "Line 12").
using SamplePlace = std::function<QString(qsizetype index)>;

// "Sample 3" for the index 2: the place of a sample in a file that lists
// samples and nothing else.
QString samplePlace(qsizetype index);

// Why the values lie beyond the limits, in the user's language, naming the
// sample's place or the header field in words; empty when they are within
// them. Samples must also come in time order.
QString headerError(const DiveHeader& header);
QString samplesError(const QList<DiveLine>& lines, const SamplePlace& placeOf = samplePlace);
// The header, the dive time and the samples.
QString diveError(const Dive& dive);

// Gives the gas the mixture of the fractions a file gives, in whole
// percentages as every dive file keeps them. Empty when the gas took them;
// otherwise why they make no mixture, naming the gas by its name, else its
// id, and the gas stays as it was. Every reader of gases judges them here,
// by the gas library's rule: each fraction within 0 to 1, together at most
// divecore::kLargestMixtureSum.
QString takeMixture(DiveGas& gas, double fO2, double fHe);

} // namespace divelimits
