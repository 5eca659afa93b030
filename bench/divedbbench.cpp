// Dive database benchmark on a generated logbook: opening, the full dive
// list, storing (read back before the commit), reading and deleting a
// 10,800-sample dive through DiveDb, each beside the same work done through
// SQLite's own C interface; and the first store, rename and delete after
// opening, each beside a later one.
//
//   divedb_bench [--heavy] [--dives N] [--samples N] [--runs N] [--file PATH]
//
// The default logbook is 1,000 dives of 3,600 samples; --heavy makes it 5,000
// dives of 3,000 samples (15 million sample rows, about 1.5 GB). Figures are
// medians of the runs, with a warm file cache.
#include "benchtiming.h"
#include "rawdatabase.h"

#include "divedb/divedb.h"
#include "divedb/divelistquery.h"
#include "divedb/diveschema.h"
#include "divemodel/diveanalysis.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::RawDatabase;

// Never returns, so no check below needs a path after calling it.
[[noreturn]] void fail(const char* what, const char* detail = "")
{
    bench::failure("divedb_bench", what, detail);
}

// A dive as a computer gives it: one sample a second, down and back up, with
// temperature, tank pressure and deco figures moving.
Dive generatedDive(const QString& name, int samples, int seed)
{
    Dive dive;
    dive.name = name;
    dive.computerName = QStringLiteral("Pelavix");
    dive.computerSerial = QStringLiteral("PX-%1").arg(seed % 3);
    dive.computerModel = 2;
    // Each seed starts one day, 86400 seconds, later: seed 3 begins at 1600259200.
    dive.beginTime = 1600000000 + qint64(seed) * 86400;
    dive.samplePeriod = 1;
    DiveGas nitrox;
    nitrox.setFractionO2(0.32);
    dive.gases = {DiveGas(), nitrox};
    dive.lines.reserve(samples);
    // Maximum depths run from 20 to 59 m: seed 7 gives 27 m, seed 45 gives 25 m.
    const double deepest = 20.0 + seed % 40;
    for (int i = 0; i < samples; ++i) {
        // phase runs from 0 at the first sample to 1 at the last. The max keeps a one-sample dive
        // from dividing by zero. Depth follows sin(pi * phase), so it is 0 at both ends and
        // deepest halfway.
        const double phase = double(i) / std::max(1, samples - 1);
        DiveLine line;
        line.timeSec = i;
        line.depth = deepest * std::sin(M_PI * phase);
        line.ambientTemp = 24.0 - line.depth / 4.0;
        line.otu = 0.01 * i;
        line.cns = 0.002 * i;
        line.decoCeiling = line.depth > 30.0 ? 3.0 : 0.0;
        line.gradientFactor = 0.3 + 0.5 * phase;
        // The second gas, the 32% oxygen mix, takes over for the last fifth of the dive.
        line.gasIndex = phase < 0.8 ? 0 : 1;
        line.battery = 3900;
        line.tankPressure = quint16(200 - 150 * phase);
        line.tankPressureTxIndex = 0;
        line.gfLow = 30;
        line.gfHigh = 85;
        line.ppO2 = 0.21 * (1.0 + line.depth / 10.0);
        // Only every 600th sample, starting with the first, carries alert bits.
        line.pelavixAlerts = i % 600 == 0 ? 0x0401 : 0;
        dive.lines.append(line);
    }
    return dive;
}

// ?9 appears twice, so the one 32-byte blob bound to it fills both diverN2 and diverHe. The
// literals give every other column a fixed value.
const char* const kInsertDive =
    "INSERT INTO dives (diveid, name, computer, datetime, serial, period, alerts, alertsAI, "
    "divermode, divemode, ocdivemode, gfslow, gfshigh, waterdensity, psurf, computertype, "
    "firmwareversion, place, site, buddy, diveNumber, uploaded, gasSet, diverN2, diverHe) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, 0, 0, 1, 30, 85, 0, 1013, ?8, '', '', '', '', 0, 0, 1, "
    "?9, ?9)";
const char* const kInsertGas =
    "INSERT INTO gases (diveid, gasid, o2, he, gasClass) VALUES (?, ?, ?, ?, 0)";
