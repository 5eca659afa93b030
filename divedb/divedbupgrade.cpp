#include "divedb/divedb.h"

#include "divedb/divedbstatements.h"
#include "divedb/diveschema.h"
#include "divedb/sqlitestatement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// Opening a file: the tables of a new one, and the columns and figures that a
// file of an older version lacks, added in one transaction; a file that
// could not be brought up to date is read as it is.

int DiveDb::setDatabase(const QString& path)
{
    forgetFile();
    if (mDatabase.isOpen())
        mDatabase.close();
    // An empty name would make SQLite open a temporary file, which loses
    // every dive at exit.
    if (path.isEmpty()) {
        mLastError = tr("No file name was given for the logbook");
        return NotOpen;
    }
    mDatabase.setDatabaseName(path);
    if (!mDatabase.open()) {
        mLastError = mDatabase.lastError().text();
        return NotOpen;
    }
    mReadOnly = opensReadOnly(mDatabase);
    const int result = bringUpToDate();
    beginFileCheck();
    return result;
}

void DiveDb::forgetFile()
{
    dropStatements();
    endFileCheck();
    mDamaged = false;
    mListMissesDives = false;
    mFileChecked = false;
    mState = FileState::Unusable;
    mReadOnly = false;
    mOlderLayout.reset();
    mFiguresMissing = false;
}

namespace {

// Whether the file has every table and column of today's version.
bool hasTodaysColumns(const LogbookLayout& layout)
{
    for (const char* table : {"dives", "profiles", "gases", "divefigures"}) {
        if (!layout.hasTable(QString::fromLatin1(table)))
            return false;
    }
    const auto columns = diveschema::migratedColumns();
    return std::all_of(columns.begin(), columns.end(), [&layout](const diveschema::ColumnCheck& check) {
        return layout.hasColumn(QString::fromLatin1(check.table), QString::fromLatin1(check.column));
    });
}

} // namespace

int DiveDb::bringUpToDate()
{
    // Looked at first: a file that needs nothing is not written to, so that
    // one of today's version opens as it is when it is read-only or while
    // another program writes to it.
    const std::optional<LogbookLayout> layout = readLayout();
    if (!layout)
        return SqlFailed;
    // A damaged file takes no upgrade.
    if (mDamaged)
        return leaveAsItIs(*layout);
    if (hasTodaysColumns(*layout)) {
        const std::optional<bool> work = findUpgradeWork();
        if (!work)
            return isInUse() ? SqlFailed : leaveAsItIs(*layout);
        if (!*work)
            return becomeUpToDate();
        mFiguresMissing = true;
    }
    if (mReadOnly) {
        mLastError = readOnlyMessage();
        return leaveAsItIs(*layout);
    }
    return upgrade(*layout) == Success ? becomeUpToDate() : leaveAsItIs(*layout);
}

std::optional<LogbookLayout> DiveDb::readLayout()
{
    std::optional<LogbookLayout> layout = readLayoutOnce();
    // SQLite refuses a file cut short as a whole, although most of its pages
    // can still be read: once the file is known to be damaged (it then takes
    // no more writes), it is read as far as it goes.
    if (!layout && mDamaged && execute(QStringLiteral("PRAGMA writable_schema = ON")))
        layout = readLayoutOnce();
    return layout;
}

std::optional<LogbookLayout> DiveDb::readLayoutOnce()
{
    SqliteStatement columns(mDatabase, QString::fromLatin1(diveschema::selectLayout));
    LogbookLayout layout;
    while (columns.next())
        layout.add(columns.text(0), columns.text(1));
    if (!columns.error().isEmpty()) {
        cannotRead(columns);
        return std::nullopt;
    }
    return layout;
}

std::optional<bool> DiveDb::findUpgradeWork()
{
    SqliteStatement work(mDatabase, QString::fromLatin1(diveschema::findUpgradeWork));
    const bool found = work.next() && work.integer(0) != 0;
    if (!work.error().isEmpty()) {
        cannotRead(work);
        return std::nullopt;
    }
    return found;
}

int DiveDb::becomeUpToDate()
{
    mState = FileState::UpToDate;
    mOlderLayout.reset();
    mFiguresMissing = false;
    // Statements prepared for the columns of the older file.
    dropStatements();
    return Success;
}

int DiveDb::leaveAsItIs(const LogbookLayout& layout)
{
    if (layout.holdsDives()) {
        mState = FileState::Older;
        mOlderLayout = layout;
    } else {
        mState = FileState::Unusable;
    }
    return SqlFailed;
}

