/*
 * Turns a downloaded Pelavix dive (its header, samples and session) into a Dive. It returns an
 * empty Dive, with the reason in `refusal`, when divelimits rejects the result. The header's
 * figures are made finite first. The gas list is built from the usable gas slots, and each sample
 * becomes a line whose gas slot is mapped to its position in that list. Samples that do not move
 * forward in time are dropped before the lines are checked.
 */
#include "tessal/pelavixdiveconverter.h"

#include "divemodel/diveanalysis.h"
#include "divemodel/divelimits.h"

#include <array>
#include <cmath>

namespace {

// The header's gas slots, one bit of gasEnabled each.
constexpr int kGasSlots = 12;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

void keepFiniteFigures(DiveHeader& header)
{
    // NaN or infinite figures become 0, for example a NaN average depth.
    for (double* value : {&header.maxDepth, &header.avgDepth, &header.totalDecoTime, &header.ascentTime,
                          &header.minTemperature, &header.maxTemperature})
        *value = finiteOrZero(*value);
    for (float* value : {&header.otu, &header.iss})
        *value = float(finiteOrZero(*value));
}

// "007 - 12/05/2024 10:20": the number and the begin of the dive.
QString diveName(const DiveHeader& header)
{
    // Dive number 7 gives "007"; a number of four digits or more is kept whole.
    return QStringLiteral("%1 - %2")
        .arg(header.diveNumber, 3, 10, QLatin1Char('0'))
        .arg(header.getBeginString());
}

// The enabled gas slots that hold a breathable mixture become the dive's
// gases; `indexOfSlot` gets each slot's index in them, -1 for the others.
QList<DiveGas> gasesOf(const DiveHeader& header, std::array<qint32, kGasSlots>& indexOfSlot)
{
    QList<DiveGas> gases;
    for (int slot = 0; slot < kGasSlots; ++slot) {
        indexOfSlot[slot] = -1;
        const int o2 = header.gasPO2[slot];
        const int he = header.gasPHe[slot];
        // A disabled slot or one with 0 % oxygen is skipped and keeps index -1.
        if (!(header.gasEnabled & (1u << slot)) || o2 == 0)
            continue;
        DiveGas gas;
        // Percentages become fractions (32 gives 0.32). A mixture takeMixture refuses, shown by a
        // non-empty text, is skipped like a disabled slot.
        if (!divelimits::takeMixture(gas, o2 / 100.0, he / 100.0).isEmpty())
            continue;
        indexOfSlot[slot] = qint32(gases.size());
        gases.append(gas);
    }
    // With no usable slot the dive still gets one default gas, though every slot maps to -1.
    if (gases.isEmpty())
        gases.append(DiveGas());
    return gases;
}

DiveLine lineOf(const DiveSample& sample, const std::array<qint32, kGasSlots>& indexOfSlot)
{
    DiveLine line;
    line.timeSec = sample.time;
    // Stored units are scaled here: depth and ceiling by 100 (1850 gives 18.5), temperature by 10,
    // ppO2 by 1000.
    line.depth = sample.depth / 100.0;
    line.ambientTemp = sample.temperature / 10.0;
    line.decoCeiling = sample.ceiling / 100.0;
    // Clamped so that it fits in a qint16: 40000 gives 32767.
    line.ndl = qint16(qMin<int>(sample.ndl, 32767));
    line.ppO2 = sample.ppO2 / 1000.0;
    line.cns = sample.cns;
    // A gas index beyond the slots maps to -1, the same as an unusable slot.
    line.gasIndex = sample.gasIndex < kGasSlots ? indexOfSlot[sample.gasIndex] : -1;
    line.tankPressure = sample.tankPressure;
    line.pelavixAlerts = sample.alerts;
    line.battery = sample.battery;
    return line;
}

} // namespace

Dive PelavixDiveConverter::toDive(const PelavixDiveHeader& header, const QList<DiveSample>& samples,
                                  const QuelmSession& session, QString* refusal)
{
    Dive dive;
    static_cast<DiveHeader&>(dive) = header;
    keepFiniteFigures(dive);
    dive.computerModel = DiveHeader::kPelavixModel;
    dive.name = diveName(header);
    dive.computerName = session.computerName;
    dive.computerSerial = session.serialNumber;
    dive.firmwareVersion = session.firmwareVersionText;

    std::array<qint32, kGasSlots> indexOfSlot{};
    dive.gases = gasesOf(header, indexOfSlot);
    dive.lines.reserve(samples.size());
    for (const DiveSample& sample : samples) {
        // Keeps the lines strictly increasing in time: of samples with the same time only the
        // first stays, and a sample earlier than the last kept line is dropped.
        if (!dive.lines.isEmpty() && sample.time <= dive.lines.constLast().timeSec)
            continue;
        dive.lines.append(lineOf(sample, indexOfSlot));
    }
    // A sample on a gas the dive does not list keeps the gas before it.
    DiveAnalysis::fixNonDefinedGas(dive);
    // Counts the lines kept, not the samples given.
    dive.sampleCount = quint32(dive.lines.size());
    if (const QString error = divelimits::diveError(dive); !error.isEmpty()) {
        if (refusal)
            *refusal = error;
        // `refusal` may be null, and then the reason is lost.
        return Dive();
    }
    return dive;
}
