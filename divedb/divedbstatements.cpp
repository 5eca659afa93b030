/*
 * Holds the SQL text of each statement DiveDb runs more than once, keyed by the Statement enum,
 * and prepares each one lazily into its own cached slot, kept until dropStatements clears it.
 * prepared builds the query from textOf and records its named placeholders. run binds the given
 * values to those names in order, executes, and hands back a Run that finishes the query when it
 * goes. The reads of a dive, its gases and its samples choose their columns through mOlderLayout,
 * so their prepared text is fixed at first use and must be dropped whenever that layout changes.
 */
#include "divedb/divedbstatements.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace divedbstatements {

// A null QString becomes an empty string value, because a NULL bound to an = comparison never
// matches any row. Any non-null text, empty or not, is passed on unchanged.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

} // namespace divedbstatements

namespace {

// The columns that reading a dive selects, in the order it reads them.
constexpr const char* kDiveColumns[] = {
    "diveid", "name", "computer", "datetime", "serial", "period", "divermode", "divemode", "ocdivemode",
    "gfslow", "gfshigh", "waterdensity", "psurf", "alerts", "alertsAI", "computertype", "gasSet",
    "firmwareversion", "place", "site", "buddy", "diveNumber", "uploaded", "diverN2", "diverHe"};
// Wanted gas and sample columns for SelectGases and SelectSamples; a file of an older layout may
// lack some, and selectedColumns leaves that to mOlderLayout.
constexpr const char* kGasColumns[] = {"gasid", "o2", "he", "gasClass"};
constexpr const char* kSampleColumns[] = {
    "time", "depth", "temperature", "OTU", "CNS", "decoCeiling", "gradientFactor", "alertFlag", "gasindex",
    "battery", "tankPressure", "gfLow", "gfHigh", "ppo2", "alertAI", "alertPelavix", "tankPressureTxIndex"};

} // namespace

// Builds the comma-separated list for a read. With an older layout, mOlderLayout's selectList
// decides from the table name and the wanted columns; otherwise each column is named as it is,
// e.g. {"gasid", "o2"} gives "gasid, o2".
QString DiveDb::selectedColumns(const char* table, std::span<const char* const> columns) const
{
    if (mOlderLayout)
        return mOlderLayout->selectList(QString::fromLatin1(table), columns);
    QStringList names;
    for (const char* column : columns)
        names.append(QString::fromLatin1(column));
    return names.join(QStringLiteral(", "));
}

// True whenever the file has today's layout (no mOlderLayout); only an older file has the table
// looked up in its layout.
bool DiveDb::hasTable(const char* table) const
{
    return !mOlderLayout || mOlderLayout->hasTable(QString::fromLatin1(table));
}

