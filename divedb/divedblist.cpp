#include "divedb/divedb.h"

#include "divedb/divelistquery.h"
#include "divedb/localdatetimes.h"
#include "divedb/sqlitestatement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The dive list: the rows a filter keeps, sorted and grouped by computer,
// with the figures that the file keeps or, in a file that keeps none, that
// the samples of each dive give.

namespace {

// The columns of a dive list row, as DiveListQuery selects them.
enum ListColumn {
    LstId,
    LstName,
    LstSerial,
    LstDateTime,
    LstComputer,
    LstGfLow,
    LstGfHigh,
    LstMaxTime,
    LstMaxDepth
};

// A file that could not be brought up to date keeps no figures, or not for
// every dive.
DiveListQuery::Figures listedFigures(bool upToDate)
{
    return upToDate ? DiveListQuery::Figures::Kept : DiveListQuery::Figures::Computed;
}

// A figure of the list that is not a finite number (a damaged sample) reads
// 0, like a dive without samples: the dive stays listed, and opening it says
// what is wrong.
double listedFigure(double figure)
{
    return std::isfinite(figure) ? figure : 0.0;
}

// A row of the dive list; its date is set once the dates of every row are known.
DiveInfo diveInfoFrom(const SqliteStatement& row)
{
    DiveInfo info;
    info.id = int(row.integer(LstId));
    info.name = row.text(LstName);
    info.serial = row.text(LstSerial);
    info.computer = row.text(LstComputer);
    info.gfLow = int(row.integer(LstGfLow));
    info.gfHigh = int(row.integer(LstGfHigh));
    info.maxTime = listedFigure(row.real(LstMaxTime));
    info.maxDepth = listedFigure(row.real(LstMaxDepth));
    return info;
}

// Gives each row its local date, the zone read once for them all.
void setLocalDates(QList<DiveInfo>& rows, const QList<qint64>& dates)
{
    if (dates.isEmpty())
        return;
    const auto [first, last] = std::minmax_element(dates.begin(), dates.end());
    const LocalDateTimes local(*first, *last);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].dateTime = local.at(dates.at(i));
}

// The number of computer groups of a sorted list: each row whose serial or
// computer differs from the row before starts one (a first row with neither
// starts none).
int groupCountOf(const QList<DiveInfo>& rows)
{
    int groups = 0;
    QString serial;
    QString computer;
    for (const DiveInfo& row : rows) {
        if (row.serial != serial || row.computer != computer)
            ++groups;
        serial = row.serial;
        computer = row.computer;
    }
    return groups;
}

} // namespace

bool DiveDb::getDives(const Filter& filter, QList<DiveInfo>& out, int& groupCount, SortField field,
                      SortOrder order) const
{
    groupCount = 0;
    mListMissesDives = false;
    if (!isOpen())
        return true;
    QList<DiveInfo> rows;
    if (!listDives(filter, field, order, DiveListQuery::Dives::All, rows)) {
        // A damaged page of the dives fails a list that reads them all: the
        // dives of the other pages are listed all the same.
        if (!mDamaged)
            return false;
        const std::optional<bool> missing = findReadableDives();
        if (!missing || !listDives(filter, field, order, DiveListQuery::Dives::Readable, rows))
            return false;
        mListMissesDives = *missing;
    }
    groupCount = groupCountOf(rows);
    out.append(rows);
    return true;
}

bool DiveDb::listDives(const Filter& filter, SortField field, SortOrder order, DiveListQuery::Dives dives,
                       QList<DiveInfo>& rows) const
{
    return computeFigures(std::nullopt, dives) &&
           listRows(DiveListQuery::forFilter(filter, field, order, listedFigures(isUpToDate()), dives), rows);
}

