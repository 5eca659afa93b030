/*
 * Reaches the SQLite handle beneath Qt's default database connection and uses it to record every
 * statement run there. A StatementTrace installs SQLite's statement trace when it is built and
 * removes it when destroyed, so it only sees statements run during its lifetime.
 */
#include "diveconnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

namespace testkit {

sqlite3* diveDbConnection()
{
    // Passing false looks up the connection without opening it.
    const QSqlDatabase database = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    const QVariant handle = database.isOpen() ? database.driver()->handle() : QVariant();
    // Only the QSQLITE driver hands back a sqlite3* handle; any other driver or a closed database
    // gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

StatementTrace::StatementTrace()
    : mConnection(diveDbConnection())
{
    sqlite3_trace_v2(mConnection, SQLITE_TRACE_STMT, &StatementTrace::record, this);
}

StatementTrace::~StatementTrace()
{
    // A zero mask with no callback removes the trace.
    sqlite3_trace_v2(mConnection, 0, nullptr, nullptr);
}

int StatementTrace::count(const QString& text) const
{
    // Counts statements, not occurrences, so a statement holding the text twice counts once.
    return int(std::count_if(mStatements.cbegin(), mStatements.cend(),
                             [&text](const QString& statement) { return statement.contains(text); }));
}

int StatementTrace::record(unsigned, void* trace, void*, void* text)
{
    // For SQLITE_TRACE_STMT the last argument is the statement's SQL text. Returning 0 is what
    // SQLite expects from a trace callback.
    static_cast<StatementTrace*>(trace)->mStatements.append(QString::fromUtf8(static_cast<const char*>(text)));
    return 0;
}

} // namespace testkit
