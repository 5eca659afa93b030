/*
 * Stores a new dive, or rewrites a stored one, inside one write transaction. The dive row is
 * written first, then its gases, its samples and its figures, and then each part is read back and
 * compared before the commit. Lookups and counts use the cached prepared statements, while the
 * bulk writes and read-backs go through SqliteStatement. Both the bound rows and the expected rows
 * come from the same diverows builders. Any failure returns before the commit, so the Transaction
 * rolls back as it goes, and a read-back that differs marks the file damaged.
 */
#include "divedb/divedb.h"

#include "divedb/divedbstatements.h"
#include "divedb/diverows.h"
#include "divedb/sqlitestatement.h"

#include <algorithm>
#include <iterator>

using divedbstatements::textValue;

// Storing a new dive and rewriting a stored one: each write is read back
// before it is committed.

namespace {

// About 6 ms of writing between two calls of the progress hook.
constexpr qsizetype kSamplesBetweenProgress = 2048;

} // namespace

// 0 both for an empty table and for a failed read or a closed file.
int DiveDb::getNbDives() const
{
    Run count = run(Statement::CountDives, {});
    return count && count->next() ? count->value(0).toInt() : 0;
}

int DiveDb::getMaxDiveId() const
{
    Run max = run(Statement::MaxDiveId, {});
    return max && max->next() ? max->value(0).toInt() : 0;
}

// -1 when no dive has this name and serial, or when the read fails.
int DiveDb::getDiveByName(const QString& name, const QString& serial) const
{
    Run found = run(Statement::DiveByName, {textValue(name), storedSerial(serial)});
    return found && found->next() ? found->value(0).toInt() : -1;
}

// Samples that are not finite are refused before any lock is taken. The lookup by name runs under
// the write lock of BEGIN IMMEDIATE, so no other writer can store the same dive between that check
// and the insert.
int DiveDb::storeDive(const Dive& dive)
{
    if (!isOpen())
        return NotOpen;
    if (!refuseNonFiniteSamples(dive))
        return SqlFailed;
    Transaction transaction(*this);
    if (!transaction.begun() || !mayWrite())
        return SqlFailed;
    if (getDiveByName(dive.name, dive.computerSerial) >= 0)
        return AlreadyStored;
    // id < 1 covers both a failed read and a file with no free id, since newDiveId gives -1 for
    // either.
    const int id = newDiveId();
    if (id < 1)
        return SqlFailed;
    // Rows that an older program or an interrupted write left under the new
    // id are not the new dive's: they go before it is written.
    if (!runEach({Statement::DeleteGases, Statement::DeleteSamples}, {id}) ||
        writeDiveRow(Statement::InsertDive, id, dive) < 0 || !writeGases(id, dive) ||
        !writeSamples(id, dive) || !writeFigures(id) ||
        !readsBackAsWritten(Statement::ReadBackDive, id, dive))
        return SqlFailed;
    return transaction.commit() ? Success : SqlFailed;
}

// -1 on a failed statement or a NULL result; only the NULL case sets a message of its own here.
int DiveDb::newDiveId() const
{
    Run row = run(Statement::NewDiveId, {});
    if (!row)
        return -1;
    if (!row->next() || row->value(0).isNull()) {
        mLastError = tr("No free dive id is left in the database");
        return -1;
    }
    return row->value(0).toInt();
}

// Counts samples from 1: a bad third line gives "Sample 3".
bool DiveDb::refuseNonFiniteSamples(const Dive& dive) const
{
    const auto bad = std::find_if(dive.lines.cbegin(), dive.lines.cend(),
                                  [](const DiveLine& line) { return !line.hasFiniteValues(); });
    if (bad == dive.lines.cend())
        return true;
    mLastError = tr("Sample %1 of the dive holds a value that is not a finite number")
                     .arg(std::distance(dive.lines.cbegin(), bad) + 1);
    return false;
}

int DiveDb::updateDive(const Dive& dive)
{
    if (!isOpen())
        return NotOpen;
    const int id = getDiveByName(dive.name, dive.computerSerial);
    return id < 0 ? NotFound : updateDiveById(id, dive);
}

