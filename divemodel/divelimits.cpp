/*
 * Checks the values of a dive read from outside against fixed bounds and words the first violation
 * in the user's language. Each check lists named Bounded values in a set order, and firstBeyond
 * returns the first that fails, so a call reports at most one problem. diveError chains the
 * header, the dive time and the samples, stopping at the first message. takeMixture validates a
 * gas's fractions first and changes the gas only when they pass. Names are marked with
 * QT_TRANSLATE_NOOP under the "DiveLimits" context and are translated only when a message is
 * built.
 */
#include "divemodel/divelimits.h"

#include "divemodel/dive.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace divelimits {

namespace {

// One value with its name in words and the bounds it must lie within.
struct Bounded
{
    const char* name;
    double value;
    double lowest;
    double highest;

    // Both bounds are inclusive: a depth of exactly kDeepest passes.
    bool within() const { return value >= lowest && value <= highest; } // false for not-a-number
};

QString translated(const char* text)
{
    // Uses the same "DiveLimits" context as the QT_TRANSLATE_NOOP marks, so the marked names find
    // their translations.
    return QCoreApplication::translate("DiveLimits", text);
}

// Whole numbers (times in seconds, counts) in full, others to eight digits.
QString number(double value)
{
    // The 1e15 guard keeps the qint64 conversion in range. 3600.0 gives "3600" and 12.3456789
    // gives "12.345679". NaN fails the equality and goes through 'g'.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 8);
}

// The first value beyond its bounds, if any.
std::optional<Bounded> firstBeyond(std::initializer_list<Bounded> values)
{
    for (const Bounded& value : values) {
        if (!value.within())
            return value;
    }
    return std::nullopt;
}

// The sum to eight digits as other numbers, or to as many more as it takes
// to see that it lies beyond the largest sum: 1.00100001, not 1.001.
QString sumBeyondTheWhole(double sum)
{
    // Tries 8 to 16 significant digits and stops at the first text that still parses above the
    // limit. 17 digits are enough to write any double exactly, so the fallback always shows the
    // true value.
    for (int digits = 8; digits < 17; ++digits) {
        const QString text = QString::number(sum, 'g', digits);
        if (text.toDouble() > divecore::kLargestMixtureSum)
            return text;
    }
    return QString::number(sum, 'g', 17);
}

// The fraction as a whole percentage, half away from zero.
int wholePercent(double fraction)
{
    // 0.125 gives 12.5, which rounds to 13.
    return int(std::round(fraction * 100.0));
}

QString sampleError(const QString& place, const DiveLine& line)
{
    // The list order decides which value is named when several fail. Depth may go up to kHighest
    // above the surface, and the deco ceiling may lie either side of it.
    const std::optional<Bounded> beyond = firstBeyond({
        {QT_TRANSLATE_NOOP("DiveLimits", "the time"), line.timeSec, 0.0, kLongestTime},
        {QT_TRANSLATE_NOOP("DiveLimits", "the depth"), line.depth, kHighest, kDeepest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the deco ceiling"), line.decoCeiling, -kDeepest, kDeepest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the temperature"), line.ambientTemp, kColdest, kHottest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the pressure"), line.pressure, 0.0, kLargestSamplePressure},
        {QT_TRANSLATE_NOOP("DiveLimits", "the tank pressure"), double(line.tankPressure), 0.0, kLargestTankPressure},
    });
    if (!beyond)
        return QString();
    return QCoreApplication::translate("DiveLimits", "%1: %2 %3 is out of range.")
        .arg(place, translated(beyond->name), number(beyond->value));
}

} // namespace

QString samplePlace(qsizetype index)
{
    // Counts from 1, so the sample at index 0 is "Sample 1".
    return QCoreApplication::translate("DiveLimits", "Sample %1").arg(index + 1);
}