int DiveDb::cannotRead(const SqliteStatement& statement)
{
    noteError(statement);
    mState = reportsBusy(statement.errorCode()) ? FileState::InUse : FileState::Unusable;
    return SqlFailed;
}

int DiveDb::upgrade(const LogbookLayout& layout)
{
    bool checkStopped = false;
    const int result = [&]() -> int {
        Transaction transaction(*this);
        if (!transaction.begun())
            return SqlFailed;
        // Only now that the upgrade will write does it settle the check of
        // the whole file (of a retried upgrade): an attempt that fails
        // before writes nothing, and leaves the check and its verdict be.
        checkStopped = settleFileCheck();
        // A damaged file takes no upgrade.
        if (mDamaged)
            return SqlFailed;
        if (const int migrated = migrate(layout); migrated != Success)
            return migrated;
        return transaction.commit() ? Success : SqlFailed;
    }();
    // On the file as the upgrade left it.
    if (checkStopped)
        beginFileCheck();
    return result;
}

bool DiveDb::needsUpgrade() const
{
    return isOlderFile() && (mFiguresMissing || (mOlderLayout && !hasTodaysColumns(*mOlderLayout)));
}

bool DiveDb::retriesUpgrade() const
{
    return isOpen() && (isInUse() || (isOlderFile() && !mReadOnly && !mDamaged));
}

bool DiveDb::retryUpgrade()
{
    if (!retriesUpgrade())
        return isUpToDate();
    // Another program's lock makes the attempt fail at once: the window does
    // not freeze for it, and a later attempt tries again.
    QSqlQuery timeout(mDatabase);
    const int waited =
        timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next() ? timeout.value(0).toInt() : 0;
    timeout.finish();
    execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    const QString before = mLastError;
    const bool upgraded = bringUpToDate() == Success;
    // A file that is still not up to date keeps the reason it gave when it
    // was opened, unless the attempt found it damaged.
    if (!upgraded && !mDamaged)
        mLastError = before;
    execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(waited));
    return upgraded;
}

int DiveDb::createTable(const char* statement)
{
    return execute(QString::fromLatin1(statement)) ? Success : SqlFailed;
}

int DiveDb::createTableDives()
{
    return createTable(diveschema::createDives);
}

int DiveDb::createTableProfiles()
{
    return createTable(diveschema::createProfiles);
}

int DiveDb::createTableGases()
{
    return createTable(diveschema::createGases);
}

int DiveDb::migrate(const LogbookLayout& layout)
{
    // The tables created here have every column of today's version.
    QList<QString> created;
    if (layout.isEmpty()) {
        if (const int result = createTableDives(); result != Success)
            return result;
        if (const int result = createTableProfiles(); result != Success)
            return result;
        created << QStringLiteral("dives") << QStringLiteral("profiles");
    }
    if (!layout.hasTable(QStringLiteral("gases"))) {
        if (const int result = createTableGases(); result != Success)
            return result;
        created << QStringLiteral("gases");
    }
    if (const int result = bringColumnsUpToDate(layout, created); result != Success)
        return result;
    if (!keepDiveFigures())
        return SqlFailed;

    QSqlQuery version(mDatabase);
    if (version.exec(QStringLiteral("PRAGMA user_version")) && version.next() &&
        version.value(0).toInt() < 1) {
        version.finish();
        if (!execute(QStringLiteral("PRAGMA user_version = 1")))
            return SqlFailed;
    }
    return Success;
}

int DiveDb::bringColumnsUpToDate(const LogbookLayout& layout, const QList<QString>& created)
{
    for (const diveschema::ColumnCheck& check : diveschema::migratedColumns()) {
        const QString table = QString::fromLatin1(check.table);
        const QString column = QString::fromLatin1(check.column);
        if (created.contains(table) || layout.hasColumn(table, column))
            continue;
        // A table that the file lacks and that was not created fails here.
        if (!execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, fieldTypeName(check.type))))
            return SqlFailed;
    }
    return execute(QStringLiteral("UPDATE dives SET uploaded=0 WHERE uploaded IS NULL"))
               ? Success
               : SqlFailed;
}

bool DiveDb::keepDiveFigures()
{
    if (!execute(QString::fromLatin1(diveschema::createFigures)))
        return false;
    for (const char* trigger : diveschema::createFiguresTriggers) {
        if (!execute(QString::fromLatin1(trigger)))
            return false;
    }
    // Dives written by an older version (or by any program that dropped their
    // figures) get them once; for a file kept by this version there is none.
    return execute(QString::fromLatin1(diveschema::fillMissingFigures));
}
