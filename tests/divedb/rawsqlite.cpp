/*
 * Wraps one sqlite3 handle, opened read-write and creating the file if absent, and closed by the
 * destructor. exec runs a whole script, rows steps one prepared statement and converts each value
 * by its stored type, and value, columns and snapshot are built on rows. Failures leave their text
 * in mLastError; a failed prepare in rows gives an empty list.
 */
#include "rawsqlite.h"

#include <sqlite3.h>

namespace testkit {

RawSqlite::RawSqlite(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &mHandle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that carries the message, so the message is
        // read first; resetting the handle to null makes isOpen false.
        mLastError = QString::fromUtf8(sqlite3_errmsg(mHandle));
        sqlite3_close(mHandle);
        mHandle = nullptr;
        return;
    }
    // As a program that uses SQLite does, it waits for the locks of the
    // program under test: a logbook just opened is read whole once, aside.
    sqlite3_busy_timeout(mHandle, 60000);
}

RawSqlite::~RawSqlite()
{
    // sqlite3_close accepts a null handle, so a failed open needs no check here.
    sqlite3_close(mHandle);
}

bool RawSqlite::exec(const QString& sql)
{
    char* error = nullptr;
    // sqlite3_exec stops at the first failing statement; the statements before it stay applied.
    if (sqlite3_exec(mHandle, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    mLastError = QString::fromUtf8(error ? error : sqlite3_errmsg(mHandle));
    sqlite3_free(error);
    return false;
}

QList<QList<QVariant>> RawSqlite::rows(const QString& sql)
{
    QList<QList<QVariant>> result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(mHandle, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        mLastError = QString::fromUtf8(sqlite3_errmsg(mHandle));
        return result;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QList<QVariant> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // The type is that of each stored value, not of the declared column, so one column can
            // give qint64 in one row and QString in another.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER: row.append(qint64(sqlite3_column_int64(statement, i))); break;
            case SQLITE_FLOAT: row.append(sqlite3_column_double(statement, i)); break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
                break;
            case SQLITE_BLOB:
                row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                      sqlite3_column_bytes(statement, i)));
                break;
            default: row.append(QVariant()); break;
            }
        }
        result.append(row);
    }
    sqlite3_finalize(statement);
    return result;
}

QVariant RawSqlite::value(const QString& sql)
{
    const QList<QList<QVariant>> all = rows(sql);
    // A query that fails or returns no row gives a null QVariant.
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

QList<QString> RawSqlite::columns(const QString& table)
{
    QList<QString> names;
    for (const QList<QVariant>& row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names.append(row.at(1).toString() + ' ' + row.at(2).toString());
    return names;
}

QString RawSqlite::snapshot()
{
    QString all;
    for (const char* table : {"dives", "gases", "profiles", "divefigures"}) {
        // Ordering by the first two columns makes the text independent of the order rows were
        // written, so two snapshots of the same content compare equal.
        for (const auto& row : rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table))) {
            all += table;
            for (const QVariant& value : row)
                all += '|' + (value.isNull() ? QStringLiteral("NULL") : value.toString());
            all += '\n';
        }
    }
    return all;
}

} // namespace testkit
