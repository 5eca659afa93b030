#pragma once

#include "divedb/diveinfo.h"

#include <QList>
#include <QString>
#include <QVariant>

// The statement of the dive list for a filter and a sort: the filter becomes a
// condition whose values (serials, date bounds) are bound, never written into
// the text.
struct DiveListQuery
{
    // Where the largest time and depth of each dive come from: the table of
    // figures that writes keep, or, in a file that could not be brought up
    // to date, the figures computed for the list (computedfigures).
    enum class Figures { Kept, Computed };
    // Which dives: all, or those found readable in a damaged file
    // (readabledives).
    enum class Dives { All, Readable };

    QString text;
    QList<QVariant> values; // in the order of the placeholders

    static DiveListQuery forFilter(const Filter& filter, SortField field, SortOrder order,
                                   Figures figures = Figures::Kept, Dives dives = Dives::All);
    // The statement of one dive's row, with its id to bind as ":diveid".
    static QString forOneDive(Figures figures = Figures::Kept);
};

// The date bounds of a filter, seconds since the epoch, both included: from
// the start date (plus the start time) to the end date, or the start date,
// plus one day (or plus the end time).
struct DateRange
{
    qint64 from = 0;
    qint64 to = 0;

    static DateRange ofFilter(const Filter& filter);
};

// The figures of the dive list of a file that keeps none: the samples of each
// dive are read on their own, so that a page of samples that cannot be read
// costs only the figures of the dives on it, into a table of the connection
// (never of the file, which may be read-only).
namespace computedfigures {

extern const char* const create;
extern const char* const clear;
// The ids of the dives whose figures are computed: all, those found
// readable, or the one bound.
extern const char* const allDives;
extern const char* const readableDives;
extern const char* const oneDive;
// The largest time and depth of the dive bound (NULL without samples).
extern const char* const ofDive;
// Keeps the figures of a dive: its id, its largest time and depth.
extern const char* const keep;

} // namespace computedfigures

// The dives of a damaged file whose rows can be read, into a table of the
// connection: a page of the dives table that cannot be read fails any list
// that reads the whole table, but the dives of its other pages can still be
// reached by their ids.
namespace readabledives {

extern const char* const create;
extern const char* const clear;
// The ids after the one bound, in order.
extern const char* const after;
// Reaches the first id after the one bound: fails while that id lies on a
// page that cannot be read.
extern const char* const reach;
extern const char* const keep;

} // namespace readabledives
