#include "divedb/divedb.h"

#include "divedb/divedbstatements.h"
#include "divedb/diveschema.h"

#include <QSqlError>
#include <QSqlQuery>

// Opening a file: the tables of a new one, and the columns and figures that a
// file of an older version lacks, added in one transaction.

int DiveDb::setDatabase(const QString& path)
{
    dropStatements();
    endFileCheck();
    mDamaged = false;
    mFileChecked = false;
    if (mDatabase.isOpen())
        mDatabase.close();
    // An empty name would make SQLite open a temporary file, which loses
    // every dive at exit.
    if (path.isEmpty())
        return NotOpen;
    mDatabase.setDatabaseName(path);
    mUpToDate = false;
    mOlderFile = false;
    if (!mDatabase.open()) {
        mLastError = mDatabase.lastError().text();
        return NotOpen;
    }
    const int result = upgrade();
    beginFileCheck();
    if (result != Success) {
        // The reason stays the last error.
        const QString reason = mLastError;
        mOlderFile = holdsDiveTables();
        mLastError = reason;
    }
    return result;
}

int DiveDb::upgrade()
{
    {
        Transaction transaction(*this);
        if (!transaction.begun())
            return SqlFailed;
        if (const int result = migrate(); result != Success)
            return result;
        if (!transaction.commit())
            return SqlFailed;
    }
    mUpToDate = true;
    mOlderFile = false;
    return Success;
}

bool DiveDb::retryUpgrade()
{
    if (mUpToDate || !mOlderFile)
        return mUpToDate;
    // Another program's lock makes the attempt fail at once: the window does
    // not freeze for it, and a later attempt tries again.
    QSqlQuery timeout(mDatabase);
    const int waited =
        timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next() ? timeout.value(0).toInt() : 0;
    timeout.finish();
    execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    // Nor does the check of the whole file, whose read lock the upgrade would
    // wait for: it stops, and begins again on the file as the upgrade leaves it.
    const bool checking = bool(mFileCheck);
    endFileCheck();
    const QString before = mLastError;
    const bool upgraded = upgrade() == Success;
    // A file that is still older keeps the reason it gave when it was opened.
    if (!upgraded)
        mLastError = before;
    if (checking)
        beginFileCheck();
    execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(waited));
    return upgraded;
}

bool DiveDb::holdsDiveTables() const
{
    QSqlQuery tables(mDatabase);
    return tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                                      "name IN ('dives', 'profiles')")) &&
           tables.next() && tables.value(0).toInt() == 2;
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

bool DiveDb::checkField(const QString& table, const QString& column, FieldType type, QString* error)
{
    // The schema answers without reading a single row.
    QSqlQuery columns;
    columns.setForwardOnly(true);
    if (columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        while (columns.next()) {
            if (columns.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    QSqlQuery add;
    if (add.exec(
            QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, fieldTypeName(type))))
        return true;
    if (error)
        *error = add.lastError().text();
    return false;
}

int DiveDb::migrate()
{
    QSqlQuery names(mDatabase);
    names.setForwardOnly(true);
    if (!names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                   "substr(name, 1, 7) <> 'sqlite_'"))) {
        debugQueryError(names);
        return SqlFailed;
    }
    QList<QString> tables;
    while (names.next())
        tables.append(names.value(0).toString());
    names.finish();

    if (tables.isEmpty()) {
        if (const int result = createTableDives(); result != Success)
            return result;
        if (const int result = createTableProfiles(); result != Success)
            return result;
    }
    if (!tables.contains(QStringLiteral("gases"))) {
        if (const int result = createTableGases(); result != Success)
            return result;
    }
    if (const int result = bringColumnsUpToDate(); result != Success)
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

int DiveDb::bringColumnsUpToDate()
{
    for (const diveschema::ColumnCheck& check : diveschema::migratedColumns()) {
        if (!checkField(QString::fromLatin1(check.table), QString::fromLatin1(check.column),
                        check.type, &mLastError))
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