const char* const kInsertSample =
    "INSERT INTO profiles (diveid, pointid, time, depth, temperature, OTU, CNS, decoCeiling, "
    "gradientFactor, alertFlag, gasindex, alertAI, battery, tankPressure, gfLow, gfHigh, ppo2, "
    "tankPressureTxIndex, alertPelavix) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?)";

// The gas statement is prepared once and rebound before each run. Gas ids start at 1, the order
// rawReadBack checks.
void insertDive(RawDatabase& raw, qint64 id, const Dive& dive)
{
    RawDatabase::Statement row = raw.statement(kInsertDive);
    row.bind(1, id).bind(2, dive.name).bind(3, dive.computerName).bind(4, qint64(dive.beginTime));
    row.bind(5, dive.computerSerial).bind(6, qint64(dive.samplePeriod));
    row.bind(7, qint64(dive.alertsPelavix)).bind(8, qint64(dive.computerModel));
    row.bind(9, QByteArray(32, '\0'));
    row.run();
    RawDatabase::Statement gas = raw.statement(kInsertGas);
    for (qsizetype i = 0; i < dive.gases.size(); ++i) {
        gas.bind(1, id).bind(2, qint64(i + 1)).bind(3, qint64(dive.gases.at(i).o2Percent()));
        gas.bind(4, qint64(dive.gases.at(i).hePercent()));
        gas.run();
    }
}

// The statement comes from the caller, so generateLogbook prepares it once for every dive. pointid
// is the sample's index, the order rawRead and rawReadBack read by.
void insertSamples(RawDatabase::Statement& sample, qint64 id, const Dive& dive)
{
    for (qsizetype i = 0; i < dive.lines.size(); ++i) {
        const DiveLine& l = dive.lines.at(i);
        sample.bind(1, id)
            .bind(2, qint64(i))
            .bind(3, l.timeSec)
            .bind(4, l.depth)
            .bind(5, l.ambientTemp);
        sample.bind(6, l.otu).bind(7, l.cns).bind(8, l.decoCeiling).bind(9, l.gradientFactor);
        sample.bind(10, qint64(l.alertFlag)).bind(11, qint64(l.gasIndex));
        sample.bind(12, qint64(l.alertFlagTransmitter)).bind(13, qint64(l.battery));
        sample.bind(14, qint64(l.tankPressure))
            .bind(15, qint64(l.gfLow))
            .bind(16, qint64(l.gfHigh));
        sample.bind(17, l.ppO2).bind(18, qint64(qint8(l.tankPressureTxIndex)));
        // Packs two alert words into one column: the first in the low 16 bits, the low byte of the
        // second above it. For example, 0x0401 and 2 give 0x0401 + 0x20000 = 0x20401. rawRead
        // splits this value back with & 0xffff and >> 16 & 0xff.
        sample.bind(19, qint64(l.pelavixAlerts) + 65536 * qint64(l.pelavixAlerts2 & 0xff));
        sample.run();
    }
}

// The logbook, written as an older version of the program would have: no
// per-dive figures yet.
void generateLogbook(const QString& path, int dives, int samples)
{
    // DiveDb makes the file first. Passing an empty path then closes it, so the raw connection
    // writes alone.
    if (DiveDb::instance()->setDatabase(path) != DiveDb::Success)
        fail("cannot create", path.toUtf8().constData());
    DiveDb::instance()->setDatabase(QString()); // lets go of the file
    RawDatabase raw(path);
    // A negative SQLite cache_size counts KiB, here about 200,000 KiB of page cache for the bulk
    // insert.
    raw.exec("PRAGMA cache_size = -200000");
    // One transaction for the whole logbook, instead of a commit for each row.
    raw.exec("BEGIN");
    RawDatabase::Statement sample = raw.statement(kInsertSample);
    for (int d = 1; d <= dives; ++d) {
        const Dive dive = generatedDive(QStringLiteral("Dive %1").arg(d), samples, d);
        insertDive(raw, d, dive);
        insertSamples(sample, d, dive);
        // Progress every 100 dives; the "\r" rewrites the same line.
        if (d % 100 == 0) {
            std::fprintf(stderr, "\rgenerating: %d of %d dives", d, dives);
            std::fflush(stderr);
        }
    }
    raw.exec("COMMIT");
    std::fprintf(stderr, "\n");
}