int DiveDb::updateDiveById(int id, const Dive& dive)
{
    if (!isOpen())
        return NotOpen;
    if (id < 0)
        return NotFound;
    if (!refuseNonFiniteSamples(dive))
        return SqlFailed;
    Transaction transaction(*this);
    if (!transaction.begun() || !mayWrite())
        return SqlFailed;
    // 0 changed rows means no row had the id.
    const int rewritten = writeDiveRow(Statement::UpdateDive, id, dive);
    if (rewritten < 0)
        return SqlFailed;
    // No dive of that id: nothing else is written.
    if (rewritten == 0)
        return NotFound;
    // Gases and samples are deleted and written anew, so a dive that now has fewer samples leaves
    // none of the old ones behind.
    if (!runEach({Statement::DeleteGases, Statement::DeleteSamples}, {id}) ||
        !writeGases(id, dive) || !writeSamples(id, dive) || !writeFigures(id) ||
        !readsBackAsWritten(Statement::ReadBackRewrittenDive, id, dive))
        return SqlFailed;
    return transaction.commit() ? Success : SqlFailed;
}

// The dive's rows go through SQLite's own interface: for a long dive, Qt's
// driver costs more than SQLite does.
int DiveDb::writeDiveRow(Statement statement, int id, const Dive& dive)
{
    // Returns SQLite's count of changed rows, or -1 when binding or running fails; noteError
    // records the reason.
    SqliteStatement write(mDatabase, textOf(statement));
    const bool bound = statement == Statement::InsertDive
                           ? write.bind(diverows::insertedDive(id, dive))
                           : write.bind(diverows::rewrittenDive(id, dive));
    if (!bound || !write.run()) {
        noteError(write);
        return -1;
    }
    return write.changes();
}

bool DiveDb::writeGases(int id, const Dive& dive)
{
    SqliteStatement insert(mDatabase, textOf(Statement::InsertGas));
    for (qsizetype i = 0; i < dive.gases.size(); ++i) {
        if (!insert.bind(diverows::gas(id, i, dive.gases.at(i))) || !insert.run()) {
            noteError(insert);
            return false;
        }
    }
    return true;
}

bool DiveDb::writeSamples(int id, const Dive& dive)
{
    SqliteStatement insert(mDatabase, textOf(Statement::InsertSample));
    for (qsizetype i = 0; i < dive.lines.size(); ++i) {
        // With 5000 samples the hook runs at i = 2048 and i = 4096, before those samples are
        // written, and never before the first.
        if (mWriteProgress && i > 0 && i % kSamplesBetweenProgress == 0)
            mWriteProgress();
        if (!insert.bind(diverows::sample(id, i, dive.lines.at(i))) || !insert.run()) {
            noteError(insert);
            return false;
        }
    }
    return true;
}

bool DiveDb::writeFigures(int id)
{
    return bool(run(Statement::WriteFigures, {id}));
}

template <typename RowOf>
bool DiveDb::readsBack(Statement select, int id, qsizetype rows, const RowOf& rowOf) const
{
    // Compares row by row and stops at the first mismatch; the result is whole only when exactly
    // rows rows match and no further row follows. E.g. 3 samples expected and 2 stored: same is 2,
    // whole is false, and the file is marked damaged. A read error returns false without marking
    // it.
    SqliteStatement read(mDatabase, textOf(select), {id});
    qsizetype same = 0;
    while (same < rows && read.next() && read.rowHolds(rowOf(same)))
        ++same;
    const bool whole = same == rows && !read.next();
    if (!read.error().isEmpty()) {
        noteError(read);
        return false;
    }
    // Rows missing, changed or more of them: the file does not keep what it
    // is given.
    if (!whole)
        markDamaged();
    return whole;
}

bool DiveDb::readsBackAsWritten(Statement diveRow, int id, const Dive& dive) const
{
    // Exactly one dive row is expected; insertedDive builds it for a stored dive and rewrittenDive
    // for a rewrite, matching the columns each read-back selects.
    const bool sameRow =
        diveRow == Statement::ReadBackDive
            ? readsBack(diveRow, id, 1, [&](qsizetype) { return diverows::insertedDive(id, dive); })
            : readsBack(diveRow, id, 1, [&](qsizetype) { return diverows::rewrittenDive(id, dive); });
    // The gases and then the samples are checked only when everything before them matched, because
    // && short-circuits.
    return sameRow &&
           readsBack(Statement::ReadBackGases, id, dive.gases.size(),
                     [&](qsizetype i) { return diverows::gas(id, i, dive.gases.at(i)); }) &&
           readsBack(Statement::ReadBackSamples, id, dive.lines.size(),
                     [&](qsizetype i) { return diverows::sample(id, i, dive.lines.at(i)); });
}
