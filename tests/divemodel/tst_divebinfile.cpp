// Binary dive files (".divebin"): the layout, round trips through streams
// and files, files encoded another way than ours, refusals that leave the
// dive as it was, and a write cut short by the file system.

#include "divebinbytes.h"
#include "diveprofiles.h"
#include "filesizelimit.h"
#include "jsondives.h"
#include "testenvironment.h"

#include "divemodel/binaryfile.h"
#include "divemodel/diveanalysis.h"
#include "divemodel/dive.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QDataStream>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using testkit::changedPayload;
using testkit::divebinFile;
using testkit::kDivebinMagic;

void setInFirstLine(QCborMap& dive, const QString& key, const QCborValue& value)
{
    // Sets one key in the first element of the form's "lines" array. The rows that use it plant
    // one bad value, so the refusal is reported for sample 1.
    testkit::setInFirst(dive, QStringLiteral("lines"), key, value);
}

// The payload as the JSON conversion gives it.
QByteArray jsonConversionPayload(const Dive& dive)
{
    // Builds the payload from the dive's JSON the way a write is expected to.
    // layoutIsTheJsonConversion can then compare bytes exactly, and the other tests can build
    // files whose payload matches what a write produces.
    return QCborValue::fromJsonValue(dive.toJson()).toCbor();
}

// The value written with its keys in reverse order and every map and
// array of unknown length, as another encoder may write it.
void writeReversed(QCborStreamWriter& writer, const QCborValue& value)
{
    // Maps and arrays are opened with startMap() and startArray() without a count, so
    // QCborStreamWriter writes each as indefinite-length and closes it with endMap() or
    // endArray(). toCbor() would give definite lengths instead.
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        writer.startMap();
        // The loop starts at the end and steps back before each use, so the keys come out last
        // first. An empty map skips the loop and still gives an empty indefinite map.
        for (auto it = map.constEnd(); it != map.constBegin();) {
            --it;
            it.key().toCbor(writer);
            writeReversed(writer, it.value());
        }
        writer.endMap();
    } else if (value.isArray()) {
        writer.startArray();
        for (const QCborValue& element : value.toArray())
            writeReversed(writer, element);
        writer.endArray();
    } else {
        // Scalars and tagged values go out exactly as QCborValue encodes them. Only the container
        // shapes and the key order differ from the plain encoding.
        value.toCbor(writer);
    }
}

} // namespace

class DivebinFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test that writes files builds its paths in mDir. If the temporary directory could not
    // be created, those paths would point nowhere.
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void streamRoundTrip_data()
    {
        // The reader is given the same byte order as the writer, so both orders must round trip.
        QTest::addColumn<QDataStream::ByteOrder>("byteOrder");
        QTest::newRow("big-endian") << QDataStream::BigEndian;
        QTest::newRow("little-endian") << QDataStream::LittleEndian;
    }
    void streamRoundTrip()
    {
        QFETCH(QDataStream::ByteOrder, byteOrder);
        Dive written = testkit::everyFieldDive();
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(byteOrder);
        QVERIFY(BinaryFile().write(out, written));
        // Whatever version the stream was opened with, write leaves it at version 20.
        QCOMPARE(out.version(), 20);

        QDataStream in(bytes);
        in.setByteOrder(byteOrder);
        Dive read;
        BinaryFile reader;
        // On failure, the reader's errorString is printed so the test log shows the refusal's
        // reason.
        QVERIFY2(reader.read(in, read), qPrintable(reader.errorString()));
        const QString difference = testkit::jsonFormDifference(read, written);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The read must use every byte of the one written file: nothing may be left over and
        // nothing may be missing.
        QVERIFY(in.atEnd());
    }

    // The magic, the layout version 1, then the JSON conversion's bytes.
    void layoutIsTheJsonConversion()
    {
        Dive dive = testkit::everyFieldDive();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        QVERIFY(BinaryFile().write(stream, dive));
        QCOMPARE(buffer.data(), divebinFile(jsonConversionPayload(dive)));
        // The buffer must equal divebinFile wrapped around the JSON conversion's payload, byte for
        // byte. The second check spells out the head as QDataStream writes it: the magic's 4-byte
        // length 0x11 (17), the 17 magic bytes, then layout version 1 as a 4-byte big-endian
        // integer.
        QVERIFY(buffer.data().startsWith(QByteArray::fromHex("00000011") + kDivebinMagic + QByteArray::fromHex("00000001")));
    }

    // Files encoded another way read the same dive: keys in any order,
    // containers of unknown length, whole numbers and floats of any width,
    // keys and tags the form does not know.
    void otherEncodingsReadTheSame_data()
    {
        QTest::addColumn<QByteArray>("payload");
        const Dive dive = testkit::everyFieldDive();
        const QCborValue value = QCborValue::fromJsonValue(dive.toJson());
        QTest::newRow("the JSON conversion") << value.toCbor();
        // UseFloat16 lets floating values that fit without loss be written in the half-precision
        // form. The reader must widen them back to the same dive.
        QTest::newRow("half-precision floats") << value.toCbor(QCborValue::UseFloat16);
        QTest::newRow("doubles only") << value.toCbor(QCborValue::NoTransformation);
        QByteArray reversed;
        {
            QCborStreamWriter writer(&reversed);
            writeReversed(writer, value);
        }
        QTest::newRow("keys reversed, lengths unknown") << reversed;
        // The row must read with no difference from everyFieldDive, so every change here has to be
        // passed over. That covers the unknown text key holding a NaN deep inside, the integer key
        // 42, and the tag wrapped around the name. The NaN is not refused here, unlike the NaN
        // depth in refusedFiles_data, because it sits under a key the form does not read.
        QTest::newRow("unknown keys and a tag") << changedPayload(dive, [](QCborMap& map) {
            map.insert(QStringLiteral("future"), QCborMap{{1, QCborArray{QCborMap{{"x", qQNaN()}}}}});
            map.insert(42, QStringLiteral("a key that is not text"));
            map.insert(QStringLiteral("name"), QCborValue(QCborTag(1000), QStringLiteral("Épave du Donator")));
        });
    }
    void otherEncodingsReadTheSame()
    {
        QFETCH(QByteArray, payload);
        // divebinFile adds the head the reader expects in front of the bare payload.
        QDataStream stream(divebinFile(payload));
        Dive read;
        BinaryFile reader;
        QVERIFY2(reader.read(stream, read), qPrintable(reader.errorString()));
        const QString difference = testkit::jsonFormDifference(read, testkit::everyFieldDive());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void wholeNumbersAsIntegersOrFloats()
    {
        Dive dive;
        dive.lines = {testkit::diveLine(60.0, 12.0)};
        const QByteArray payload = jsonConversionPayload(dive);
        // The JSON conversion writes 60.0 as the integer 60.
        QVERIFY(payload.contains(QByteArray("timeSec") + char(0x18) + char(60)));
        // The copy keeps the same key but replaces the one-byte integer head with a nine-byte
        // double head. The loop then reads both encodings and must get 60.0 s from each.
        QByteArray asDoubles = payload;
        asDoubles.replace(QByteArray("timeSec") + char(0x18) + char(60),
                          QByteArray("timeSec") + QByteArray::fromHex("fb404e000000000000"));
        for (const QByteArray& bytes : {payload, asDoubles}) {
            QDataStream stream(divebinFile(bytes));
            Dive read;
            QVERIFY(BinaryFile().read(stream, read));
            QCOMPARE(read.lines.size(), 1);
            QCOMPARE(read.lines.first().timeSec, 60.0);
        }
    }

    void fileRoundTrip()
    {
        const QString path = mDir.filePath("dive.divebin");
        Dive written = testkit::everyFieldDive();
        // These write and read a path, not a stream, so this is the route that opens and closes a
        // real file.
        QVERIFY(BinaryFile().write(path, written));
        Dive read;
        QVERIFY(BinaryFile().read(path, read));
        QString difference = testkit::jsonFormDifference(read, written);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The ceiling area comes from the samples, as from the database.
        Dive fromSamples = written;
        // The read dive's ceiling points must match, point by point, the points that
        // createCeilPointsFromLines derives from the written samples. Requiring more than 4 points
        // keeps the comparison from passing on an almost empty list.
        DiveAnalysis::createCeilPointsFromLines(fromSamples);
        QVERIFY(fromSamples.ceilingPoints.size() > 4);
        QCOMPARE(read.ceilingPoints.size(), fromSamples.ceilingPoints.size());
        for (qsizetype i = 0; i < read.ceilingPoints.size(); ++i) {
            QCOMPARE(read.ceilingPoints.at(i).time, fromSamples.ceilingPoints.at(i).time);
            QCOMPARE(read.ceilingPoints.at(i).depth, fromSamples.ceilingPoints.at(i).depth);
        }

        // As the window opens it: the format and statistics are the file's.
        Dive imported = testkit::everyFieldDive(2);
        // The dive imported into starts as another dive, everyFieldDive(2). The checks therefore
        // show that the file's values replace it, the format included.
        QString reason;
        QVERIFY2(DiveAnalysis::importDiveFile(imported, path, &reason), qPrintable(reason));
        QCOMPARE(imported.format, int(DiveFormat::Binary));
        QCOMPARE(imported.name, written.name);
        QCOMPARE(imported.gases.size(), 3);
        // After import, maxTime equals the time of the last sample.
        QCOMPARE(imported.maxTime, written.lines.last().timeSec);
        QCOMPARE(imported.lines.size(), written.lines.size());
        for (qsizetype i = 0; i < imported.lines.size(); ++i) {
            // Import recomputes each sample's speed, so the expected line takes that speed from
            // the imported one. lineDifference then judges only the other fields.
            DiveLine expected = written.lines.at(i);
            expected.speed = imported.lines.at(i).speed;
            difference = testkit::lineDifference(imported.lines.at(i), expected);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // Samples closer in time than any computer records give no speed rather
    // than an infinite one.
    void speedsOfSamplesAlmostAtOnce()
    {
        Dive dive;
        // The second sample comes 5e-324 s after the first, the smallest positive double. Its 10 m
        // change over that time would give an infinite rate if divided as it stands; the third
        // sample, 1e-300 s in, is just as close.
        dive.lines = {testkit::diveLine(0.0, 0.0), testkit::diveLine(5e-324, 10.0), testkit::diveLine(1e-300, 0.0),
                      testkit::diveLine(60.0, 3.0)};
        const QString path = mDir.filePath("instant.divebin");
        QVERIFY(BinaryFile().write(path, dive));
        Dive imported;
        QVERIFY(DiveAnalysis::importDiveFile(imported, path));
        // Every imported speed must be finite. A failure prints the offending value.
        for (const DiveLine& line : std::as_const(imported.lines))
            QVERIFY2(std::isfinite(line.speed), qPrintable(QString::number(line.speed)));
        // The last pair goes from 0 m to 3 m over about 60 s. The expected 3.0 therefore pins
        // speed as a rate per minute.
        QCOMPARE(imported.lines.last().speed, 3.0);
    }

    void versionZeroIsRead()
    {
        const Dive dive = testkit::everyFieldDive();
        // This overload of divebinFile takes the magic and the layout version explicitly. Version
        // 0 is read like version 1.
        QDataStream stream(divebinFile(kDivebinMagic, 0, jsonConversionPayload(dive)));
        Dive read;
        QVERIFY(BinaryFile().read(stream, read));
        QCOMPARE(read.name, dive.name);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const Dive dive = testkit::everyFieldDive();
        const QByteArray payload = jsonConversionPayload(dive);
        const QByteArray good = divebinFile(payload);
        const QString notBinary = "The file is not a binary dive file.";
        const QString cutShort = "The file is cut short.";

        // A magic that differs only in its letters, or one of 16 bytes instead of 17, is refused
        // as not a binary dive file. The check is on the exact bytes.
        QTest::newRow("magic in another case") << divebinFile("brenmokBinaryFile", 1, payload) << notBinary;
        QTest::newRow("16-byte magic") << divebinFile("BrenmokBinaryFil", 1, payload) << notBinary;
        QTest::newRow("UDDF text") << QByteArray("<?xml version=\"1.0\"?><uddf/>") << notBinary;
        // Empty input and plain text are refused the same way as a wrong magic.
        QTest::newRow("empty") << QByteArray() << notBinary;
        // An unknown layout version is refused by number, and a negative one is shown as -1. It is
        // not read as a large unsigned value.
        QTest::newRow("version 2") << divebinFile(kDivebinMagic, 2, payload)
                                   << "The file's layout version 2 is not one this program reads.";
        QTest::newRow("version -1") << divebinFile(kDivebinMagic, -1, payload)
                                    << "The file's layout version -1 is not one this program reads.";
        // Twelve bytes end inside the magic, which spans 4 + 17 = 21 bytes. This is reported as
        // not binary rather than cut short.
        QTest::newRow("cut in the magic") << good.left(12) << notBinary;
        // These keep the magic and two of the version's four bytes.
        QTest::newRow("cut in the version") << good.left(4 + 17 + 2) << cutShort;
        // These keep the version and three of the payload length's four bytes.
        QTest::newRow("cut in the payload's length") << good.left(4 + 17 + 4 + 3) << cutShort;
        QTest::newRow("cut in the payload") << good.left(good.size() - 1) << cutShort;
        // A payload length of 0x7fffffff claims far more bytes than follow, and it is reported as
        // cut short.
        QTest::newRow("payload longer than the file")
            << good.left(4 + 17 + 4) + QByteArray::fromHex("7fffffff") + payload << cutShort;
        // The damage offset equals the number of bytes kept. For a 900-byte payload, 450 bytes
        // remain and the message names byte 450, where the data ran out.
        QTest::newRow("CBOR cut short") << divebinFile(payload.left(payload.size() / 2))
                                        << QString("The dive data is damaged at byte %1.").arg(payload.size() / 2);
        const QCborArray array{QCborValue::fromJsonValue(dive.toJson())};
        // An array, a text string and an empty payload are not maps, so each is reported as
        // holding no dive.
        QTest::newRow("CBOR array") << divebinFile(array.toCborValue().toCbor()) << "The file holds no dive.";
        QTest::newRow("CBOR text") << divebinFile(QCborValue(QStringLiteral("dive")).toCbor()) << "The file holds no dive.";
        QTest::newRow("no CBOR") << divebinFile(QByteArray()) << "The file holds no dive.";
        QTest::newRow("NaN depth")
            << divebinFile(changedPayload(dive, [](QCborMap& map) { setInFirstLine(map, "depth", qQNaN()); }))
            << "The dive data holds a value of \"depth\" that is not a finite number.";
        // Non-finite values are refused wherever they sit: in a sample, in the header, inside a
        // header array, or at the top level as pSurf. The message names the key.
        QTest::newRow("infinite header otu") << divebinFile(changedPayload(dive, [](QCborMap& map) {
            QCborMap header = map.value("header").toMap();
            header.insert(QStringLiteral("otu"), qInf());
            map.insert(QStringLiteral("header"), header);
        })) << "The dive data holds a value of \"otu\" that is not a finite number.";
        QTest::newRow("NaN in a tissue array") << divebinFile(changedPayload(dive, [](QCborMap& map) {
            QCborMap header = map.value("header").toMap();
            header.insert(QStringLiteral("diverN2"), QCborArray{1, -qInf()});
            map.insert(QStringLiteral("header"), header);
        })) << "The dive data holds a value of \"diverN2\" that is not a finite number.";
        QTest::newRow("NaN surface pressure")
            << divebinFile(changedPayload(dive, [](QCborMap& map) { map.insert(QStringLiteral("pSurf"), qQNaN()); }))
            << "The dive data holds a value of \"pSurf\" that is not a finite number.";
        QTest::newRow("depth beyond any sea")
            << divebinFile(changedPayload(dive, [](QCborMap& map) { setInFirstLine(map, "depth", 12000.5); }))
            << "Sample 1: the depth 12000.5 is out of range.";
        QTest::newRow("ceiling beyond any sea")
            << divebinFile(changedPayload(dive, [](QCborMap& map) { setInFirstLine(map, "decoCeiling", -11001); }))
            << "Sample 1: the deco ceiling -11001 is out of range.";
        // 3e9 s is more than 2^31 s. The message prints it in full as 3000000000, not in exponent
        // form.
        QTest::newRow("time beyond 2^31 s")
            << divebinFile(changedPayload(dive, [](QCborMap& map) { setInFirstLine(map, "timeSec", 3e9); }))
            << "Sample 1: the time 3000000000 is out of range.";
        QByteArray deep(200000, char(0x81)); // arrays of one element, each in the one before
        // Offsets in the deep-nesting payload: the map head a1 is byte 0 and the text "lines"
        // takes bytes 1 to 6. The lines array is byte 7 and the first sample starts at byte 8, so
        // the expected byte is 8 + 17 = 25.
        deep.prepend(QByteArray::fromHex("a1") + QCborValue(QStringLiteral("lines")).toCbor());
        // The first sample starts at byte 8; nesting ends 17 levels into it.
        QTest::newRow("deep nesting") << divebinFile(deep) << QString("The dive data is damaged at byte %1.").arg(8 + 17);
        // The head 9b carries an eight-byte count of 2^60. The reported byte is 16: the map head
        // (1), "lines" (6) and the 9-byte array head.
        QTest::newRow("list of 2^60 samples") << divebinFile(QByteArray::fromHex("a1") + QCborValue("lines").toCbor()
                                                         + QByteArray::fromHex("9b1000000000000000"))
                                               << QString("The dive data is damaged at byte 16.");
        // Unlike the list above, the string of 2^32 bytes is reported at byte 6, where its head
        // begins, right after a1 (1) and "name" (5).
        QTest::newRow("string of 2^32 bytes") << divebinFile(QByteArray::fromHex("a1") + QCborValue("name").toCbor()
                                                         + QByteArray::fromHex("7b0000000100000000") + "Epave")
                                               << QString("The dive data is damaged at byte 6.");
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        // The dive read into already holds everyFieldDive(3), so a refused read is seen to leave
        // its fields unchanged.
        const Dive before = testkit::everyFieldDive(3);
        Dive dive = before;
        QDataStream stream(file);
        BinaryFile reader;
        QVERIFY(!reader.read(stream, dive));
        QCOMPARE(reader.errorString(), reason);
        const QString difference = testkit::jsonFormDifference(dive, before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // decoLines and invalidReason are checked directly, in addition to the JSON form
        // comparison above.
        QCOMPARE(dive.decoLines.size(), 1);
        QCOMPARE(dive.invalidReason, before.invalidReason);

        // Opened as a file, it says the same and leaves the dive alone.
        const QString path = testkit::writeTestFile(mDir.filePath("refused.divebin"), file);
        // The same bytes, written to disk and opened through importDiveFile, must give the same
        // reason and leave the dive as it was.
        QString importReason;
        QVERIFY(!DiveAnalysis::importDiveFile(dive, path, &importReason));
        QCOMPARE(importReason, reason);
        QVERIFY(testkit::jsonFormDifference(dive, before).isEmpty());
    }

    // Each byte of a list could become a whole gas or sample: a list longer
    // than any dive's is refused before it fills the memory.
    void longestList()
    {
        // Each zero byte between the indefinite-array head 9f and the break ff is one element of
        // "gases". One million elements are read as one million gases; one more is refused, and
        // the dive keeps no gases.
        for (const qsizetype count : {qsizetype(1000000), qsizetype(1000001)}) {
            const QByteArray payload = QByteArray::fromHex("a1") + QCborValue(QStringLiteral("gases")).toCbor()
                + QByteArray::fromHex("9f") + QByteArray(count, '\0') + QByteArray::fromHex("ff");
            QDataStream stream(divebinFile(payload));
            Dive dive;
            BinaryFile reader;
            const bool read = reader.read(stream, dive);
            QCOMPARE(read, count == 1000000);
            QCOMPARE(dive.gases.size(), read ? count : 0);
            if (!read)
                QCOMPARE(reader.errorString(), QString("The dive holds more than 1000000 samples or gases."));
        }
    }

    void missingFileGivesNoReason()
    {
        Dive dive;
        BinaryFile reader;
        // A file that does not exist makes the read fail, but leaves errorString empty.
        QVERIFY(!reader.read(mDir.filePath("missing.divebin"), dive));
        QVERIFY(reader.errorString().isEmpty());
    }

    // The earlier file stays whole until the new one is written; a write the
    // file system cuts short is a failure.
    void writeCutByAFileSizeLimit()
    {
        const QString path = mDir.filePath("limited.divebin");
        Dive earlier = testkit::everyFieldDive();
        QVERIFY(BinaryFile().write(path, earlier));
        // These are the bytes of the earlier file, which the failed write must leave unchanged.
        const QByteArray earlierBytes = testkit::fileBytes(path);
        // The longer dive is sized to exceed the 64 KiB limit, as the final size check confirms.
        Dive longer = testkit::everyFieldDive(4000);

        constexpr rlim_t limit = 64 * 1024;
        // writeUnderFileSizeLimit runs the write with the file size limit lowered. An empty result
        // means the limit could not be set to this value, so the test skips.
        const std::optional<bool> written =
            testkit::writeUnderFileSizeLimit(limit, [&] { return BinaryFile().write(path, longer); });
        if (!written)
            QSKIP("the file size limit is already below the test's");

        // The write reports failure, the earlier bytes are intact, and no partial file named
        // limited* is left beside the real one.
        QVERIFY(!*written);
        QCOMPARE(testkit::fileBytes(path), earlierBytes);
        QCOMPARE(QDir(mDir.path()).entryList({"limited*"}, QDir::Files), QStringList{"limited.divebin"});
        // Without the limit, the same write succeeds, and the file exceeds the limit. That shows
        // the earlier failure came from the limit alone.
        QVERIFY(BinaryFile().write(path, longer));
        QVERIFY(testkit::fileBytes(path).size() > qint64(limit));
    }

    void writeToAFolderThatDoesNotExist()
    {
        Dive dive = testkit::everyFieldDive();
        // Writing into a folder that does not exist returns false.
        QVERIFY(!BinaryFile().write(mDir.filePath("missing/dive.divebin"), dive));
    }

private:
    QTemporaryDir mDir;
};

MAREVANE_TEST_MAIN(DivebinFileTest)
#include "tst_divebinfile.moc"
