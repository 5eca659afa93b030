#include "divedb/divedb.h"

#include "divedb/sqlitestatement.h"

#include <QSqlError>
#include <QSqlQuery>

// The last error, and the rules that a file found damaged takes no more
// writes until another file is opened, and that a read-only one takes none.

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
    if (!mDamaged && !mFileChecked) {
        SqliteStatement check(mDatabase, QStringLiteral("PRAGMA quick_check(1)"));
        const bool sound = check.next() && check.text(0) == QLatin1String("ok") && !check.next();
        if (!check.error().isEmpty()) {
            noteError(check);
            return false;
        }
        mFileChecked = true;
        if (!sound)
            markDamaged();
    }
    if (mDamaged)
        mLastError = damagedMessage();
    return !mDamaged;
}