// What DiveDb::setDatabase does on a file that is up to date.
void rawOpen(const QString& path)
{
    // This is the work timed as open.raw, set against DiveDb::setDatabase.
    RawDatabase raw(path);
    raw.exec("BEGIN IMMEDIATE");
    {
        RawDatabase::Statement tables =
            raw.statement("SELECT name FROM sqlite_master WHERE type='table' AND substr(name, 1, "
                          "7) <> 'sqlite_'");
        // Steps through every table name without using it, so that the read itself is paid for.
        while (tables.step()) {
        }
    }
    // A missing column fails the run: a file that still needs migrating would not open the same
    // way through DiveDb.
    for (const diveschema::ColumnCheck& check : diveschema::migratedColumns()) {
        RawDatabase::Statement columns = raw.statement(
            QStringLiteral("PRAGMA table_info(%1)").arg(check.table).toUtf8().constData());
        bool found = false;
        while (columns.step())
            found = found ||
                    columns.text(1).compare(QLatin1String(check.column), Qt::CaseInsensitive) == 0;
        if (!found)
            fail("missing column", check.column);
    }
    // These steps bring the file up to date: a default for uploaded, then the figures table, its
    // triggers, and the figures of dives that lack them.
    raw.exec("UPDATE dives SET uploaded=0 WHERE uploaded IS NULL");
    raw.exec(diveschema::createFigures);
    for (const char* trigger : diveschema::createFiguresTriggers)
        raw.exec(trigger);
    raw.exec(diveschema::fillMissingFigures);
    {
        // user_version is read only for its cost.
        RawDatabase::Statement version = raw.statement("PRAGMA user_version");
        version.step();
    }
    raw.exec("COMMIT");
}

// The rows of the dive, read back and compared value for value, as a store
// does before its commit.
void rawReadBack(RawDatabase& raw, qint64 id, const Dive& dive)
{
    // After the one matching row, a second step must find nothing, so the dive must be stored
    // exactly once.
    RawDatabase::Statement row =
        raw.statement("SELECT diveid, name, computer, datetime, serial, period, alerts, computertype "
                      "FROM dives WHERE diveid=?");
    row.bind(1, id);
    if (!row.step() || row.integer(0) != id || row.text(1) != dive.name || row.text(2) != dive.computerName ||
        row.integer(3) != dive.beginTime || row.text(4) != dive.computerSerial ||
        row.integer(5) != dive.samplePeriod || row.integer(6) != qint64(dive.alertsPelavix) ||
        row.integer(7) != dive.computerModel || row.step())
        fail("dive row read back otherwise");
    RawDatabase::Statement gases =
        raw.statement("SELECT diveid, gasid, o2, he, gasClass FROM gases WHERE diveid=? ORDER BY gasid");
    gases.bind(1, id);
    // The gases must come back in gasid order as 1, 2, … with the same percentages, and no row may
    // follow the last.
    for (qsizetype i = 0; i < dive.gases.size(); ++i) {
        if (!gases.step() || gases.integer(1) != i + 1 || gases.integer(2) != dive.gases.at(i).o2Percent() ||
            gases.integer(3) != dive.gases.at(i).hePercent())
            fail("gas read back otherwise");
    }
    if (gases.step())
        fail("gas read back otherwise");
    RawDatabase::Statement samples = raw.statement(
        "SELECT diveid, pointid, time, depth, temperature, OTU, CNS, decoCeiling, gradientFactor, alertFlag, "
        "gasindex, alertAI, battery, tankPressure, gfLow, gfHigh, ppo2, tankPressureTxIndex, alertPelavix "
        "FROM profiles WHERE diveid=? ORDER BY pointid");
    samples.bind(1, id);
    for (qsizetype i = 0; i < dive.lines.size(); ++i) {
        const DiveLine& l = dive.lines.at(i);
        // Each sample must come back at its own pointid, with every column equal to what
        // insertSamples bound. Column 18 is compared to the same packed alert value.
        if (!samples.step() || samples.integer(0) != id || samples.integer(1) != i ||
            samples.real(2) != l.timeSec || samples.real(3) != l.depth || samples.real(4) != l.ambientTemp ||
            samples.real(5) != l.otu || samples.real(6) != l.cns || samples.real(7) != l.decoCeiling ||
            samples.real(8) != l.gradientFactor || samples.integer(9) != l.alertFlag ||
            samples.integer(10) != l.gasIndex || samples.integer(11) != l.alertFlagTransmitter ||
            samples.integer(12) != l.battery || samples.integer(13) != l.tankPressure ||
            samples.integer(14) != l.gfLow || samples.integer(15) != l.gfHigh || samples.real(16) != l.ppO2 ||
            samples.integer(17) != qint8(l.tankPressureTxIndex) ||
            samples.integer(18) != qint64(l.pelavixAlerts) + 65536 * qint64(l.pelavixAlerts2 & 0xff))
            fail("sample read back otherwise");
    }
    if (samples.step())
        fail("sample read back otherwise");
}

