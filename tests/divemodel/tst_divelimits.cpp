// Every reader of outside dive data refuses values no dive can hold: samples
// going back in time, depths, temperatures and pressures beyond any dive,
// header figures likewise and gases that are no mixture. The refusal names
// the place in the file the way the reader counts it (a waypoint, a line, a
// sample) and the field in words, and leaves the dive as it was.

#include "divebinbytes.h"
#include "diveprofiles.h"
#include "jsondives.h"
#include "legacyrecord.h"
#include "testenvironment.h"
#include "uddfdocuments.h"

#include "divemodel/binaryfile.h"
#include "divemodel/csvfile.h"
#include "divemodel/dive.h"
#include "divemodel/divelinesio.h"
#include "divemodel/planificator.h"
#include "divemodel/uddffile.h"

#include <QBuffer>
#include <QCborMap>
#include <QCborValue>
#include <QDataStream>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace {

using testkit::at;
using testkit::samples;
using testkit::uddfDocument;

// A dive a refused read must leave as it was.
Dive untouchable()
{
    // Each call builds a new dive, so formOf(untouchable()) always gives the reference form to
    // compare against.
    Dive dive;
    dive.name = QStringLiteral("kept");
    dive.maxDepth = 12.0;
    dive.lines = {testkit::diveLine(0, 0), testkit::diveLine(10, 12)};
    return dive;
}

QByteArray formOf(const Dive& dive)
{
    // Compact JSON bytes give a single form for the whole dive, so one comparison covers every
    // field the JSON holds.
    return QJsonDocument(dive.toJson()).toJson(QJsonDocument::Compact);
}

// Puts the value into one field of the valid dive: a sample's when `sample`
// is 0 or more, else the header's.
Dive damaged(const QString& field, int sample, double value)
{
    Dive dive = testkit::everyFieldDive();
    // A sample index of -1 selects the header fields. Any other field name stops the run through
    // qFatal.
    if (sample >= 0) {
        DiveLine& line = dive.lines[sample];
        // The tank pressure is cast to quint16. 65535.0 becomes 65535, the largest value the type
        // holds, and the rows expect it to be refused as out of range.
        if (field == "timeSec")
            line.timeSec = value;
        else if (field == "depth")
            line.depth = value;
        else if (field == "ambientTemp")
            line.ambientTemp = value;
        else if (field == "tankPressure")
            line.tankPressure = quint16(value);
        else
            qFatal("no such sample field");
        return dive;
    }
    // beginTime takes the value cast to qint64, and oxygen sets the first gas's fO2 as a float.
    if (field == "maxDepth")
        dive.maxDepth = value;
    else if (field == "maxTemperature")
        dive.maxTemperature = value;
    else if (field == "beginTime")
        dive.beginTime = qint64(value);
    else if (field == "oxygen")
        dive.gases[0].fO2 = float(value);
    else
        qFatal("no such header field");
    return dive;
}

// The damaged values both binary layouts carry, with the reason they are
// refused.
void addStreamRows()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("sample");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("reason");
    // Sample index 3 is reported as "Sample 4", so places are counted from 1. The 20.5 s in the
    // message is everyFieldDive's time at index 2.
    QTest::newRow("back in time") << "timeSec" << 3 << 5.0 << "Sample 4 goes back in time: 5 s after 20.5 s.";
    QTest::newRow("depth far above the surface")
        << "depth" << 2 << -10000.0 << "Sample 3: the depth -10000 is out of range.";
    QTest::newRow("burning water") << "ambientTemp" << 1 << 999726.0
                                   << "Sample 2: the temperature 999726 is out of range.";
    QTest::newRow("largest float temperature")
        << "ambientTemp" << 1 << 3.4e38 << "Sample 2: the temperature 3.4e+38 is out of range.";
    QTest::newRow("tank pressure") << "tankPressure" << 0 << 65535.0
                                   << "Sample 1: the tank pressure 65535 is out of range.";
    // For header rows the sample index is -1, and the message names the header instead of a
    // sample.
    QTest::newRow("header depth") << "maxDepth" << -1 << 1e300
                                  << "The dive's header: the maximum depth 1e+300 is out of range.";
}

