/*
 * Moves a dive through a QDataStream as one binary field list: a head word whose low 24 bits carry
 * the layout version, the dive's identity, a counted list of gases, the dive settings and a
 * counted list of samples, in that order. write streams the parts one after another, with writeGas
 * and writeLine for each element. Reading goes through FieldListReader, which fills a copy of the
 * caller's dive and stops at the first short stream, non-finite number, negative count or refused
 * mixture, keeping the reason. The caller's dive takes the copy only after the whole list is read
 * and the limits accept it. The path-based read and write always return false.
 */
#include "divemodel/planificator.h"

#include "divemodel/dive.h"
#include "divemodel/divelimits.h"
#include "divemodel/narrowedfloat.h"

#include <QCoreApplication>
#include <QDataStream>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Its low 24 bits equal kLatestVersion, so a stream written here passes the reader's version
// check.
constexpr quint32 kHeadWord = 0xff000002;
// The low 24 bits of the head word: the layout's version; the top byte is
// not looked at.
constexpr quint32 kVersionMask = 0x00ffffff;
// A masked version above this is refused; every version up to it is read with the one layout
// below.
constexpr quint32 kLatestVersion = 2;

bool allFinite(std::initializer_list<double> values)
{
    for (const double value : values) {
        // std::isfinite rejects NaN and both infinities; an empty list passes.
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

void writeGas(QDataStream& stream, const DiveGas& gas)
{
    // Order and widths must match readGas: the percentages go out as single bytes and pO2Max as a
    // double.
    stream << gas.mId << gas.mName << qint8(gas.o2Percent()) << qint8(gas.hePercent()) << double(gas.pO2Max);
}

void writeLine(QDataStream& stream, const DiveLine& line)
{
    // Field order and widths must match readLine one for one; changing either side alone shifts
    // every later field of the stream.
    stream << line.timeSec << line.depth << line.pressure << line.ambientTemp << line.decoCeiling << line.speed
           << line.otu << line.cns << line.ppO2 << line.gradientFactor << qint16(line.ndl) << qint32(line.gasIndex)
           << qint8(line.alertFlag) << qint8(line.alertFlagTransmitter) << qint8(line.setpointIndex)
           << qint8(line.ccr ? 1 : 0) << qint16(line.battery) << qint16(line.tankPressure) << qint8(line.gfLow)
           << qint8(line.gfHigh);
}

// Reads the field list into a dive of its own; the caller's dive takes it
// only once the whole list has been read.
class FieldListReader
{
public:
    // The copy starts as the caller's dive, so anything the stream does not carry keeps the
    // caller's value.
    FieldListReader(QDataStream& stream, const Dive& dive)
        : mStream(stream)
        , mDive(dive)
    {
    }

    bool read()
    {
        quint32 head = 0;
        mStream >> head;
        if (!streamOk())
            return false;
        // Example: a head word masking to 2 is read, while one masking to 3 is refused with 3 in
        // the reason.
        if ((head & kVersionMask) > kLatestVersion) {
            const char* text = QT_TRANSLATE_NOOP(
                "Planificator", "The stream holds a field list of layout %1, which this program does not read.");
            return refuse(QCoreApplication::translate("Planificator", text).arg(head & kVersionMask));
        }
        // The && chain reads the parts in written order and stops at the first failure, whose
        // reason is already in mError.
        return readIdentity() && readList(mDive.gases, [this](DiveGas& gas) { return readGas(gas); }) && readSettings()
            && readList(mDive.lines, [this](DiveLine& line) { return readLine(line); });
    }

    Dive& dive() { return mDive; }
    const QString& error() const { return mError; }

private:
    bool refuse(const QString& reason)
    {
        mError = reason;
        return false;
    }

    bool streamOk()
    {
        // A read past the end leaves the status non-Ok for every later read, so one check after a
        // group of reads catches a cut anywhere in it.
        return mStream.status() == QDataStream::Ok
            || refuse(QCoreApplication::translate("Planificator", "The stream is cut short."));
    }

    bool finite(std::initializer_list<double> values) { return allFinite(values) || refuseNotFinite(); }

    bool refuseNotFinite()
    {
        return refuse(QCoreApplication::translate("Planificator", "The stream holds a number that is not finite."));
    }

    // Replaces the list with the count that the stream gives of elements,
    // each read by `readElement`. The list is never sized from the count:
    // the stream must hold every element.
    template<typename T, typename ReadElement>
    bool readList(QList<T>& list, ReadElement readElement)
    {
        qint32 count = 0;
        mStream >> count;
        if (!streamOk())
            return false;
        if (count < 0)
            return refuse(
                QCoreApplication::translate("Planificator", "The stream holds a negative count (%1).").arg(count));
        // The copy's inherited elements are replaced, not extended.
        list.clear();
        for (qint32 i = 0; i < count; ++i) {
            // With no reserve, a huge count on a short stream fails at the first missing element
            // instead of allocating for the count.
            T element;
            if (!readElement(element))
                return false;
            list.append(element);
        }
        return true;
    }

    bool readIdentity()
    {
        // Temporaries of the written widths, then stored into the dive's own fields.
        qint64 beginTime = 0;
        qint32 format = 0;
        mStream >> mDive.name >> mDive.computerName >> mDive.computerManufacturer >> mDive.computerSerial >> beginTime
            >> format >> mDive.maxTime >> mDive.maxDepth >> mDive.avgDepth >> mDive.maxTemperature;
        mDive.beginTime = beginTime;
        mDive.format = format;
        return streamOk() && finite({mDive.maxTime, mDive.maxDepth, mDive.avgDepth, mDive.maxTemperature});
    }

    // A new gas (air) takes the maximum oxygen pressure first, then the
    // fractions, within the setters' bounds.
    bool readGas(DiveGas& gas)
    {
        quint8 o2Percent = 0;
        quint8 hePercent = 0;
        double pO2Max = 0.0;
        mStream >> gas.mId >> gas.mName >> o2Percent >> hePercent >> pO2Max;
        if (!streamOk() || !finite({pO2Max}))
            return false;
        gas.setPO2Max(narrowedToFloat(pO2Max));
        // Example: 32 and 0 give fractions 0.32 and 0.0; a non-empty reason refuses the whole
        // stream.
        const QString mixture = divelimits::takeMixture(gas, o2Percent / 100.0, hePercent / 100.0);
        return mixture.isEmpty() || refuse(mixture);
    }

    bool readSettings()
    {
        qint32 divemode = 0;
        quint32 alertsQuelm = 0;
        mStream >> divemode >> mDive.samplePeriod >> alertsQuelm >> mDive.gfLow >> mDive.gfHigh;
        // Only the low byte is kept: 0x105 becomes 5.
        mDive.divemode = quint8(divemode & 0xff);
        mDive.alertsQuelm = alertsQuelm;
        return streamOk();
    }

    bool readLine(DiveLine& line)
    {
        qint16 ndl = 0;
        qint32 gasIndex = 0;
        quint8 ccr = 0;
        mStream >> line.timeSec >> line.depth >> line.pressure >> line.ambientTemp >> line.decoCeiling >> line.speed
            >> line.otu >> line.cns >> line.ppO2 >> line.gradientFactor >> ndl >> gasIndex >> line.alertFlag
            >> line.alertFlagTransmitter >> line.setpointIndex >> ccr >> line.battery >> line.tankPressure >> line.gfLow
            >> line.gfHigh;
        line.ndl = ndl;
        line.gasIndex = gasIndex;
        // Any non-zero byte reads as closed circuit.
        line.ccr = ccr != 0;
        return streamOk() && (line.hasFiniteValues() || refuseNotFinite());
    }

    QDataStream& mStream;
    Dive mDive;
    QString mError;
};

} // namespace

bool Planificator::read(const QString&, Dive&)
{
    return false;
}

bool Planificator::write(const QString&, Dive&)
{
    return false;
}

bool Planificator::read(QDataStream& stream, Dive& dive)
{
    // Cleared first, so a successful read leaves no earlier reason behind.
    setErrorString(QString());
    FieldListReader reader(stream, dive);
    if (!reader.read()) {
        setErrorString(reader.error());
        return false;
    }
    // The limits see the finished copy; on refusal withinLimits sets the reason and the caller's
    // dive stays untouched.
    if (!withinLimits(divelimits::diveError(reader.dive())))
        return false;
    dive = std::move(reader.dive());
    return true;
}

bool Planificator::write(QDataStream& stream, Dive& dive)
{
    stream << kHeadWord << dive.name << dive.computerName << dive.computerManufacturer << dive.computerSerial
           << qint64(dive.beginTime) << qint32(dive.format) << dive.maxTime << dive.maxDepth << dive.avgDepth
           << dive.maxTemperature << qint32(dive.gases.size());
    for (const DiveGas& gas : std::as_const(dive.gases))
        writeGas(stream, gas);
    stream << qint32(dive.divemode) << qint8(dive.samplePeriod) << qint32(dive.alertsQuelm) << qint8(dive.gfLow)
           << qint8(dive.gfHigh) << qint32(dive.lines.size());
    for (const DiveLine& line : std::as_const(dive.lines))
        writeLine(stream, line);
    // Only the stream status is reported; fields already written before a failure stay in the
    // stream.
    return stream.status() == QDataStream::Ok;
}