void rawStore(RawDatabase& raw, qint64 id, const Dive& dive)
{
    // BEGIN IMMEDIATE takes the write lock at the start, so the duplicate check and the inserts
    // see the same file.
    raw.exec("BEGIN IMMEDIATE");
    {
        // A dive with the same name and serial must not exist yet. The count and the largest id
        // below are stepped for their cost only; nothing depends on them.
        RawDatabase::Statement same =
            raw.statement("SELECT diveid FROM dives WHERE name=? AND serial=?");
        same.bind(1, dive.name).bind(2, dive.computerSerial);
        if (same.step())
            fail("already stored");
        RawDatabase::Statement count = raw.statement("SELECT COUNT(diveid) FROM dives");
        count.step();
        RawDatabase::Statement max = raw.statement("SELECT MAX(diveid) FROM dives");
        max.step();
    }
    insertDive(raw, id, dive);
    RawDatabase::Statement sample = raw.statement(kInsertSample);
    insertSamples(sample, id, dive);
    // Writes the figures row of the new dive inside the same transaction.
    RawDatabase::Statement figures = raw.statement(diveschema::writeFiguresOfDive);
    figures.bind(1, id);
    figures.run();
    // fail never returns, so a mismatch ends the run before the COMMIT.
    rawReadBack(raw, id, dive);
    raw.exec("COMMIT");
}

// Only the name, computer, time, serial and model are copied from the dive row. The other selected
// columns are read but not kept.
Dive rawRead(RawDatabase& raw, qint64 id)
{
    Dive dive;
    RawDatabase::Statement row = raw.statement(
        "SELECT diveid, name, computer, datetime, serial, period, divermode, divemode, ocdivemode, "
        "gfslow, gfshigh, waterdensity, psurf, alerts, alertsAI, computertype, gasSet, "
        "firmwareversion, place, site, buddy, diveNumber, uploaded, diverN2, diverHe "
        "FROM dives WHERE diveid=?");
    row.bind(1, id);
    if (!row.step())
        fail("no such dive");
    dive.name = row.text(1);
    dive.computerName = row.text(2);
    dive.beginTime = row.integer(3);
    dive.computerSerial = row.text(4);
    dive.computerModel = int(row.integer(15));
    RawDatabase::Statement gases =
        raw.statement("SELECT gasid, o2, he, gasClass FROM gases WHERE diveid=? ORDER BY gasid");
    gases.bind(1, id);
    while (gases.step()) {
        DiveGas gas;
        // Columns are shifted by one from the SELECT: 1 is o2 and 2 is he, stored as percentages
        // and turned back into fractions.
        gas.setFractionO2(gases.integer(1) / 100.0);
        gas.setFractionHe(gases.integer(2) / 100.0);
        dive.gases.append(gas);
    }
    RawDatabase::Statement samples = raw.statement(
        "SELECT time, depth, temperature, OTU, CNS, decoCeiling, gradientFactor, alertFlag, "
        "gasindex, battery, tankPressure, gfLow, gfHigh, ppo2, alertAI, alertPelavix, "
        "tankPressureTxIndex FROM profiles WHERE diveid=? ORDER BY pointid");
    samples.bind(1, id);
    while (samples.step()) {
        DiveLine line;
        line.timeSec = samples.real(0);
        line.depth = samples.real(1);
        line.ambientTemp = samples.real(2);
        line.otu = samples.real(3);
        line.cns = samples.real(4);
        line.decoCeiling = samples.real(5);
        line.gradientFactor = samples.real(6);
        line.alertFlag = quint8(samples.integer(7));
        line.gasIndex = int(samples.integer(8));
        line.battery = quint16(samples.integer(9));
        line.tankPressure = quint16(samples.integer(10));
        line.gfLow = quint8(samples.integer(11));
        line.gfHigh = quint8(samples.integer(12));
        line.ppO2 = samples.real(13);
        line.alertFlagTransmitter = quint8(samples.integer(14));
        // Splits the packed alert value: 0x20401 gives 0x0401 and 2.
        line.pelavixAlerts = quint16(samples.integer(15) & 0xffff);
        line.pelavixAlerts2 = quint16((samples.integer(15) >> 16) & 0xff);
        line.tankPressureTxIndex = quint8(samples.integer(16));
        dive.lines.append(line);
    }
    // The derived figures need the full list of lines, so they are worked out after the loop.
    DiveAnalysis::calculateMaxTimeDepth(dive);
    DiveAnalysis::calculateSpeeds(dive, false);
    DiveAnalysis::createCeilPointsFromLines(dive);
    return dive;
}