// A damaged dive of the row, written in the layout of Format, is refused on
// reading with the row's reason and leaves the dive read into as it was.
template <class Format>
void refusesWhatItWrote()
{
    QFETCH(QString, field);
    QFETCH(int, sample);
    QFETCH(double, value);
    QFETCH(QString, reason);
    Dive written = damaged(field, sample, value);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Writing accepts the damaged dive, so only the reading side refuses it.
    QVERIFY(Format().write(out, written));

    Dive dive = untouchable();
    QDataStream in(bytes);
    Format reader;
    // The same stream is read into a dive holding untouchable's values, which must survive the
    // refusal.
    QVERIFY(!reader.read(in, dive));
    QCOMPARE(reader.errorString(), reason);
    QCOMPARE(formOf(dive), formOf(untouchable()));
}

// A number of a file as its text gives it: whole numbers as integers.
QCborValue cborNumber(const QByteArray& text)
{
    const double value = text.toDouble();
    // Whole values become integers, as the JSON conversion writes them; others stay doubles. For
    // example, "20" gives the integer 20 and "50.5" gives 50.5.
    return value == std::trunc(value) ? QCborValue(qint64(value)) : QCborValue(value);
}

// A dive of two samples and one gas, "Fond" (id "OC1").
Dive oneGasDive()
{
    Dive dive;
    dive.lines = {testkit::diveLine(0, 0), testkit::diveLine(60, 10)};
    // Only the first gas's o2 and he change in each reader's form; the two samples stay as they
    // are.
    dive.gases = {testkit::jsonGas(QStringLiteral("OC1"), QStringLiteral("Fond"), 32, 0, 1.4f, 0xffffff, 0)};
    return dive;
}

// Reads the dive of one gas whose oxygen and helium are `o2` and `he` as
// the reader's form writes them: fractions in a UDDF file, whole
// percentages in a ".divebin" file and in the field list's bytes.
bool readGas(const QString& reader, const QByteArray& o2, const QByteArray& he, const QString& folder, Dive& dive,
             QString& error)
{
    if (reader == "uddf") {
        // The UDDF document carries the fractions as text, exactly as the row gives them.
        const QString path = testkit::writeTestFile(
            folder + "/gas.uddf", uddfDocument(samples({at(0, "0"), at(60, "10")}),
                                               "<mix id=\"OC1\"><name>Fond</name><o2>" + o2 + "</o2><he>" + he + "</he></mix>"));
        UddfFile file;
        const bool read = file.read(path, dive);
        error = file.errorString();
        return read;
    }
    if (reader == "divebin") {
        // For a .divebin file, o2 and he replace the first gas's values in the CBOR form as whole
        // percentages. The reader divides them by 100, so 500 is reported as an oxygen fraction of
        // 5.
        const QByteArray bytes = testkit::divebinFile(testkit::changedPayload(oneGasDive(), [&](QCborMap& form) {
            testkit::setInFirst(form, QStringLiteral("gases"), QStringLiteral("o2"), cborNumber(o2));
            testkit::setInFirst(form, QStringLiteral("gases"), QStringLiteral("he"), cborNumber(he));
        }));
        QDataStream stream(bytes);
        BinaryFile file;
        const bool read = file.read(stream, dive);
        error = file.errorString();
        return read;
    }
    // The field list keeps each percentage in a byte.
    Dive written = oneGasDive();
    // toInt turns each text into a whole percentage; "244" gives a fraction of 2.44. The
    // field-list rows only use whole-number text, because toInt returns 0 for text such as "50.5".
    written.gases[0].fO2 = float(o2.toInt() / 100.0);
    written.gases[0].fHe = float(he.toInt() / 100.0);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A refused write leaves nothing to read, so the run stops through qFatal.
    if (!Planificator().write(out, written))
        qFatal("cannot write the field list");
    QDataStream in(bytes);
    Planificator file;
    const bool read = file.read(in, dive);
    error = file.errorString();
    return read;
}

} // namespace

class DiveLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void divebinRefuses_data() { addStreamRows(); }
    // The same rows test both binary layouts through the shared template.
    void divebinRefuses() { refusesWhatItWrote<BinaryFile>(); }

    void fieldListRefuses_data()
    {
        addStreamRows();
        // This row is only in the field-list rows. damaged sets the first gas's fO2 to 2.0.
        QTest::newRow("oxygen beyond the whole")
            << "oxygen" << -1 << 2.0 << "Gas \"Fond\": the oxygen fraction 2 is out of range.";
    }
    void fieldListRefuses() { refusesWhatItWrote<Planificator>(); }

    void uddfRefuses_data()
    {
        QTest::addColumn<QByteArray>("mixes");
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<QString>("reason");
        // This mix is valid, so in these rows only the samples or the header carry the fault.
        const QByteArray mix = "<mix id=\"OC1\"><o2>0.32</o2><he>0</he></mix>";
        QTest::newRow("back in time") << mix << samples({at(0, "1"), at(60, "10"), at(30, "10")})
                                      << "Waypoint 3 goes back in time: 30 s after 60 s.";
        QTest::newRow("depth far above the surface")
            << mix << samples({at(0, "1"), at(60, "-10000")}) << "Waypoint 2: the depth -10000 is out of range.";
        // UDDF temperatures are in kelvin. The reader reports Celsius: 999999 − 273.15 =
        // 999725.85.
        QTest::newRow("burning water")
            << mix << samples({at(0, "1"), at(60, "10", {}, "999999")})
            << "Waypoint 2: the temperature 999725.85 is out of range.";
        QTest::newRow("oxygen 5") << QByteArray("<mix id=\"OC1\"><o2>5</o2><he>0</he></mix>")
                                  << samples({at(0, "1"), at(60, "10")})
                                  << "Gas \"OC1\": the oxygen fraction 5 is out of range.";
        // Each fraction is within range, but their sum of 1.1 is more than the whole.
        QTest::newRow("oxygen and helium beyond the whole")
            << QByteArray("<mix id=\"TX\"><o2>0.5</o2><he>0.6</he></mix>") << samples({at(0, "1"), at(60, "10")})
            << "Gas \"TX\": oxygen and helium add up to 1.1, more than the whole.";
        // A datetime before the epoch gives a negative begin time, and the header refuses it.
        QTest::newRow("begin before 1970")
            << mix
            << "<informationbeforedive><datetime>1960-01-01T00:00:00</datetime></informationbeforedive>"
                   + samples({at(0, "1"), at(60, "10")})
            << "The dive's header: the begin time -315619200 is out of range.";
    }
    void uddfRefuses()
    {
        QFETCH(QByteArray, mixes);
        QFETCH(QByteArray, children);
        QFETCH(QString, reason);
        // Each row writes the same file name, and the reader reads into a dive holding
        // untouchable's values.
        const QString path = testkit::writeTestFile(mDir.filePath("damaged.uddf"), uddfDocument(children, mixes));
        Dive dive = untouchable();
        UddfFile reader;
        QVERIFY(!reader.read(path, dive));
        QCOMPARE(reader.errorString(), reason);
        QCOMPARE(formOf(dive), formOf(untouchable()));
    }

    // Every reader that takes gases judges a mixture as the gas library holds
    // it, in whole percentages with the library's room for float digits, and
    // refuses any other with the same message.
    void gasJudgedAlikeByEveryReader_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("o2");
        QTest::addColumn<QByteArray>("he");
        // The name the gas gets once read; empty when refused.
        QTest::addColumn<QString>("held"); // the gas's name once read; empty when refused
        QTest::addColumn<QString>("reason");
        const QString outOfRange = QStringLiteral("Gas \"Fond\": the %1 fraction %2 is out of range.");
        const QString beyondTheWhole = QStringLiteral("Gas \"Fond\": oxygen and helium add up to %1, more than the whole.");
        // 0.2 and 0.8 in single precision, printed to nine digits.
        QTest::newRow("uddf: heliox in float digits") << "uddf" << QByteArray("0.200000003")
                                                      << QByteArray("0.800000012") << "Hx20/80" << "";
        // These two fractions still read as a mixture; the gas is named Hx51/49.
        QTest::newRow("uddf: both fractions rounding up") << "uddf" << QByteArray("0.505") << QByteArray("0.495")
                                                          << "Hx51/49" << "";
        // A sum of 1.0005 is within the room and accepted. Sums of 1.0014 and of 1.00100001 are
        // refused, so the room lies somewhere between.
        QTest::newRow("uddf: within the library's room") << "uddf" << QByteArray("0.5") << QByteArray("0.5005")
                                                         << "Hx50/50" << "";
        QTest::newRow("uddf: oxygen 5") << "uddf" << QByteArray("5") << QByteArray("0") << ""
                                        << outOfRange.arg("oxygen", "5");
        QTest::newRow("uddf: oxygen below nothing") << "uddf" << QByteArray("-0.2") << QByteArray("0") << ""
                                                    << outOfRange.arg("oxygen", "-0.2");
        QTest::newRow("uddf: helium beyond the whole") << "uddf" << QByteArray("0.2") << QByteArray("1.2") << ""
                                                       << outOfRange.arg("helium", "1.2");
        QTest::newRow("uddf: 50 and 60") << "uddf" << QByteArray("0.5") << QByteArray("0.6") << ""
                                         << beyondTheWhole.arg("1.1");
        QTest::newRow("uddf: just beyond the room") << "uddf" << QByteArray("0.5") << QByteArray("0.5014") << ""
                                                    << beyondTheWhole.arg("1.0014");
        QTest::newRow("uddf: beyond the room in the ninth digit")
            << "uddf" << QByteArray("0.5") << QByteArray("0.50100001") << "" << beyondTheWhole.arg("1.00100001");
        QTest::newRow("divebin: heliox") << "divebin" << QByteArray("20") << QByteArray("80") << "Hx20/80" << "";
        // Divided by 100, the .divebin percentages give the same fractions as the UDDF rows: 500
        // gives 5, -20 gives -0.2 and 120 gives 1.2. The messages are the same too.
        QTest::newRow("divebin: oxygen 500") << "divebin" << QByteArray("500") << QByteArray("0") << ""
                                             << outOfRange.arg("oxygen", "5");
        QTest::newRow("divebin: oxygen -20") << "divebin" << QByteArray("-20") << QByteArray("0") << ""
                                             << outOfRange.arg("oxygen", "-0.2");
        QTest::newRow("divebin: helium 120") << "divebin" << QByteArray("10") << QByteArray("120") << ""
                                             << outOfRange.arg("helium", "1.2");
        QTest::newRow("divebin: 50 and 60") << "divebin" << QByteArray("50") << QByteArray("60") << ""
                                            << beyondTheWhole.arg("1.1");
        // 50.5 stays a double through cborNumber, and 50.5 + 50.5 = 101 percent gives a sum of
        // 1.01.
        QTest::newRow("divebin: 50.5 and 50.5") << "divebin" << QByteArray("50.5") << QByteArray("50.5") << ""
                                                << beyondTheWhole.arg("1.01");
        QTest::newRow("field list: heliox") << "field list" << QByteArray("20") << QByteArray("80") << "Hx20/80" << "";
        // 244 still fits in a byte, so the field list writes it and the read refuses it as 2.44.
        QTest::newRow("field list: oxygen 244") << "field list" << QByteArray("244") << QByteArray("0") << ""
                                                << outOfRange.arg("oxygen", "2.44");
        QTest::newRow("field list: 50 and 60") << "field list" << QByteArray("50") << QByteArray("60") << ""
                                               << beyondTheWhole.arg("1.1");
    }
    void gasJudgedAlikeByEveryReader()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, o2);
        QFETCH(QByteArray, he);
        QFETCH(QString, held);
        QFETCH(QString, reason);
        Dive dive = untouchable();
        QString error;
        const bool read = readGas(reader, o2, he, mDir.path(), dive, error);
        QCOMPARE(error, reason);
        // A read must succeed exactly when the row names a gas. A refused read must leave the dive
        // unchanged.
        QCOMPARE(read, !held.isEmpty());
        if (!read) {
            QCOMPARE(formOf(dive), formOf(untouchable()));
            return;
        }
        QCOMPARE(dive.gases.size(), 1);
        DiveGas gas = dive.gases.first();
        // With mName cleared, getName gives the name built from the mixture, such as Hx20/80.
        gas.mName.clear();
        QCOMPARE(gas.getName(), held);
    }

    // The refusal names the place as the file counts it: a waypoint of a UDDF
    // file (a skipped one too, while the reader adds a sample at 0 s before a
    // later first waypoint), a line of a TAB file (lines that are no sample
    // too), in the user's language.
    void placeCountedAsInTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        // A temperature of 500 K is reported as 500 − 273.15 = 226.85 °C.
        const QByteArray oneWaypoint = uddfDocument(samples({at(60, "10", {}, "500")}));
        QTest::newRow("uddf: one waypoint") << "one.uddf" << oneWaypoint << "en"
                                            << "Waypoint 1: the temperature 226.85 is out of range.";
        QTest::newRow("uddf: one waypoint, in French")
            << "one.uddf" << oneWaypoint << "fr" << QString::fromUtf8("Point 1 : la température 226.85 est hors limites.");
        // The waypoint at -5 s is skipped but still counted as waypoint 1, so the depth fault is
        // reported at waypoint 3.
        const QByteArray skipped =
            uddfDocument(samples({at(-5, "1"), at(20, "1"), at(60, "-10000")}));
        QTest::newRow("uddf: after a skipped waypoint")
            << "skipped.uddf" << skipped << "en" << "Waypoint 3: the depth -10000 is out of range.";
        const QByteArray backwards = uddfDocument(samples({at(10, "1"), at(60, "10"), at(30, "10")}));
        QTest::newRow("uddf: back in time") << "back.uddf" << backwards << "en"
                                            << "Waypoint 3 goes back in time: 30 s after 60 s.";
        QTest::newRow("uddf: back in time, in French")
            << "back.uddf" << backwards << "fr"
            << QString::fromUtf8("Point 3 revient en arrière dans le temps : 30 s après 60 s.");
        using testkit::diveLine;
        const QByteArray titles = "Exported by another program\n" + QStringList(20, "Title").join('\t').toUtf8() + '\n';
        const QByteArray burning =
            titles + testkit::csvImportText({diveLine(0, 1), diveLine(30, 10), diveLine(60, 10, 999726, 0)});
        QTest::newRow("tab: fifth line") << "burning.csv" << burning << "en"
                                         << "Line 5: the temperature 999726 is out of range.";
        QTest::newRow("tab: fifth line, in French") << "burning.csv" << burning << "fr"
                                                    << QString::fromUtf8("Ligne 5 : la température 999726 est hors limites.");
        const QByteArray tabBackwards =
            titles + testkit::csvImportText({diveLine(0, 1), diveLine(60, 10)}) + "\n"
            + testkit::csvImportText({diveLine(30, 10)});
        QTest::newRow("tab: back in time after a blank line")
            << "back.csv" << tabBackwards << "en" << "Line 6 goes back in time: 30 s after 60 s.";
    }
    void placeCountedAsInTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QTranslator french;
        if (language == "fr") {
            // MAREVANE_TRANSLATIONS gives the folder of the built translations. The French rows
            // install the translator for the read only.
            QVERIFY(french.load(QStringLiteral(MAREVANE_TRANSLATIONS "/Marevane_fr.qm")));
            QCoreApplication::installTranslator(&french);
        }
        const QString path = testkit::writeTestFile(mDir.filePath(name), contents);
        // A fresh dive, as the window reads into.
        Dive dive;
        // The reader is chosen from the path; the rows' names end in .uddf or .csv.
        const std::unique_ptr<DiveLinesIO> reader = DiveLinesIO::getReader(path);
        const bool read = reader->read(path, dive);
        // The translator is removed before any check, because a failing QVERIFY returns early and
        // would leave French installed for later tests. For English rows it was never installed,
        // and removeTranslator just returns false.
        QCoreApplication::removeTranslator(&french);
        QVERIFY(!read);
        QCOMPARE(reader->errorString(), reason);
        // The dive read into starts empty, as in the window, and must stay equal to a default
        // Dive.
        QCOMPARE(formOf(dive), formOf(Dive()));
    }

    void csvRefuses_data()
    {
        QTest::addColumn<QList<DiveLine>>("lines");
        QTest::addColumn<QString>("reason");
        using testkit::diveLine;
        QTest::newRow("back in time") << QList<DiveLine>{diveLine(0, 1), diveLine(60, 10), diveLine(30, 10)}
                                      << "Line 3 goes back in time: 30 s after 60 s.";
        QTest::newRow("depth far above the surface")
            << QList<DiveLine>{diveLine(0, 1), diveLine(60, -10000)} << "Line 2: the depth -10000 is out of range.";
        QTest::newRow("burning water") << QList<DiveLine>{diveLine(0, 1), diveLine(60, 10, 999726, 0)}
                                       << "Line 2: the temperature 999726 is out of range.";
    }
    void csvRefuses()
    {
        QFETCH(QList<DiveLine>, lines);
        QFETCH(QString, reason);
        // The text written has no title lines, so each line number is a sample's place counted
        // from 1.
        const QString path = testkit::writeTestFile(mDir.filePath("damaged.csv"), testkit::csvImportText(lines));
        Dive dive = untouchable();
        CsvFile reader;
        QVERIFY(!reader.read(path, dive));
        QCOMPARE(reader.errorString(), reason);
        QCOMPARE(formOf(dive), formOf(untouchable()));
    }

    void legacyHeaderRefuses_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("maximum depth") << 137 << 1e300
                                       << "The dive's header: the maximum depth 1e+300 is out of range.";
        QTest::newRow("minimum temperature") << 153 << 999726.0
                                             << "The dive's header: the minimum temperature 999726 is out of range.";
        QTest::newRow("ascent time") << 183 << -60.0 << "The dive's header: the ascent time -60 is out of range.";
    }
    void legacyHeaderRefuses()
    {
        QFETCH(int, offset);
        QFETCH(double, value);
        QFETCH(QString, reason);
        testkit::LegacyRecord record;
        // record.put writes one double at the row's byte offset in the legacy record. All other
        // bytes keep the record's defaults.
        record.put<double>(offset, value);
        const DiveHeader before = untouchable();
        DiveHeader header = before;
        QDataStream stream(record.bytes());
        QString why;
        // readFromFile reports the reason through the pointer, and the refused header must keep
        // its earlier JSON form.
        QVERIFY(!header.readFromFile(stream, &why));
        QCOMPARE(why, reason);
        QCOMPARE(header.toJson(), before.toJson());
    }

    // The field is named in the user's language, as the rest of the message.
    void frenchNamesTheField()
    {
        QTranslator french;
        QVERIFY(french.load(QStringLiteral(MAREVANE_TRANSLATIONS "/Marevane_fr.qm")));
        QCoreApplication::installTranslator(&french);
        // The UDDF document is written out by hand, without uddfDocument, and it has no mix. The
        // depth fault in the second waypoint alone makes the read fail.
        const QString path = testkit::writeTestFile(
            mDir.filePath("french.uddf"),
            "<uddf><profiledata><repetitiongroup><dive id=\"d\">" + samples({at(0, "1"), at(60, "-10000")})
                + "</dive></repetitiongroup></profiledata></uddf>");
        Dive dive;
        UddfFile reader;
        const bool read = reader.read(path, dive);
        // The translator is removed before the checks, so a failing check does not leave French
        // installed.
        QCoreApplication::removeTranslator(&french);
        QVERIFY(!read);
        QCOMPARE(reader.errorString(), QString::fromUtf8("Point 2 : la profondeur -10000 est hors limites."));
    }

private:
    QTemporaryDir mDir;
};

MAREVANE_TEST_MAIN(DiveLimitsTest)
#include "tst_divelimits.moc"
