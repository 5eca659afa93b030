#include "divedb/divedb.h"

#include "divedb/sqlitestatement.h"
#include "divedb/wholefilecheck.h"

#include <QSqlError>
#include <QSqlQuery>

// The last error, and the rules that a file found damaged takes no more
// writes until another file is opened, and that a read-only one takes none;
// the first write waits for the verdict of the check of the whole file.

void DiveDb::debugQueryError(const QSqlQuery& query) const
{
    // Qt's driver gives SQLite's code as the native one.
    noteError(query.lastError().text(), query.lastError().nativeErrorCode().toInt());
}

void DiveDb::noteError(const QString& text, int sqliteCode) const
{
    if (reportsDamage(sqliteCode))
        markDamaged();
    else if (const QString reason = systemReason(mDatabase, sqliteCode); !reason.isEmpty())
        mLastError = reason;
    else
        mLastError = text;
}

void DiveDb::noteError(const SqliteStatement& statement) const
{
    noteError(statement.error(), statement.errorCode());
}

void DiveDb::markDamaged() const
{
    mDamaged = true;
    mLastError = damagedMessage();
}

bool DiveDb::refuseNotOpen() const
{
    mLastError = tr("The database is not open");
    return false;
}

QString DiveDb::readOnlyMessage()
{
    return tr("The logbook is read-only: nothing can be written to it, so no dive can be stored, changed or "
              "deleted. Its dives can still be read.");
}

QString DiveDb::damagedMessage()
{
    return tr("The logbook is damaged: to keep the dives it holds, nothing more is written to it "
              "until the program is started again. Its dives can still be read.");
}

bool DiveDb::mayWrite()
{
    if (mReadOnly) {
        mLastError = readOnlyMessage();
        return false;
    }
    // Writing into a damaged file can overwrite the pages of other dives: the
    // whole file is checked before the first write.
    if (!mDamaged && !mFileChecked && !checkWholeFile())
        return false;
    if (mDamaged)
        mLastError = damagedMessage();
    return !mDamaged;
}

bool DiveDb::checkWholeFile()
{
    // Moved out first: the hook called while the verdict is waited for runs
    // the event loop, and no call made from there may destroy the check
    // being waited for.
    const std::unique_ptr<WholeFileCheck> check = std::move(mFileCheck);
    if (check) {
        check->verdict(mWriteProgress);
        if (takeVerdictOf(*check))
            return true;
    }
    // A check that could not run aside runs here, as the write waits; so
    // does one of a file that another program wrote to since it began.
    SqliteStatement wholeFile(mDatabase, WholeFileCheck::statementText());
    const bool sound = WholeFileCheck::findsSound(wholeFile);
    if (!wholeFile.error().isEmpty()) {
        noteError(wholeFile);
        return false;
    }
    acceptVerdict(sound);
    return true;
}

bool DiveDb::takeVerdictOf(WholeFileCheck& check)
{
    using Verdict = WholeFileCheck::Verdict;
    const std::optional<Verdict> verdict = check.givenVerdict();
    if (!verdict || *verdict == Verdict::NotRun || changesByOthers() != mChangesAtCheck)
        return false;
    acceptVerdict(*verdict == Verdict::Sound);
    return true;
}

void DiveDb::acceptVerdict(bool sound)
{
    mFileChecked = true;
    if (!sound)
        markDamaged();
}

bool DiveDb::settleFileCheck()
{
    if (!mFileCheck)
        return false;
    const bool taken = takeVerdictOf(*mFileCheck);
    endFileCheck();
    return !taken;
}

void DiveDb::beginFileCheck()
{
    // A file that takes no writes needs no verdict.
    if (!isOpen() || mReadOnly || mDamaged)
        return;
    mChangesAtCheck = changesByOthers();
    mFileCheck = std::make_unique<WholeFileCheck>(databaseFile(mDatabase));
}

qint64 DiveDb::changesByOthers() const
{
    SqliteStatement version(mDatabase, QStringLiteral("PRAGMA data_version"));
    return version.next() ? version.integer(0) : -1;
}

void DiveDb::endFileCheck()
{
    mFileCheck.reset();
}