void rawDelete(RawDatabase& raw, qint64 id)
{
    // All three deletes share one transaction, so the dive's rows go all at once.
    raw.exec("BEGIN IMMEDIATE");
    for (const char* sql :
         {"DELETE FROM profiles WHERE diveid=?", "DELETE FROM gases WHERE diveid=?",
          "DELETE FROM dives WHERE diveid=?"}) {
        RawDatabase::Statement remove = raw.statement(sql);
        remove.bind(1, id);
        remove.run();
    }
    raw.exec("COMMIT");
}

// limit is the target in milliseconds, printed beside the median. divedb and raw hold one timing
// per run.
struct Figure
{
    const char* what;
    double limit;
    std::vector<double> divedb;
    std::vector<double> raw;
    // The largest ratio to SQLite's C interface aimed at; 0 for none.
    double ratioLimit = 0;
};

// The ratio is DiveDb's median over the raw one: 30 ms against 20 ms prints 1.50. A zero raw
// median prints 0.
void report(const Figure& figure)
{
    const double ours = bench::median(figure.divedb);
    const double theirs = bench::median(figure.raw);
    std::printf("%-34s %9.2f ms  (target %4.0f ms)   SQLite C %9.2f ms   ratio %5.2f", figure.what, ours,
                figure.limit, theirs, theirs > 0 ? ours / theirs : 0.0);
    if (figure.ratioLimit > 0)
        std::printf(" (target %.2f)", figure.ratioLimit);
    std::printf("\n");
}

// A write timed first after opening, and again once it is no longer the first.
struct FirstWrite
{
    const char* what;
    std::vector<double> first;
    std::vector<double> later;
};

// How much longer than a later write the first write after opening may take,
// once the whole-file check begun at opening had the opening time plus one
// second.
constexpr double kFirstWriteRatioLimit = 1.5;

void report(const FirstWrite& figure)
{
    const double first = bench::median(figure.first);
    // The ratio is first over later: 45 ms against 30 ms prints 1.50, the target's edge.
    const double later = bench::median(figure.later);
    std::printf("first %-12s after opening %9.2f ms   later %9.2f ms   ratio %5.2f (target %.2f)\n",
                figure.what, first, later, later > 0 ? first / later : 0.0, kFirstWriteRatioLimit);
}

