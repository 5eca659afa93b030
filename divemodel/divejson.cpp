// The JSON form of a dive, its header, its samples and its gases, and the
// one-way export object. The keys live in one table per type, which the
// binary dive file's CBOR encoding reads as well.
#include "common/wholenumbers.h"
#include "divemodel/divejsonfields.h"
#include "divemodel/narrowedfloat.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

using divejson::Field;
using divejson::FieldKind;

namespace {

using namespace Qt::StringLiterals;

// Used when the dive's "pSurf" key is absent or not a number, and when surfaceMillibar cannot fit
// a pressure into 16 bits; it becomes round(1.013 × 1000) = 1013 mbar.
constexpr double kSurfacePressureMissing = 1.013; // bar
// The export object takes the salt value when the dive's density is 0 and the fresh value for any
// other density.
constexpr double kSaltWaterSalinity = 1030.0;     // kg/m³
constexpr double kFreshWaterSalinity = 1000.0;

// The entries of one type's table, made from its members.
template<typename T>
struct FieldsOf
{
    // The member's declared type without const or reference, so that a reader can convert the JSON
    // value to exactly that type.
    template<auto member>
    using ValueOf = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;

    // An integer, read as a 32-bit one: a value beyond that reads as missing.
    template<auto member, int missing = 0>
    static constexpr Field<T> integer(QLatin1StringView key)
    {
        // Written as qint64 so that any integer member fits. When read, toInt(missing) is
        // converted to the member's type; samplePeriod, for example, reads as 5 when its key is
        // absent.
        return {key, [](const T& value) { return QJsonValue(qint64(value.*member)); },
                [](T& value, const QJsonValue& json) { value.*member = ValueOf<member>(json.toInt(missing)); }};
    }

    // An integer read as a 64-bit one and narrowed to its field.
    template<auto member>
    static constexpr Field<T> wideInteger(QLatin1StringView key)
    {
        // Read through toInteger(0), so an absent, non-numeric or non-whole value gives 0 before
        // the cast to the member's type.
        return {key, [](const T& value) { return QJsonValue(qint64(value.*member)); },
                [](T& value, const QJsonValue& json) { value.*member = ValueOf<member>(json.toInteger(0)); }};
    }

    // Written as a double. When read, an absent or non-numeric value gives 0.0.
    template<auto member>
    static constexpr Field<T> number(QLatin1StringView key)
    {
        return {key, [](const T& value) { return QJsonValue(double(value.*member)); },
                [](T& value, const QJsonValue& json) {
                    // Chosen at compile time. Float members take the double through
                    // narrowedToFloat; any other member type is assigned the double directly.
                    if constexpr (std::is_same_v<ValueOf<member>, float>)
                        value.*member = narrowedToFloat(json.toDouble(0.0));
                    else
                        value.*member = json.toDouble(0.0);
                }};
    }

    // An absent or non-boolean value reads as false.
    template<auto member>
    static constexpr Field<T> boolean(QLatin1StringView key)
    {
        return {key, [](const T& value) { return QJsonValue(bool(value.*member)); },
                [](T& value, const QJsonValue& json) { value.*member = json.toBool(false); }};
    }

    // An absent or non-string value reads as an empty string, so a missing key clears the member.
    template<auto member>
    static constexpr Field<T> text(QLatin1StringView key)
    {
        return {key, [](const T& value) { return QJsonValue(value.*member); },
                [](T& value, const QJsonValue& json) { value.*member = json.toString(); }};
    }

    // An array of integers: as many elements as the field holds are read
    // (missing ones 0), the rest of a longer array is not.
    template<auto member>
    static constexpr Field<T> integers(QLatin1StringView key)
    {
        // Each element of the fixed-size member is written as qint64, in order.
        return {key,
                [](const T& value) {
                    QJsonArray array;
                    for (const auto element : value.*member)
                        array.append(qint64(element));
                    return QJsonValue(array);
                },
                [](T& value, const QJsonValue& json) {
                    // A non-array value gives an empty array, and at() past its end yields an
                    // undefined value, which toInt(0) turns into 0.
                    const QJsonArray array = json.toArray();
                    auto& field = value.*member;
                    // The member's own length bounds the loop. A 4-element field read from [7, 9]
                    // becomes 7, 9, 0, 0, and a 6-element array fills only the first 4.
                    for (qsizetype i = 0; i < qsizetype(std::size(field)); ++i)
                        field[i] = std::remove_cvref_t<decltype(field[0])>(array.at(i).toInt(0));
                }};
    }

