/*
 * Builds logbook files as earlier versions of the program left them, writing SQL through a
 * separate SQLite connection rather than through DiveDb. writeOlderLogbook creates the chosen
 * version's tables, then writeDives turns each dive into one BEGIN…COMMIT script of INSERT
 * statements made by diveRow, gasRow and sampleRow. addDivesAsAnOlderVersion reuses writeDives on
 * a file that already exists. setNextLogbookOpening changes the options of DiveDb's default Qt SQL
 * connection before its next open. Values are written as literals inside the SQL text, not bound.
 */
#include "olderlogbook.h"

#include "rawsqlite.h"

#include "divedb/divedb.h"

#include <QSqlDatabase>
#include <QStringList>

namespace testkit {

namespace {

// The tables of the first version.
const char* const kOldestDives =
    "CREATE TABLE dives (diveid INTEGER, name TEXT, computer TEXT, datetime INTEGER, serial TEXT, "
    "divemode INTEGER, gfslow INTEGER, gfshigh INTEGER, waterdensity INTEGER, psurf INTEGER, "
    "PRIMARY KEY(diveid))";
// Samples are keyed by (diveid, pointid), and pointid is the sample's index in dive.lines, counted
// from 0.
const char* const kOldestProfiles =
    "CREATE TABLE profiles (diveid INTEGER, pointid INTEGER, time REAL, depth REAL, "
    "temperature REAL, OTU REAL, CNS REAL, decoCeiling REAL, gradientFactor REAL, "
    "PRIMARY KEY(diveid, pointid))";

// What the later version added to them, as it added them to the files of the
// first one, and its table of gases.
const char* const kOlderAdditions =
    "ALTER TABLE dives ADD period TEXT; ALTER TABLE dives ADD alerts TEXT; "
    "ALTER TABLE dives ADD alertsAI TEXT; ALTER TABLE dives ADD computertype TEXT; "
    "ALTER TABLE dives ADD firmwareversion TEXT; ALTER TABLE dives ADD place TEXT; "
    "ALTER TABLE dives ADD site TEXT; ALTER TABLE dives ADD buddy TEXT; "
    "ALTER TABLE dives ADD diveNumber INTEGER; ALTER TABLE dives ADD uploaded INTEGER; "
    "ALTER TABLE profiles ADD alertFlag INTEGER; ALTER TABLE profiles ADD alertAI INTEGER; "
    "ALTER TABLE profiles ADD tissues INTEGER; ALTER TABLE profiles ADD gasindex INTEGER; "
    "ALTER TABLE profiles ADD tankpressure INTEGER; ALTER TABLE profiles ADD battery INTEGER; "
    "CREATE TABLE gases (diveid INTEGER, gasid INTEGER, o2 INTEGER, he INTEGER, "
    "PRIMARY KEY(diveid, gasid))";

QString literal(const QString& text)
{
    // Every single quote is doubled before wrapping: O'Brien becomes 'O''Brien', so the text
    // cannot end the literal early.
    return '\'' + QString(text).replace('\'', QLatin1String("''")) + '\'';
}

QString number(double value)
{
    // 17 significant digits let a double read back as the same value: 0.1 is written
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// The values of a row, in the order of `columns`.
QString insert(const char* table, const QStringList& columns, const QStringList& values)
{
    // Example: insert("gases", {"diveid", "gasid"}, {"1", "2"}) gives "INSERT INTO gases (diveid,
    // gasid) VALUES (1, 2);"; the trailing semicolon lets rows be joined into one script.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
        .arg(QLatin1String(table), columns.join(", "), values.join(", "));
}

QString diveRow(LogbookVersion version, int id, const Dive& dive)
{
    // The ten columns of kOldestDives; each value below sits at the same index as its column.
    QStringList columns{"diveid", "name", "computer", "datetime", "serial", "divemode", "gfslow", "gfshigh",
                        "waterdensity", "psurf"};
    QStringList values{QString::number(id),
                       literal(dive.name),
                       literal(dive.computerName),
                       QString::number(dive.beginTime),
                       literal(dive.computerSerial),
                       QString::number(dive.divemode),
                       QString::number(dive.gfLow),
                       QString::number(dive.gfHigh),
                       QString::number(dive.density),
                       QString::number(dive.surfacePressure)};
    // Columns and values grow in step here, or the INSERT would put a value under the wrong
    // column.
    if (version == LogbookVersion::Older) {
        columns << "period" << "alerts" << "alertsAI" << "computertype" << "firmwareversion" << "place" << "site"
                << "buddy" << "diveNumber" << "uploaded";
        values << QString::number(dive.samplePeriod) << QString::number(dive.alertsQuelm)
               << QString::number(dive.alertsAI) << QString::number(dive.computerModel) << literal(dive.firmwareVersion)
               << literal(dive.place) << literal(dive.site) << literal(dive.buddy) << QString::number(dive.diveNumber)
               << QString::number(dive.uploaded);
    }
    return insert("dives", columns, values);
}

QString sampleRow(LogbookVersion version, int id, qsizetype index, const DiveLine& line)
{
    QStringList columns{"diveid", "pointid", "time", "depth", "temperature", "OTU", "CNS", "decoCeiling",
                        "gradientFactor"};
    QStringList values{QString::number(id),          QString::number(index), number(line.timeSec),
                       number(line.depth),           number(line.ambientTemp), number(line.otu),
                       number(line.cns),             number(line.decoCeiling), number(line.gradientFactor)};
    if (version == LogbookVersion::Older) {
        // The tissues column that kOlderAdditions creates is not written and stays NULL.
        columns << "alertFlag" << "alertAI" << "gasindex" << "tankpressure" << "battery";
        // alertFlagTransmitter goes into the column alertAI.
        values << QString::number(line.alertFlag) << QString::number(line.alertFlagTransmitter)
               << QString::number(line.gasIndex) << QString::number(line.tankPressure)
               << QString::number(line.battery);
    }
    return insert("profiles", columns, values);
}

QString gasRow(int id, qsizetype index, const DiveGas& gas)
{
    // gasid counts from 1 while the list index counts from 0: the first gas of a dive is gasid 1.
    return insert("gases", {"diveid", "gasid", "o2", "he"},
                  {QString::number(id), QString::number(index + 1), QString::number(gas.o2Percent()),
                   QString::number(gas.hePercent())});
}

// Each dive as one transaction, as the older versions wrote them.
QString writeDives(RawSqlite& raw, LogbookVersion version, int firstId, const QList<Dive>& dives)
{
    // Each dive's rows commit together; on the first dive whose script fails the loop returns that
    // error, and the dives before it stay committed.
    for (qsizetype d = 0; d < dives.size(); ++d) {
        const Dive& dive = dives.at(d);
        // Ids are consecutive from firstId: firstId 4 with three dives gives ids 4, 5 and 6.
        const int id = firstId + int(d);
        QString sql = QStringLiteral("BEGIN;") + diveRow(version, id, dive);
        // Only the Older layout has a gases table to write into.
        if (version == LogbookVersion::Older) {
            for (qsizetype i = 0; i < dive.gases.size(); ++i)
                sql += gasRow(id, i, dive.gases.at(i));
        }
        for (qsizetype i = 0; i < dive.lines.size(); ++i)
            sql += sampleRow(version, id, i, dive.lines.at(i));
        if (!raw.exec(sql + QStringLiteral("COMMIT;")))
            return raw.lastError();
    }
    return {};
}

} // namespace

QString writeOlderLogbook(const QString& path, LogbookVersion version, const QList<Dive>& dives)
{
    RawSqlite raw(path);
    if (!raw.isOpen())
        return raw.lastError();
    // Oldest gets just the two CREATE TABLE statements; Older then alters them and creates gases
    // in the same script.
    QString tables = QString::fromLatin1(kOldestDives) + ';' + QString::fromLatin1(kOldestProfiles) + ';';
    if (version == LogbookVersion::Older)
        tables += QString::fromLatin1(kOlderAdditions);
    if (!raw.exec(tables))
        return raw.lastError();
    return writeDives(raw, version, 1, dives);
}

QString addDivesAsAnOlderVersion(const QString& path, int firstId, const QList<Dive>& dives)
{
    // The columns of the later version are enough: the ones it did not know
    // are left empty, as it left them.
    RawSqlite raw(path);
    // No table is created here: the file must already hold dives, profiles and gases with the
    // Older columns, or the first INSERT fails and its error is returned.
    return raw.isOpen() ? writeDives(raw, LogbookVersion::Older, firstId, dives) : raw.lastError();
}

void setNextLogbookOpening(bool readOnly)
{
    // The connection is DiveDb's, made with it.
    DiveDb::instance();
    // Passing false fetches the connection without opening it, so the options apply when DiveDb
    // next opens a file; a busy timeout of 0 makes a locked file fail at once instead of waiting.
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
        .setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
}

} // namespace testkit
