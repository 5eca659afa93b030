#pragma once

#include <QList>
#include <QString>

struct sqlite3;

namespace testkit {

// The dive database's own connection (Qt's default one), through SQLite's
// interface; null when it is not open.
sqlite3* diveDbConnection();

// Records the statements that run on the dive database's own connection
// while it lives; made once the file is open (opening another file opens
// another connection).
class StatementTrace
{
public:
    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // How many of the statements run so far hold the text.
    int count(const QString& text) const;

private:
    static int record(unsigned event, void* trace, void* statement, void* text);

    sqlite3* mConnection;
    QList<QString> mStatements;
};

} // namespace testkit