// Placeholders are named so that PreparedStatement binds values by name, in the order of their
// first appearance. Statement::Count, or any value outside the enum, gives an empty string.
QString DiveDb::textOf(Statement statement) const
{
    switch (statement) {
    case Statement::Begin: return QStringLiteral("BEGIN IMMEDIATE");
    case Statement::Commit: return QStringLiteral("COMMIT");
    case Statement::Rollback: return QStringLiteral("ROLLBACK");
    case Statement::CountDives: return QStringLiteral("SELECT COUNT(diveid) FROM dives");
    case Statement::MaxDiveId: return QStringLiteral("SELECT MAX(diveid) FROM dives");
    // Traced: ids 1, 2 and 5 give 6; an empty table still yields one aggregate row, where COALESCE
    // gives 0 and so 1. Ids 1, 2, 3 and 2147483647 give 4, because 4 is the smallest id that
    // follows a used id without itself being used.
    case Statement::NewDiveId:
        // The largest id plus one, 1 for the first dive (or after ids below 1).
        // Past the largest id an int holds, the first id that no dive uses;
        // NULL when none is left.
        return QStringLiteral(
            "SELECT CASE WHEN COALESCE(MAX(diveid), 0) < 1 THEN 1 "
            "WHEN MAX(diveid) < 2147483647 THEN MAX(diveid) + 1 "
            "ELSE (SELECT MIN(free) FROM ("
            "SELECT 1 AS free WHERE NOT EXISTS (SELECT 1 FROM dives WHERE diveid = 1) "
            "UNION ALL SELECT d.diveid + 1 FROM dives d WHERE d.diveid BETWEEN 1 AND 2147483646 "
            "AND NOT EXISTS (SELECT 1 FROM dives e WHERE e.diveid = d.diveid + 1))) END "
            "FROM dives");
    // Both columns are compared with =, so a row holding NULL in either one is never found; this
    // is why texts are bound as values.
    case Statement::DiveByName:
        return QStringLiteral("SELECT diveid FROM dives WHERE name=:name AND serial=:serial");
    // The diveid is written explicitly; storeDive chooses it with newDiveId inside the same
    // transaction.
    case Statement::InsertDive:
        return QStringLiteral(
            "INSERT INTO dives (diveid, name, computer, datetime, serial, period, alerts, "
            "alertsAI, divermode, divemode, ocdivemode, gfslow, gfshigh, waterdensity, psurf, "
            "computertype, firmwareversion, place, site, buddy, diveNumber, uploaded, gasSet, "
            "diverN2, diverHe) "
            "VALUES (:diveid, :name, :computer, :datetime, :serial, :period, :alerts, :alertsAI, "
            ":divermode, :divemode, :ocdivemode, :gfslow, :gfshigh, :waterdensity, :psurf, "
            ":computertype, :firmwareversion, :place, :site, :buddy, :diveNumber, :uploaded, "
            ":gasSet, :diverN2, :diverHe)");
    // changes() after this is 0 when no row has the id, which updateDiveById turns into NotFound
    // before writing anything else.
    case Statement::UpdateDive:
        // A rewrite keeps the stored diver mode, open-circuit mode, gas set and
        // tissue values.
        return QStringLiteral(
            "UPDATE dives SET name=:name, computer=:computer, datetime=:datetime, serial=:serial, "
            "period=:period, alerts=:alerts, alertsAI=:alertsAI, divemode=:divemode, "
            "gfslow=:gfslow, gfshigh=:gfshigh, waterdensity=:waterdensity, psurf=:psurf, "
            "computertype=:computertype, firmwareversion=:firmwareversion, place=:place, "
            "site=:site, buddy=:buddy, diveNumber=:diveNumber, uploaded=:uploaded "
            "WHERE diveid=:diveid");
    case Statement::InsertGas:
        return QStringLiteral("INSERT INTO gases (diveid, gasid, o2, he, gasClass) "
                              "VALUES (:diveid, :gasid, :o2, :he, :gasClass)");
    case Statement::InsertSample:
        return QStringLiteral(
            "INSERT INTO profiles (diveid, pointid, time, depth, temperature, OTU, CNS, "
            "decoCeiling, gradientFactor, alertFlag, gasindex, alertAI, battery, tankPressure, "
            "gfLow, gfHigh, ppo2, tankPressureTxIndex, alertPelavix) VALUES (:diveid, :pointid, "
            ":time, :depth, :temperature, :otu, :cns, :decoceiling, :gradientfactor, :alertFlag, "
            ":gasindex, :alertAI, :battery, :tankPressure, :gfLow, :gfHigh, :ppo2, "
            ":tankPressureTxIndex, :alertPelavix)");
    // Run with the dive id as its only value (writeFigures passes {id}), so the text must hold
    // exactly one distinct placeholder, as exec asserts.
    case Statement::WriteFigures: return QString::fromLatin1(diveschema::writeFiguresOfDive);
    // The columns that a store and a rewrite write, in the order they write them.
    case Statement::ReadBackDive:
        // Read inside the write's transaction, before the commit, by readsBackAsWritten.
        return QStringLiteral(
            "SELECT diveid, name, computer, datetime, serial, period, alerts, alertsAI, divermode, "
            "divemode, ocdivemode, gfslow, gfshigh, waterdensity, psurf, computertype, "
            "firmwareversion, place, site, buddy, diveNumber, uploaded, gasSet, diverN2, diverHe "
            "FROM dives WHERE diveid=:diveid");
    case Statement::ReadBackRewrittenDive:
        // The columns follow UpdateDive's SET order, with diveid last as in its WHERE; the columns
        // that a rewrite keeps are not read back.
        return QStringLiteral(
            "SELECT name, computer, datetime, serial, period, alerts, alertsAI, divemode, gfslow, "
            "gfshigh, waterdensity, psurf, computertype, firmwareversion, place, site, buddy, "
            "diveNumber, uploaded, diveid FROM dives WHERE diveid=:diveid");
    case Statement::ReadBackGases:
        // Ordered by gasid so that the rows come back in the index order in which readsBack
        // compares them.
        return QStringLiteral("SELECT diveid, gasid, o2, he, gasClass FROM gases "
                              "WHERE diveid=:diveid ORDER BY gasid");
    case Statement::ReadBackSamples:
        // Ordered by pointid so that row i is compared with sample i.
        return QStringLiteral(
            "SELECT diveid, pointid, time, depth, temperature, OTU, CNS, decoCeiling, "
            "gradientFactor, alertFlag, gasindex, alertAI, battery, tankPressure, gfLow, gfHigh, "
            "ppo2, tankPressureTxIndex, alertPelavix FROM profiles WHERE diveid=:diveid "
            "ORDER BY pointid");
    // The reads take the columns that the file has.
    case Statement::SelectDive:
        // An older file gets only the columns its layout allows; the text is prepared once, so a
        // layout change needs dropStatements or the old column list stays.
        return "SELECT " + selectedColumns("dives", kDiveColumns) + " FROM dives WHERE diveid=:diveid";
    case Statement::SelectGases:
        return "SELECT " + selectedColumns("gases", kGasColumns) +
               " FROM gases WHERE diveid=:diveid ORDER BY gasid";
    case Statement::SelectSamples:
        return "SELECT " + selectedColumns("profiles", kSampleColumns) +
               " FROM profiles WHERE diveid=:diveid ORDER BY pointid";
    case Statement::DeleteSamples:
        return QStringLiteral("DELETE FROM profiles WHERE diveid=:diveid");
    case Statement::DeleteGases: return QStringLiteral("DELETE FROM gases WHERE diveid=:diveid");
    case Statement::DeleteDive: return QStringLiteral("DELETE FROM dives WHERE diveid=:diveid");
    case Statement::ClearDives: return QStringLiteral("DELETE FROM dives");
    case Statement::ClearSamples: return QStringLiteral("DELETE FROM profiles");
    case Statement::ClearGases: return QStringLiteral("DELETE FROM gases");
    // Only positive numbers for the serial come back; rows holding 0, a negative number or NULL
    // fail the comparison.
    case Statement::DiveNumbers:
        return QStringLiteral(
            "SELECT diveNumber FROM dives WHERE serial=:serial AND diveNumber > 0");
    case Statement::StoreUserInformation:
        return QStringLiteral(
            "UPDATE dives SET place=:place, site=:site, buddy=:buddy WHERE diveid=:diveid");
    case Statement::RenameComputer:
        // IS NOT also names the dives whose computer name is NULL.
        return QStringLiteral("UPDATE dives SET computer=:computer "
                              "WHERE serial=:serial AND computer IS NOT :samecomputer");
    case Statement::SerialOfDive:
        return QStringLiteral("SELECT serial FROM dives WHERE diveid=:diveid");
    case Statement::NameOfSameComputer:
        // The dive's own stored serial, whatever it is: rows of older versions
        // may hold an empty one or none.
        return QStringLiteral("SELECT 1 FROM dives self, dives other WHERE self.diveid=:diveid "
                              "AND other.name=:name AND other.serial IS self.serial");
    case Statement::RenameDive:
        return QStringLiteral("UPDATE dives SET name=:name WHERE diveid=:diveid");
    case Statement::DistinctSerials:
        return QStringLiteral("SELECT DISTINCT serial FROM dives ORDER BY serial");
    case Statement::ComputersOfSerial:
        // IS: a serial read back as NULL (rows of older versions) names the
        // rows that have none.
        return QStringLiteral(
            "SELECT DISTINCT computer FROM dives WHERE serial IS :serial ORDER BY computer");
    case Statement::DistinctComputers:
        return QStringLiteral("SELECT DISTINCT computer FROM dives ORDER BY computer");
    case Statement::MarkUploaded:
        return QStringLiteral("UPDATE dives SET uploaded=:uploaded WHERE diveid=:diveid");
    // Counts a dive as not uploaded when uploaded is NULL or 0, and returns those dives oldest
    // first.
    case Statement::NotUploadedPelavix:
        return QStringLiteral("SELECT diveid FROM dives WHERE computer='Pelavix' "
                              "AND (uploaded IS NULL OR uploaded=0) ORDER BY datetime ASC");
    // Count only sizes the cache of statements; it has no text.
    case Statement::Count: break;
    }
    return {};
}

