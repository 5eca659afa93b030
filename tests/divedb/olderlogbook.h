#pragma once

#include "divemodel/dive.h"

#include <QList>
#include <QString>

namespace testkit {

// The logbook files of the versions before today's, each built with the
// tables that its version created.
enum class LogbookVersion {
    // The first version: the dives and their samples with their first
    // columns, no table of gases.
    Oldest,
    // A later one: the table of gases (without the gas class), and the
    // columns that it added to the first two, with the types it gave them.
    Older,
};

// Writes a logbook of that version holding the dives (ids from 1), each row
// with the columns that version had. Empty text, or what went wrong.
QString writeOlderLogbook(const QString& path, LogbookVersion version, const QList<Dive>& dives);

// Adds the dives (ids from `firstId`) to a logbook of today's version as an
// older version does: every column of their rows, but no figures for the
// dive list. Empty text, or what went wrong.
QString addDivesAsAnOlderVersion(const QString& path, int firstId, const QList<Dive>& dives);

// How the program opens its next logbook file: it never waits for a file
// that another program holds, and, when `readOnly`, it gets the file
// read-only, as SQLite gives it a file that its user may not write. Set so,
// a test means the same whoever runs it (root may write any file). Takes
// effect at the next DiveDb::setDatabase.
void setNextLogbookOpening(bool readOnly);

} // namespace testkit
