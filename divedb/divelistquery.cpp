/*
 * Builds the SQL of the dive list. selectRows picks the columns and joins each dive to its largest
 * time and depth, read either from the file's table of figures or from the connection's temporary
 * one. forFilter turns the filter into a WHERE clause, collecting the bound values in placeholder
 * order, then appends the ORDER BY. forOneDive reuses the same columns for a single id. The two
 * namespaces hold the statements that create and fill the temporary tables these queries read.
 */
#include "divedb/divelistquery.h"

#include "divedb/diveschema.h"

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// The columns of a dive list row, in the order DiveDb reads them.
QString selectRows(DiveListQuery::Figures figures)
{
    // Computed reads the temporary table that the computedfigures statements fill, so that table
    // must exist and be filled on this same connection before the list runs.
    const QString source = figures == DiveListQuery::Figures::Kept ? QStringLiteral("divefigures")
                                                                     : QStringLiteral("temp.listfigures");
    // The LEFT JOIN keeps a dive that has no figures row, and its maxtime and maxdepth then read
    // NULL.
    return QStringLiteral("SELECT d.diveid, d.name, d.serial, d.datetime, d.computer, d.gfslow, "
                          "d.gfshigh, f.maxtime, f.maxdepth FROM dives d LEFT JOIN %1 f "
                          "ON f.diveid = d.diveid")
        .arg(source);
}

QString sortKey(SortField field)
{
    switch (field) {
    case SortField::Date: return QStringLiteral("d.datetime");
    // A dive without figures sorts as 0, so it comes first in ascending order and last in
    // descending order.
    case SortField::Duration: return QStringLiteral("COALESCE(f.maxtime, 0)");
    case SortField::MaxDepth: return QStringLiteral("COALESCE(f.maxdepth, 0)");
    }
    // Reached only for a value outside the enum; forFilter then leaves this key out of the ORDER
    // BY.
    return {};
}

} // namespace

namespace computedfigures {

const char* const create = "CREATE TEMP TABLE IF NOT EXISTS listfigures "
                           "(diveid INTEGER PRIMARY KEY, maxtime REAL, maxdepth REAL)";
const char* const clear = "DELETE FROM temp.listfigures";
const char* const allDives = "SELECT diveid FROM dives";
const char* const readableDives = "SELECT diveid FROM temp.readabledives";
const char* const oneDive = "SELECT diveid FROM dives WHERE diveid = ?";
const char* const ofDive = "SELECT " MAREVANE_FIGURES_OF_SAMPLES " FROM profiles p WHERE p.diveid = ?";
const char* const keep = "INSERT OR REPLACE INTO temp.listfigures (diveid, maxtime, maxdepth) VALUES (?, ?, ?)";

} // namespace computedfigures

namespace readabledives {

const char* const create = "CREATE TEMP TABLE IF NOT EXISTS readabledives (diveid INTEGER PRIMARY KEY)";
const char* const clear = "DELETE FROM temp.readabledives";
const char* const after = "SELECT diveid FROM dives WHERE diveid > ? ORDER BY diveid";
const char* const reach = "SELECT diveid FROM dives WHERE diveid > ? ORDER BY diveid LIMIT 1";
const char* const keep = "INSERT INTO temp.readabledives (diveid) VALUES (?)";

} // namespace readabledives

DateRange DateRange::ofFilter(const Filter& filter)
{
    DateRange range;
    range.from = filter.startDate.toSecsSinceEpoch();
    // Example without byTime: a start date whose midnight is S gives from S and to S + 86400. With
    // byTime, a start of 08:00 and an end of 17:00 give from S + 28800 and to S + 61200, because
    // base is taken before the start time is added.
    const qint64 base = filter.byEndDate ? filter.endDate.toSecsSinceEpoch() : range.from;
    qint64 span = kSecondsPerDay;
    if (filter.byTime) {
        // msecsSinceStartOfDay counts milliseconds, so dividing by 1000 drops any fraction of a
        // second.
        range.from += filter.startTime.msecsSinceStartOfDay() / 1000;
        span = filter.endTime.msecsSinceStartOfDay() / 1000;
    }
    range.to = base + span;
    return range;
}

DiveListQuery DiveListQuery::forFilter(const Filter& filter, SortField field, SortOrder order,
                                       Figures figures, Dives dives)
{
    DiveListQuery query;
    // Each readable dive is looked up by its id: the pages that cannot be
    // read are never reached.
    QString condition = dives == Dives::Readable ? QStringLiteral("d.diveid IN (SELECT diveid FROM temp.readabledives)")
                                                 : QString();
    // The serials are joined with OR inside parentheses, and the group is joined with AND to the
    // other conditions. If byComputer is set but no serials are given, no computer condition is
    // added at all.
    if (filter.byComputer && !filter.serials.isEmpty()) {
        if (!condition.isEmpty())
            condition += QStringLiteral(" AND ");
        QString alternatives;
        for (const QString& serial : filter.serials) {
            if (!alternatives.isEmpty())
                alternatives += QStringLiteral(" OR ");
            // A computer stored without a serial is found by a null one.
            alternatives += QStringLiteral("d.serial IS ?");
            // A null QString becomes an invalid QVariant, which binds as NULL so that IS matches a
            // NULL serial. An empty but non-null serial is bound as empty text instead.
            query.values.append(serial.isNull() ? QVariant() : QVariant(serial));
        }
        condition += '(' + alternatives + ')';
    }
    if (filter.byDate) {
        const DateRange range = DateRange::ofFilter(filter);
        if (!condition.isEmpty())
            condition += QStringLiteral(" AND ");
        // Both bounds are inclusive, and their two values follow any serial values, matching the
        // order of the placeholders.
        condition += QStringLiteral("d.datetime >= ? AND d.datetime <= ?");
        query.values.append(range.from);
        query.values.append(range.to);
    }

    query.text = selectRows(figures);
    if (!condition.isEmpty())
        query.text += QStringLiteral(" WHERE ") + condition;
    // The rows of one computer stay together: serial, then name, then the key.
    query.text += QStringLiteral(" ORDER BY d.serial, d.computer");
    const QString key = sortKey(field);
    if (!key.isEmpty())
        query.text += ", " + key + (order == SortOrder::Ascending ? " ASC" : " DESC");
    // The id is the last tie-breaker, so dives that are equal on every other key still come out in
    // a fixed order.
    query.text += QStringLiteral(", d.diveid");
    return query;
}

QString DiveListQuery::forOneDive(Figures figures)
{
    // This uses a named placeholder, unlike the positional ones of forFilter, so the caller binds
    // the id by name.
    return selectRows(figures) + QStringLiteral(" WHERE d.diveid = :diveid");
}