// Opens the file again, lists its dives as the window does, and gives the
// whole-file check the opening time plus one second, as a diver looking at
// the list gives it, before `first`.
void timeFirstWrite(DiveDb& db, const QString& path, FirstWrite& figure, const std::function<void()>& first,
                    const std::function<void()>& later)
{
    // An opening of 80 ms is followed by a sleep of 1080 ms before the first write.
    const double opening = bench::milliseconds([&] {
        if (db.setDatabase(path) != DiveDb::Success)
            fail("cannot open", db.lastError().toUtf8().constData());
    });
    QList<DiveInfo> rows;
    int groups = 0;
    // The list is read as the window reads it, so the first write comes after the same reads a
    // diver causes.
    db.getDives(Filter(), rows, groups, SortField::Date, SortOrder::Descending);
    QThread::msleep(static_cast<unsigned long>(opening) + 1000);
    // The first write is timed right after the wait, and the later one directly after it.
    figure.first.push_back(bench::milliseconds(first));
    figure.later.push_back(bench::milliseconds(later));
}

// The first store, rename and delete after opening, each beside a later one
// of the same kind: two dives stored, renamed, then deleted again.
std::array<FirstWrite, 3> timeFirstWrites(DiveDb& db, const QString& path, int runs)
{
    FirstWrite store{"store", {}, {}};
    FirstWrite rename{"rename", {}, {}};
    FirstWrite remove{"delete", {}, {}};
    for (int run = 0; run < runs; ++run) {
        // Both dives come from the same seed, so their samples match and only the names "First n"
        // and "Later n" tell them apart for the duplicate check and getDiveByName.
        const Dive one = generatedDive(QStringLiteral("First %1").arg(run), 10800, run);
        const Dive two = generatedDive(QStringLiteral("Later %1").arg(run), 10800, run);
        // The closures hold references to one and two, which live until the end of this run.
        const auto stored = [&](const Dive& dive) {
            return [&db, &dive] {
                if (db.storeDive(dive) != DiveDb::Success)
                    fail("store failed", db.lastError().toUtf8().constData());
            };
        };
        // Each timeFirstWrite opens the file again, so the rename and the delete are each the
        // first write after their own opening.
        timeFirstWrite(db, path, store, stored(one), stored(two));
        // The ids are looked up after both stores. The deletes then remove both dives, leaving the
        // logbook as it was before the run.
        const int oneId = db.getDiveByName(one.name, one.computerSerial);
        const int twoId = db.getDiveByName(two.name, two.computerSerial);
        const auto renamed = [&db](int id) {
            return [&db, id] {
                if (!db.renameDive(id, QStringLiteral("Renamed %1").arg(id)))
                    fail("rename failed", db.lastError().toUtf8().constData());
            };
        };
        timeFirstWrite(db, path, rename, renamed(oneId), renamed(twoId));
        const auto deleted = [&db](int id) {
            return [&db, id] {
                if (!db.deleteDive(id))
                    fail("delete failed", db.lastError().toUtf8().constData());
            };
        };
        timeFirstWrite(db, path, remove, deleted(oneId), deleted(twoId));
    }
    return {store, rename, remove};
}

} // namespace