QString headerError(const DiveHeader& header)
{
    // Times and the millibar surface pressure are compared as doubles against the same kind of
    // bounds.
    const std::optional<Bounded> beyond = firstBeyond({
        {QT_TRANSLATE_NOOP("DiveLimits", "the begin time"), double(header.beginTime), 0.0, double(kLatestTime)},
        {QT_TRANSLATE_NOOP("DiveLimits", "the end time"), double(header.endTime), 0.0, double(kLatestTime)},
        {QT_TRANSLATE_NOOP("DiveLimits", "the maximum depth"), header.maxDepth, kHighest, kDeepest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the average depth"), header.avgDepth, kHighest, kDeepest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the minimum temperature"), header.minTemperature, kColdest, kHottest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the maximum temperature"), header.maxTemperature, kColdest, kHottest},
        {QT_TRANSLATE_NOOP("DiveLimits", "the surface pressure"), double(header.surfacePressure), 0.0,
         kLargestSurfacePressure},
        {QT_TRANSLATE_NOOP("DiveLimits", "the total stage duration"), header.totalDecoTime, 0.0, kLongestTime},
        {QT_TRANSLATE_NOOP("DiveLimits", "the ascent time"), header.ascentTime, 0.0, kLongestTime},
    });
    if (!beyond)
        return QString();
    return QCoreApplication::translate("DiveLimits", "The dive's header: %1 %2 is out of range.")
        .arg(translated(beyond->name), number(beyond->value));
}

QString samplesError(const QList<DiveLine>& lines, const SamplePlace& placeOf)
{
    // Each sample's own bounds are checked before its order against the previous one. Equal times
    // pass, and only a strictly earlier time fails.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const DiveLine& line = lines.at(i);
        const QString error = sampleError(placeOf(i), line);
        if (!error.isEmpty())
            return error;
        if (i > 0 && line.timeSec < lines.at(i - 1).timeSec)
            return QCoreApplication::translate("DiveLimits", "%1 goes back in time: %2 s after %3 s.")
                .arg(placeOf(i), number(line.timeSec), number(lines.at(i - 1).timeSec));
    }
    return QString();
}

QString diveError(const Dive& dive)
{
    QString error = headerError(dive);
    // maxTime is a dive value outside the header check. The negated form also fails for NaN.
    if (error.isEmpty() && !(dive.maxTime >= 0.0 && dive.maxTime <= kLongestTime))
        error = QCoreApplication::translate("DiveLimits", "The dive's header: %1 %2 is out of range.")
                    .arg(translated(QT_TRANSLATE_NOOP("DiveLimits", "the dive time")), number(dive.maxTime));
    // The samples are named by the default samplePlace.
    return error.isEmpty() ? samplesError(dive.lines) : error;
}

QString takeMixture(DiveGas& gas, double fO2, double fHe)
{
    // Names the gas in messages by its name, or by its id when it has none.
    const QString name = gas.mName.isEmpty() ? gas.mId : gas.mName;
    const std::optional<Bounded> beyond = firstBeyond({{QT_TRANSLATE_NOOP("DiveLimits", "the oxygen fraction"), fO2, 0.0, 1.0},
                                         {QT_TRANSLATE_NOOP("DiveLimits", "the helium fraction"), fHe, 0.0, 1.0}});
    if (beyond)
        return QCoreApplication::translate("DiveLimits", "Gas \"%1\": %2 %3 is out of range.")
            .arg(name, translated(beyond->name), number(beyond->value));
    // The sum is checked on the raw fractions, before any rounding.
    if (!(fO2 + fHe <= divecore::kLargestMixtureSum))
        return QCoreApplication::translate("DiveLimits", "Gas \"%1\": oxygen and helium add up to %2, more than the whole.")
            .arg(name, sumBeyondTheWhole(fO2 + fHe));
    // Each fraction rounded alone may push a whole mixture (0.505 and 0.495)
    // past 100 %: the helium gives way. The helium goes first, so that the
    // oxygen is never judged against the helium the gas had before.
    const int o2 = wholePercent(fO2);
    // With oxygen at 33 %, helium that rounds to 68 % is clamped to 67 %, so the two never exceed
    // 100 %.
    const int he = std::clamp(wholePercent(fHe), 0, std::max(100 - o2, 0));
    gas.setFractionHe(0.0);
    gas.setFractionO2(o2 / 100.0);
    gas.setFractionHe(he / 100.0);
    return QString();
}

} // namespace divelimits