namespace {

// The named placeholders of a statement, in the order of their first use.
QList<QString> placeholdersOf(const QString& text)
{
    // A colon followed by an identifier, compiled once. "name=:name AND serial=:serial" gives
    // ":name", ":serial"; a name used twice is kept once, so exec takes one value per distinct
    // name.
    static const QRegularExpression placeholder(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*"));
    QList<QString> names;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        if (!names.contains(match.captured()))
            names.append(match.captured());
    }
    return names;
}

} // namespace

// Returns the cached statement, preparing it on first request. Returns null when the database is
// closed or preparing fails; a failed prepare leaves the slot empty, so the next call tries again.
// Each statement lives in its own unique_ptr, so the pointer stays valid until dropStatements.
DiveDb::PreparedStatement* DiveDb::prepared(Statement statement) const
{
    if (!isOpen())
        return nullptr;
    const auto index = std::size_t(statement);
    if (mStatements.empty())
        mStatements.resize(std::size_t(Statement::Count));
    if (!mStatements[index]) {
        auto fresh = std::make_unique<PreparedStatement>();
        fresh->query = QSqlQuery(mDatabase);
        // Every read here moves only with next, so the driver need not keep the rows it has
        // passed.
        fresh->query.setForwardOnly(true);
        const QString text = textOf(statement);
        if (!fresh->query.prepare(text)) {
            debugQueryError(fresh->query);
            return nullptr;
        }
        fresh->placeholders = placeholdersOf(text);
        mStatements[index] = std::move(fresh);
    }
    return mStatements[index].get();
}