int main(int argc, char* argv[])
{
    // Options that take a value read the next argument and skip it. A missing value gives an empty
    // string, and so 0.
    QCoreApplication app(argc, argv);
    int dives = 1000;
    int samples = 3600;
    int runs = 7;
    QString file;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString next = arguments.value(i + 1);
        if (argument == "--heavy") {
            dives = 5000;
            samples = 3000;
        } else if (argument == "--dives") {
            dives = next.toInt(), ++i;
        } else if (argument == "--samples") {
            samples = next.toInt(), ++i;
        } else if (argument == "--runs") {
            // At least one run, so the medians always have a value.
            runs = std::max(1, next.toInt()), ++i;
        } else if (argument == "--file") {
            file = next, ++i;
        } else {
            // Any other argument stops the benchmark.
            fail("unknown argument", argument.toUtf8().constData());
        }
    }
    QTemporaryDir folder;
    // Without --file, the logbook lives in a temporary folder removed when `folder` goes. A given
    // file is used as it is and generated only when it does not exist.
    const QString path = file.isEmpty() ? folder.filePath("diveDB.db") : file;
    DiveDb* db = DiveDb::instance();

    if (!QFileInfo::exists(path))
        generateLogbook(path, dives, samples);
    // This first opening is where the per-dive figures of a freshly generated logbook get
    // computed, so it is reported apart from the timed openings.
    const double firstOpen = bench::milliseconds([&] {
        if (db->setDatabase(path) != DiveDb::Success)
            fail("cannot open", db->lastError().toUtf8().constData());
    });
    {
        RawDatabase raw(path);
        // The largest rowid of profiles is printed as the number of sample rows.
        RawDatabase::Statement rows = raw.statement("SELECT MAX(rowid) FROM profiles");
        rows.step();
        std::printf("logbook: %d dives, %lld sample rows, %.0f MB\n", db->getNbDives(),
                    qlonglong(rows.integer(0)), QFileInfo(path).size() / 1e6);
    }
    std::printf("first opening, figures computed once: %.0f ms\n\n", firstOpen);

    Figure open{"open (setDatabase)", 100, {}, {}};
    Figure list{"full list (getDives)", 150, {}, {}};
    Figure store{"store 10,800 samples (storeDive)", 100, {}, {}, 1.5};
    Figure read{"read 10,800 samples (readDive)", 50, {}, {}, 1.5};
    Figure remove{"delete it (deleteDive)", 50, {}, {}};
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run opens and lists through DiveDb, lets go of the file, then does the same through
        // the raw connection.
        open.divedb.push_back(bench::milliseconds([&] { db->setDatabase(path); }));
        list.divedb.push_back(bench::milliseconds([&] {
            QList<DiveInfo> rows;
            int groups = 0;
            db->getDives(Filter(), rows, groups, SortField::Date, SortOrder::Descending);
            listed = int(rows.size());
        }));
        // The check of the whole file that opening began would keep the
        // write of SQLite's own opening waiting: the file is let go first.
        db->setDatabase(QString());
        open.raw.push_back(bench::milliseconds([&] { rawOpen(path); }));
        RawDatabase raw(path);
        // The raw connection opens after rawOpen, so its opening is not in the list timing.
        list.raw.push_back(bench::milliseconds([&] { bench::rawDiveList(raw); }));
    }

    // The writes measured below are not the first after opening.
    const int firstWriteRuns = std::min(runs, 3);
    // The first-write figures are taken before this loop, so every store, read and delete below is
    // a later write.
    const std::array<FirstWrite, 3> firstWrites = timeFirstWrites(*db, path, firstWriteRuns);
    for (int run = 0; run < runs; ++run) {
        // Both dives share a seed and so their samples; the names "Bench n" and "Raw n" keep them
        // apart.
        const Dive ours = generatedDive(QStringLiteral("Bench %1").arg(run), 10800, run);
        const Dive theirs = generatedDive(QStringLiteral("Raw %1").arg(run), 10800, run);
        store.divedb.push_back(bench::milliseconds([&] {
            if (db->storeDive(ours) != DiveDb::Success)
                fail("store failed", db->lastError().toUtf8().constData());
        }));
        const int ourId = db->getDiveByName(ours.name, ours.computerSerial);
        RawDatabase raw(path);
        // One past DiveDb's largest id, read after ours is stored, so the raw rows cannot share a
        // diveid with it.
        const qint64 theirId = db->getMaxDiveId() + 1;
        store.raw.push_back(bench::milliseconds([&] { rawStore(raw, theirId, theirs); }));

        Dive back;
        read.divedb.push_back(bench::milliseconds([&] {
            // A read counts only if all 10,800 samples come back.
            if (!db->readDive(ourId, back) || back.lines.size() != 10800)
                fail("read failed");
        }));
        read.raw.push_back(bench::milliseconds([&] {
            if (rawRead(raw, theirId).lines.size() != 10800)
                fail("raw read failed");
        }));

        // Both dives are deleted in each run, so each run starts with the same logbook.
        remove.divedb.push_back(bench::milliseconds([&] {
            if (!db->deleteDive(ourId))
                fail("delete failed");
        }));
        remove.raw.push_back(bench::milliseconds([&] { rawDelete(raw, theirId); }));
    }
    std::printf("%d runs, medians; the list has %d rows\n", runs, listed);
    // The results print in the order they were measured: open, list, store, read, delete.
    for (const Figure* figure : {&open, &list, &store, &read, &remove})
        report(*figure);
    std::printf("\nfirst writes, %d runs, medians; each after the opening time plus one second:\n",
                firstWriteRuns);
    for (const FirstWrite& figure : firstWrites)
        report(figure);
    return 0;
}