std::optional<bool> DiveDb::findReadableDives() const
{
    if (!execute(QString::fromLatin1(readabledives::create)) || !execute(QString::fromLatin1(readabledives::clear)))
        return std::nullopt;
    SqliteStatement keep(mDatabase, QString::fromLatin1(readabledives::keep));
    bool missing = false;
    std::optional<qint64> after = std::numeric_limits<qint64>::min();
    while (after) {
        SqliteStatement dives(mDatabase, QString::fromLatin1(readabledives::after), {*after});
        while (dives.next()) {
            after = dives.integer(0);
            const SqlValue id[] = {*after};
            if (!keep.bind(id) || !keep.run()) {
                noteError(keep);
                return std::nullopt;
            }
        }
        if (dives.error().isEmpty())
            return missing;
        noteError(dives);
        if (!reportsDamage(dives.errorCode()))
            return std::nullopt;
        missing = true;
        after = firstReachableIdAfter(*after);
    }
    return missing;
}

std::optional<qint64> DiveDb::firstReachableIdAfter(qint64 after) const
{
    const auto reachable = [this](qint64 id) {
        SqliteStatement reach(mDatabase, QString::fromLatin1(readabledives::reach), {id});
        reach.next();
        return reach.error().isEmpty();
    };
    // Ids are searched for ever further apart until one is reached, then
    // the first of them between the last one missed and it.
    qint64 missed = after;
    qint64 step = 1;
    qint64 reached = 0;
    for (;;) {
        if (missed > std::numeric_limits<qint64>::max() - step)
            return std::nullopt;
        reached = missed + step;
        if (reachable(reached))
            break;
        missed = reached;
        step = step > std::numeric_limits<qint64>::max() / 2 ? std::numeric_limits<qint64>::max() : step * 2;
    }
    while (reached - missed > 1) {
        const qint64 middle = missed + (reached - missed) / 2;
        if (reachable(middle))
            reached = middle;
        else
            missed = middle;
    }
    return reached;
}

bool DiveDb::getDiveInfo(int id, DiveInfo& info) const
{
    QList<DiveInfo> rows;
    if (!computeFigures(id) || !listRows({DiveListQuery::forOneDive(listedFigures(isUpToDate())), {id}}, rows) ||
        rows.isEmpty())
        return false;
    info = rows.constFirst();
    return true;
}

bool DiveDb::listRows(const DiveListQuery& list, QList<DiveInfo>& rows) const
{
    if (!isOpen())
        return false;
    // Thousands of rows: read through SQLite's own interface, the time zone
    // looked up once for all of them.
    SqliteStatement query(mDatabase, list.text, list.values);
    QList<qint64> dates;
    while (query.next()) {
        rows.append(diveInfoFrom(query));
        dates.append(query.integer(LstDateTime));
    }
    if (!query.error().isEmpty()) {
        noteError(query);
        rows.clear();
        return false;
    }
    setLocalDates(rows, dates);
    return true;
}

bool DiveDb::computeFigures(std::optional<int> id, DiveListQuery::Dives which) const
{
    if (isUpToDate())
        return true;
    if (!execute(QString::fromLatin1(computedfigures::create)) ||
        !execute(QString::fromLatin1(computedfigures::clear)))
        return false;
    QList<qint64> ids;
    {
        const char* const text = id                                         ? computedfigures::oneDive
                                 : which == DiveListQuery::Dives::Readable ? computedfigures::readableDives
                                                                           : computedfigures::allDives;
        SqliteStatement dives(mDatabase, QString::fromLatin1(text), id ? QList<QVariant>{*id} : QList<QVariant>{});
        while (dives.next())
            ids.append(dives.integer(0));
        if (!dives.error().isEmpty()) {
            noteError(dives);
            return false;
        }
    }
    SqliteStatement keep(mDatabase, QString::fromLatin1(computedfigures::keep));
    std::optional<SqliteStatement> figures;
    for (const qint64 dive : ids) {
        if (!figures)
            figures.emplace(mDatabase, QString::fromLatin1(computedfigures::ofDive));
        const SqlValue diveId[] = {dive};
        if (!figures->bind(diveId) || !figures->next()) {
            noteError(*figures);
            // A dive whose samples cannot be read is listed all the same,
            // without figures; any other failure fails the list.
            if (!reportsDamage(figures->errorCode()))
                return false;
            figures.reset();
            continue;
        }
        const SqlValue row[] = {dive, figures->real(0), figures->real(1)};
        if (!keep.bind(row) || !keep.run()) {
            noteError(keep);
            return false;
        }
    }
    return true;
}