// On a failed exec the query is finished, so it keeps no pending rows or lock, and an empty Run
// (false) comes back. A Run points into the cached query, so it must be let go before the same
// statement runs again.
DiveDb::Run DiveDb::run(Statement statement, std::initializer_list<QVariant> values) const
{
    PreparedStatement* ready = prepared(statement);
    if (!ready)
        return {};
    if (!ready->exec(values)) {
        debugQueryError(ready->query);
        ready->query.finish();
        return {};
    }
    return Run(&ready->query);
}

// One-off text on a fresh, unprepared query, kept out of the cache; an error is passed to
// debugQueryError and gives false.
bool DiveDb::execute(const QString& text) const
{
    QSqlQuery query(mDatabase);
    if (query.exec(text))
        return true;
    debugQueryError(query);
    return false;
}

// Destroys every prepared query; the next call of prepared resizes the cache and prepares afresh.
// Any Run into a dropped query must be gone by then.
void DiveDb::dropStatements()
{
    mStatements.clear();
}

// Runs each statement with the same values, in order, and all_of stops at the first failure; e.g.
// {DeleteGases, DeleteSamples} with {id} deletes the gases, then the samples. Each Run is let go
// at once, which finishes its query. An empty list gives true.
bool DiveDb::runEach(std::initializer_list<Statement> statements,
                     std::initializer_list<QVariant> values)
{
    return std::all_of(statements.begin(), statements.end(), [this, values](Statement statement) {
        return bool(run(statement, values));
    });
}
