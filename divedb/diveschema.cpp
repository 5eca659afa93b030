/*
 * Holds the SQL of the logbook file. It covers the CREATE statements of the dives, samples and
 * gases tables, and the figures table with its triggers that drop stale figures. It also holds the
 * statements that compute figures from samples and the queries that opening uses to read a file's
 * layout and decide whether an upgrade is due. Finally it lists the columns that an older file may
 * lack.
 */
#include "divedb/diveschema.h"

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Real: return QStringLiteral("REAL");
    case FieldType::Text: return QStringLiteral("TEXT");
    case FieldType::Blob: return QStringLiteral("BLOB");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

namespace diveschema {

// uploaded defaults to 0 for rows inserted from now on. Older rows that gained the column later
// hold NULL, which is what findUpgradeWork looks for.
const char* const createDives =
    "CREATE TABLE dives (diveid INTEGER, name TEXT, computer TEXT, datetime INTEGER, serial TEXT, "
    "divermode INTEGER, divemode INTEGER, ocdivemode INTEGER, gfslow INTEGER, gfshigh INTEGER, "
    "waterdensity INTEGER, psurf INTEGER, period INTEGER, alerts INTEGER, alertsAI INTEGER, "
    "computertype INTEGER, firmwareversion TEXT, place TEXT, site TEXT, buddy TEXT, "
    "diveNumber INTEGER, uploaded INTEGER DEFAULT 0, gasSet INTEGER, diverN2 BLOB, diverHe BLOB, "
    "PRIMARY KEY(diveid))";

// Each sample is keyed by dive and point, so a dive's samples share the leading diveid of the key.
const char* const createProfiles =
    "CREATE TABLE profiles (diveid INTEGER, pointid INTEGER, time REAL, depth REAL, "
    "temperature REAL, OTU REAL, CNS REAL, decoCeiling REAL, gradientFactor REAL, "
    "alertFlag INTEGER, alertAI INTEGER, tissues BLOB, gasindex INTEGER, battery INTEGER, "
    "tankPressure INTEGER, gfLow INTEGER, gfHigh INTEGER, ppo2 REAL, tankPressureTxIndex INTEGER, "
    "alertPelavix INTEGER, PRIMARY KEY(diveid, pointid))";

const char* const createGases =
    "CREATE TABLE gases (diveid INTEGER, gasid INTEGER, o2 INTEGER, he INTEGER, "
    "gasClass INTEGER, PRIMARY KEY(diveid, gasid))";

// IF NOT EXISTS lets opening run this on any file, new or old, without failing when the table is
// already there.
const char* const createFigures = "CREATE TABLE IF NOT EXISTS divefigures "
                                  "(diveid INTEGER PRIMARY KEY, maxtime REAL, maxdepth REAL)";

// Both triggers only delete. A dropped figure stays absent, and the list's LEFT JOIN reads NULL
// for it, until writeFiguresOfDive or fillMissingFigures runs for that dive.
const char* const createFiguresTriggers[2] = {
    "CREATE TRIGGER IF NOT EXISTS divefigures_on_delete AFTER DELETE ON dives "
    "BEGIN DELETE FROM divefigures WHERE diveid = OLD.diveid; END",
    // Rewriting a whole dive sets its date; the small edits (name, place,
    // computer name, upload mark) leave it alone and keep the figures.
    "CREATE TRIGGER IF NOT EXISTS divefigures_on_rewrite AFTER UPDATE OF datetime ON dives "
    "BEGIN DELETE FROM divefigures WHERE diveid = OLD.diveid; END",
};

// The LEFT JOIN gives a dive without samples one group whose MAX values are NULL, so it still gets
// a figures row and is not found missing again. INSERT OR REPLACE overwrites any row the dive
// already had.
#define MAREVANE_FIGURES_OF(condition)                                                             \
    "INSERT OR REPLACE INTO divefigures (diveid, maxtime, maxdepth) "                              \
    "SELECT d.diveid, " MAREVANE_FIGURES_OF_SAMPLES " FROM dives d "                               \
    "LEFT JOIN profiles p ON p.diveid = d.diveid WHERE " condition " GROUP BY d.diveid"

// The condition is joined to the statement by string-literal concatenation, so only a literal can
// be passed to the macro.
const char* const writeFiguresOfDive = MAREVANE_FIGURES_OF("d.diveid=:diveid");
// Only dives with no figures row are computed, and the rows already kept are left as they are.
const char* const fillMissingFigures =
    MAREVANE_FIGURES_OF("d.diveid NOT IN (SELECT diveid FROM divefigures)");

#undef MAREVANE_FIGURES_OF

const char* const selectLayout =
    "SELECT m.name, c.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
    "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_'";

// Each test yields 0 or 1 and OR joins them, so the single row is 1 as soon as any test holds.
// Counting the triggers by name means a total under two shows that at least one is missing.
const char* const findUpgradeWork =
    "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
    "AND name IN ('divefigures_on_delete', 'divefigures_on_rewrite')) < 2 "
    "OR (SELECT user_version FROM pragma_user_version) < 1 "
    "OR EXISTS (SELECT 1 FROM dives WHERE uploaded IS NULL) "
    "OR EXISTS (SELECT 1 FROM dives WHERE diveid NOT IN (SELECT diveid FROM divefigures))";

namespace {

// Files of older versions lack some columns. The types are those that older
// versions added, which is why some differ from the CREATE statements; the
// lower-case "tankpressure" names the column tankPressure.
constexpr ColumnCheck kMigratedColumns[] = {
    {"dives", "period", FieldType::Text},
    {"dives", "alerts", FieldType::Text},
    {"dives", "alertsAI", FieldType::Text},
    {"dives", "computertype", FieldType::Text},
    {"dives", "firmwareversion", FieldType::Text},
    {"dives", "place", FieldType::Text},
    {"dives", "site", FieldType::Text},
    {"dives", "buddy", FieldType::Text},
    {"dives", "diveNumber", FieldType::Integer},
    {"dives", "uploaded", FieldType::Integer},
    {"dives", "gasSet", FieldType::Integer},
    {"dives", "divermode", FieldType::Integer},
    {"dives", "ocdivemode", FieldType::Integer},
    {"dives", "diverN2", FieldType::Blob},
    {"dives", "diverHe", FieldType::Blob},
    {"profiles", "alertFlag", FieldType::Integer},
    {"profiles", "alertAI", FieldType::Integer},
    {"profiles", "tissues", FieldType::Integer},
    {"profiles", "gasindex", FieldType::Integer},
    {"profiles", "tankpressure", FieldType::Integer},
    {"profiles", "battery", FieldType::Integer},
    {"profiles", "gfLow", FieldType::Integer},
    {"profiles", "gfHigh", FieldType::Integer},
    {"profiles", "ppo2", FieldType::Integer},
    {"profiles", "tankPressureTxIndex", FieldType::Integer},
    {"profiles", "alertPelavix", FieldType::Integer},
    {"gases", "gasClass", FieldType::Integer},
};

} // namespace

// The span views the static array, so it stays valid for as long as any caller holds it.
std::span<const ColumnCheck> migratedColumns()
{
    return kMigratedColumns;
}

} // namespace diveschema