    // With no write or read, objectOf skips this entry. It keeps its place in table order only so
    // that readFields hands it to the nested callback with its kind.
    static constexpr Field<T> nested(QLatin1StringView key, FieldKind kind) { return {key, nullptr, nullptr, kind}; }
};

using H = FieldsOf<DiveHeader>;
using L = FieldsOf<DiveLine>;
using G = FieldsOf<DiveGas>;
using D = FieldsOf<Dive>;

// The header object. Its site goes out as "diveSite"; a header written
// without it, or by an older program, may carry "site" instead.
const Field<DiveHeader> kHeaderFields[] = {
    H::integer<&DiveHeader::diveNumber>("diveNumber"_L1),
    H::integer<&DiveHeader::computerModel>("computerModel"_L1),
    H::wideInteger<&DiveHeader::beginTime>("beginTime"_L1),
    H::wideInteger<&DiveHeader::endTime>("endTime"_L1),
    H::number<&DiveHeader::maxDepth>("maxDepth"_L1),
    H::number<&DiveHeader::avgDepth>("avgDepth"_L1),
    H::integer<&DiveHeader::samplePeriod, 5>("samplePeriod"_L1),
    H::wideInteger<&DiveHeader::sampleCount>("sampleCount"_L1),
    H::integer<&DiveHeader::divemode>("divemode"_L1),
    H::integer<&DiveHeader::surfacePressure>("surfacePressure"_L1),
    H::integer<&DiveHeader::density>("density"_L1),
    H::integer<&DiveHeader::gfLow>("gfLow"_L1),
    H::integer<&DiveHeader::gfHigh>("gfHigh"_L1),
    H::integer<&DiveHeader::deepestStop>("deepestStop"_L1),
    H::integer<&DiveHeader::cnsBegin>("cnsBegin"_L1),
    H::integer<&DiveHeader::cnsMax>("cnsMax"_L1),
    H::wideInteger<&DiveHeader::ndl>("ndl"_L1),
    H::number<&DiveHeader::totalDecoTime>("totalDecoTime"_L1),
    H::number<&DiveHeader::ascentTime>("ascentTime"_L1),
    H::wideInteger<&DiveHeader::desatTime>("desatTime"_L1),
    H::integers<&DiveHeader::diverN2>("diverN2"_L1),
    H::integers<&DiveHeader::diverHe>("diverHe"_L1),
    H::integer<&DiveHeader::gasEnabled>("gasEnabled"_L1),
    H::integers<&DiveHeader::gasPO2>("gasPO2"_L1),
    H::integers<&DiveHeader::gasPHe>("gasPHe"_L1),
    H::integer<&DiveHeader::activeGas>("activeGas"_L1),
    H::integer<&DiveHeader::activeGasSetPoint>("activeGasSetPoint"_L1),
    H::integer<&DiveHeader::setpointEnabled>("setpointEnabled"_L1),
    H::integers<&DiveHeader::setpoint>("setpoint"_L1),
    H::wideInteger<&DiveHeader::alertFlags>("alertFlags"_L1),
    H::integer<&DiveHeader::alertFlags16>("alertFlags16"_L1),
    H::number<&DiveHeader::minTemperature>("minTemperature"_L1),
    H::number<&DiveHeader::maxTemperature>("maxTemperature"_L1),
    H::integer<&DiveHeader::pO2Min>("pO2Min"_L1),
    H::integer<&DiveHeader::pO2Max>("pO2Max"_L1),
    H::number<&DiveHeader::otu>("otu"_L1),
    H::number<&DiveHeader::iss>("iss"_L1),
    H::text<&DiveHeader::buddy>("buddy"_L1),
    {"site"_L1, nullptr, [](DiveHeader& header, const QJsonValue& json) { header.site = json.toString(); }},
    {"diveSite"_L1, [](const DiveHeader& header) { return QJsonValue(header.site); },
     [](DiveHeader& header, const QJsonValue& json) {
         // "site" comes earlier in the table and always assigns, even an empty string. This entry
         // then overwrites it only when "diveSite" is present, so with both keys "diveSite" wins,
         // and with only "site" that value stays.
         if (!json.isUndefined())
             header.site = json.toString();
     }},
    H::text<&DiveHeader::notes>("notes"_L1),
};

// Sample keys. "gasIndex" reads as -1 when absent or not an integer, while the other integers read
// as 0.
const Field<DiveLine> kLineFields[] = {
    L::number<&DiveLine::timeSec>("timeSec"_L1),
    L::number<&DiveLine::depth>("depth"_L1),
    L::number<&DiveLine::pressure>("pressure"_L1),
    L::number<&DiveLine::speed>("speed"_L1),
    L::number<&DiveLine::ambientTemp>("ambientTemp"_L1),
    L::number<&DiveLine::decoCeiling>("decoCeiling"_L1),
    L::integer<&DiveLine::ndl>("ndl"_L1),
    L::number<&DiveLine::gradientFactor>("gradientFactor"_L1),
    L::number<&DiveLine::otu>("otu"_L1),
    L::number<&DiveLine::cns>("cns"_L1),
    L::number<&DiveLine::ppO2>("ppO2"_L1),
    L::integer<&DiveLine::gasIndex, -1>("gasIndex"_L1),
    L::integer<&DiveLine::setpointIndex>("setpointIndex"_L1),
    L::boolean<&DiveLine::ccr>("ccr"_L1),
    L::integer<&DiveLine::alertFlag>("alertFlag"_L1),
    L::integer<&DiveLine::alertFlagTransmitter>("alertFlagTransmitter"_L1),
    L::integer<&DiveLine::battery>("battery"_L1),
    L::integer<&DiveLine::tankPressure>("tankPressure"_L1),
    L::integer<&DiveLine::gfLow>("gfLow"_L1),
    L::integer<&DiveLine::gfHigh>("gfHigh"_L1),
    L::integer<&DiveLine::tag>("tag"_L1),
};

// A gas carries its mixture as whole percentages, which each reader takes
// together (DiveGas::fromJson, the binary dive file's reader).
const Field<DiveGas> kGasFields[] = {
    G::text<&DiveGas::mId>("mId"_L1),
    G::text<&DiveGas::mName>("mName"_L1),
    {"o2"_L1, [](const DiveGas& gas) { return QJsonValue(int(gas.o2Percent())); }},
    {"he"_L1, [](const DiveGas& gas) { return QJsonValue(int(gas.hePercent())); }},
    {"maxPpO2"_L1, [](const DiveGas& gas) { return QJsonValue(double(gas.pO2Max)); },
     [](DiveGas& gas, const QJsonValue& json) { gas.setPO2Max(narrowedToFloat(json.toDouble(0.0))); }},
    // The colour is a whole 32-bit word.
    {"color"_L1, [](const DiveGas& gas) { return QJsonValue(qint64(gas.color)); },
     [](DiveGas& gas, const QJsonValue& json) { gas.color = quint32(json.toInteger(0xffffff)); }},
    {"gasClass"_L1, [](const DiveGas& gas) { return QJsonValue(gas.legacyGasClass()); },
     [](DiveGas& gas, const QJsonValue& json) { gas.setLegacyGasClass(json.toInt(0)); }},
};

// Millibar of a surface pressure in bar; one the 16-bit field cannot hold
// reads as a missing one.
quint16 surfaceMillibar(double bar)
{
    // Rounded before the range check, so 1.0135 bar gives 1014 mbar. A negative value, a value
    // above 65535 (e.g. 70 bar, 70000) or NaN fails the comparisons and falls back to 1013.
    const double millibar = std::round(bar * 1000.0);
    if (millibar >= 0.0 && millibar <= double(std::numeric_limits<quint16>::max()))
        return quint16(millibar);
    // lround of 1013.0 gives exactly 1013.
    return quint16(std::lround(kSurfacePressureMissing * 1000.0));
}

// The dive object: its header, then the dive's own values, which overwrite
// what the header said of the same fields.
const Field<Dive> kDiveFields[] = {
    D::nested("header"_L1, FieldKind::Header),
    D::text<&Dive::name>("name"_L1),
    D::integer<&Dive::computerModel>("computerModel"_L1),
    D::text<&Dive::computerName>("computerName"_L1),
    D::text<&Dive::computerManufacturer>("computerManufacturer"_L1),
    D::text<&Dive::computerSerial>("computerSerial"_L1),
    D::text<&Dive::firmwareVersion>("firmwareVersion"_L1),
    D::integer<&Dive::format, int(DiveFormat::Unknown)>("format"_L1),
    D::nested("lines"_L1, FieldKind::Lines),
    D::nested("gases"_L1, FieldKind::Gases),
    D::integer<&Dive::divemode>("divemode"_L1),
    D::integer<&Dive::density>("density"_L1),
    D::integer<&Dive::samplePeriod, 5>("samplePeriod"_L1),
    {"pSurf"_L1, [](const Dive& dive) { return QJsonValue(dive.surfacePressure / 1000.0); },
     [](Dive& dive, const QJsonValue& json) {
         // An absent key defaults to 1.013 bar, so such a dive gets 1013 mbar. Writing divides the
         // stored millibar by 1000 back to bar.
         dive.surfacePressure = surfaceMillibar(json.toDouble(kSurfacePressureMissing));
     }},
    D::integer<&Dive::gfLow, 80>("gfLow"_L1),
    D::integer<&Dive::gfHigh, 80>("gfHigh"_L1),
    D::number<&Dive::otu>("otu"_L1),
    D::wideInteger<&Dive::alertsQuelm>("alertsQuelm"_L1),
    {"alertsPelavix"_L1, [](const Dive& dive) { return QJsonValue(qint64(dive.alertsPelavix)); },
     [](Dive& dive, const QJsonValue& json) { dive.alertsPelavix = quint32(json.toInteger(0)) & 0xffffffu; }},
    D::integer<&Dive::alertsAI>("alertsAI"_L1),
    D::text<&Dive::place>("place"_L1),
    D::text<&Dive::site>("site"_L1),
    D::text<&Dive::buddy>("buddy"_L1),
    D::text<&Dive::notes>("notes"_L1),
    D::number<&Dive::maxTime>("maxTime"_L1),
    D::number<&Dive::maxDepth>("maxDepth"_L1),
    D::number<&Dive::avgDepth>("averageDepth"_L1),
    D::number<&Dive::minTemperature>("minTemperature"_L1),
    D::number<&Dive::maxTemperature>("maxTemperature"_L1),
    D::number<&Dive::ascentTime>("ascentTime"_L1),
    D::number<&Dive::totalDecoTime>("totalStageDuration"_L1),
    D::integer<&Dive::diverMode>("diverMode"_L1),
    D::integer<&Dive::gasSet, 1>("gasSet"_L1),
};

// Walks the table in order and inserts only entries that have a writer. Read-only keys such as
// "site" and the nested header, lines and gases are therefore left for the caller to add.
template<typename T>
QJsonObject objectOf(std::span<const Field<T>> table, const T& value)
{
    QJsonObject object;
    for (const Field<T>& field : table) {
        if (field.write)
            object.insert(field.key, field.write(value));
    }
    return object;
}

// A missing key arrives as an undefined value, so every reader assigns its default instead of
// keeping the old value. Nested entries fall to the no-op callback of the two-argument readFields.
template<typename T>
void readObject(std::span<const Field<T>> table, T& target, const QJsonObject& object)
{
    // Looks each key up by the table index that readFields passes in.
    divejson::readFields(table, target, [&](std::size_t i) { return object.value(table[i].key); });
}

// ---- The export object ----

QDateTime localDateTime(qint64 seconds)
{
    // The seconds are taken in the machine's local time zone, so the exported date and time follow
    // that zone.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

// The span from begin to end when end is later. Otherwise the last sample's time through
// wholeSeconds, and 0 for a dive with no samples. Example: begin 1000, end 4600 gives 3600.
qint64 exportedDuration(const Dive& dive)
{
    if (dive.beginTime < dive.endTime) {
        // Subtracting as unsigned keeps the difference exact even when it exceeds the qint64
        // range. The next line caps it at the qint64 maximum.
        const quint64 span = quint64(dive.endTime) - quint64(dive.beginTime);
        return qint64(std::min<quint64>(span, quint64(std::numeric_limits<qint64>::max())));
    }
    return dive.lines.isEmpty() ? 0 : wholeSeconds(dive.lines.last().timeSec);
}

QJsonObject computerSample(const Dive& dive, const DiveLine& line)
{
    // Time and depth are always present. The other keys appear only when the sample has a value
    // for them.
    QJsonObject sample{{"time_s"_L1, line.timeSec}, {"depth_m"_L1, line.depth}};
    // A temperature of exactly 0.0 is treated as no reading and left out.
    if (line.ambientTemp != 0.0)
        sample.insert("temperature_c"_L1, line.ambientTemp);
    // A divemode of 1 to 3 counts as closed circuit here. Only then, and only with a positive
    // ppO2, is that value written under both pressure keys.
    const bool closedCircuit = dive.divemode >= 1 && dive.divemode <= 3;
    if (closedCircuit && line.ppO2 > 0.0) {
        sample.insert("partialPressureO2_bar"_L1, line.ppO2);
        sample.insert("setPoint_bar"_L1, line.ppO2);
    }
    return sample;
}

// The mean of the samples' temperatures that are not 0, else the middle of
// the dive's range; none when neither is known.
std::optional<double> meanTemperature(const Dive& dive)
{
    // Samples at 0, 20 and 22 °C give (20 + 22) / 2 = 21, since zeros are skipped. With no
    // non-zero sample, a range of 18 to 24 gives 21. With both bounds 0 there is no value.
    double sum = 0.0;
    qsizetype count = 0;
    for (const DiveLine& line : dive.lines) {
        if (line.ambientTemp != 0.0) {
            sum += line.ambientTemp;
            ++count;
        }
    }
    if (count > 0)
        return sum / double(count);
    if (dive.minTemperature != 0.0 || dive.maxTemperature != 0.0)
        return (dive.minTemperature + dive.maxTemperature) / 2.0;
    return std::nullopt;
}

QString computerModelName(const Dive& dive)
{
    // A stored computer name takes precedence over the model number.
    if (!dive.computerName.isEmpty())
        return dive.computerName;
    // Only the three model constants map to fixed labels; any other model number gives "Unknown".
    switch (dive.computerModel) {
    case DiveHeader::kQuelmModel: return u"Quelm"_s;
    case DiveHeader::kPelavixModel: return u"Pelavix"_s;
    case DiveHeader::kOtherMakerModel: return u"ThirdParty"_s;
    default: return u"Unknown"_s;
    }
}

} // namespace

namespace divejson {

// Each accessor hands out its static table as a span, for the JSON conversion here and for any
// other reader of the tables.
std::span<const Field<DiveHeader>> headerFields()
{
    return kHeaderFields;
}

std::span<const Field<DiveLine>> lineFields()
{
    return kLineFields;
}

std::span<const Field<DiveGas>> gasFields()
{
    return kGasFields;
}

std::span<const Field<Dive>> diveFields()
{
    return kDiveFields;
}

void finishLine(DiveLine& line)
{
    // isMaxDepth has no key, so it is reset after reading rather than keeping whatever the line
    // held before.
    line.isMaxDepth = false;
}

void finishDive(Dive& dive)
{
    // These members have no key in the tables. Resetting them after a read keeps a dive from
    // carrying results that belonged to its earlier contents.
    dive.decoLines.clear();
    dive.ceilTrackingLines.clear();
    dive.stopLines.clear();
    dive.ceilingPoints.clear();
    dive.yoyoMarks.clear();
    dive.invalidReason = 0;
    dive.dtrStartIndex = -1;
    dive.decoNotTerminated = false;
}

} // namespace divejson

QJsonObject DiveHeader::toJson() const
{
    return objectOf(divejson::headerFields(), *this);
}

void DiveHeader::fromJson(const QJsonObject& object)
{
    // Each reader assigns even when its key is absent (only "diveSite" does not), so an object
    // missing keys resets those fields to their defaults.
    readObject(divejson::headerFields(), *this, object);
}

QJsonObject DiveLine::toJson() const
{
    return objectOf(divejson::lineFields(), *this);
}

void DiveLine::fromJson(const QJsonObject& object)
{
    // The keys come first, then finishLine, so the reset flag cannot be overwritten by the read.
    readObject(divejson::lineFields(), *this, object);
    divejson::finishLine(*this);
}

QJsonObject DiveGas::toJson() const
{
    return objectOf(divejson::gasFields(), *this);
}

void DiveGas::fromJson(const QJsonObject& object)
{
    // Reads id, name, maxPpO2, colour and class. "o2" and "he" have no reader in the table and are
    // taken just below.
    readObject(divejson::gasFields(), *this, object);
    // The setters keep their bounds, oxygen before helium.
    setFractionO2(object.value("o2"_L1).toInt(21) / 100.0);
    // The percentages go through toInt, so an absent or non-whole value such as 32.5 falls back to
    // the default: 21 for oxygen, 0 for helium. 32 becomes 0.32.
    setFractionHe(object.value("he"_L1).toInt(0) / 100.0);
}

QJsonObject Dive::toJson() const
{
    // objectOf leaves out the nested entries, so the header, samples and gases are added here
    // under their table keys.
    QJsonObject object = objectOf(divejson::diveFields(), *this);
    // The qualified call runs the base header's conversion on this object rather than recursing
    // into Dive::toJson.
    object.insert("header"_L1, DiveHeader::toJson());
    QJsonArray samples;
    for (const DiveLine& line : lines)
        samples.append(line.toJson());
    object.insert("lines"_L1, samples);
    QJsonArray mixtures;
    for (const DiveGas& gas : gases)
        mixtures.append(gas.toJson());
    object.insert("gases"_L1, mixtures);
    return object;
}

void Dive::fromJson(const QJsonObject& object)
{
    const std::span<const Field<Dive>> table = divejson::diveFields();
    // Table order matters: the header entry comes first, so the dive's own keys that follow
    // overwrite the header fields of the same name.
    divejson::readFields(
        table, *this, [&](std::size_t i) { return object.value(table[i].key); },
        [&](FieldKind kind, std::size_t i) {
            const QJsonValue value = object.value(table[i].key);
            switch (kind) {
            case FieldKind::Header:
                // An absent or non-object "header" becomes an empty object, which resets every
                // header field to its default before the dive's keys are read.
                DiveHeader::fromJson(value.toObject());
                break;
            case FieldKind::Lines:
                // The list is cleared first, so an absent key leaves no samples rather than the
                // old ones. Each element is default-constructed and then read, and a non-object
                // element yields a line of defaults.
                lines.clear();
                for (const QJsonValue sample : value.toArray())
                    lines.emplaceBack().fromJson(sample.toObject());
                break;
            case FieldKind::Gases:
                gases.clear();
                // Replaces the gases the same way as the samples, each one taking its mixture
                // through DiveGas::fromJson.
                for (const QJsonValue mixture : value.toArray())
                    gases.emplaceBack().fromJson(mixture.toObject());
                break;
            case FieldKind::Value:
                // readFields never passes this kind to the nested callback; the case only
                // completes the switch.
                break;
            }
        });
    // Runs after the header, the values and the nested lists have all been read.
    divejson::finishDive(*this);
}

QJsonObject Dive::toSubsurfaceJson() const
{
    // The begin time becomes the local date and time strings below.
    const QDateTime begin = localDateTime(beginTime);
    // Depth goes out twice: in millimetres under "maxdepth" (30.5 m gives 30500) and in metres
    // under "maxDepth_m". Surface pressure goes from millibar to bar (1013 gives 1.013).
    QJsonObject object{
        {"date"_L1, begin.toString(u"yyyy-MM-dd"_s)},
        {"time"_L1, begin.toString(u"HH:mm:ss"_s)},
        {"duration"_L1, exportedDuration(*this)},
        {"maxdepth"_L1, maxDepth * 1000.0},
        {"maxDepth_m"_L1, maxDepth},
        {"atmosphericPressure_bar"_L1, surfacePressure / 1000.0},
        {"salinity"_L1, density == 0 ? kSaltWaterSalinity : kFreshWaterSalinity},
    };
    QJsonArray samples;
    QJsonArray computerSamples;
    for (const DiveLine& line : lines) {
        // Each sample becomes a four-element array of time, depth in millimetres and two fixed
        // zeros, alongside the keyed object in "samplesDC".
        samples.append(QJsonArray{line.timeSec, line.depth * 1000.0, 0, 0});
        computerSamples.append(computerSample(*this, line));
    }
    object.insert("samples"_L1, samples);
    object.insert("samplesDC"_L1, computerSamples);
    // The mean temperature is written only when meanTemperature finds one.
    if (const std::optional<double> mean = meanTemperature(*this))
        object.insert("meanTemperature"_L1, *mean);
    // A single computer entry is written, named by computerModelName.
    object.insert("divecomputers"_L1, QJsonArray{QJsonObject{{"model"_L1, computerModelName(*this)}}});
    if (!notes.isEmpty())
        object.insert("notes"_L1, notes);
    // The location is the place when there is one, otherwise the site. It is omitted when both are
    // empty.
    if (!place.isEmpty() || !site.isEmpty())
        object.insert("location"_L1, place.isEmpty() ? site : place);
    return object;
}
