#pragma once

#include "divedb/divedb.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <utility>

// What every job of DiveDb runs its statements through: the statements that
// run more than once, prepared once and kept, the runs that read their rows,
// and the write transactions.

namespace divedbstatements {

// Texts are bound as values, never NULL, so that a lookup by an empty name
// finds the dive stored with it.
QVariant textValue(const QString& text);

} // namespace divedbstatements

// Every statement that runs more than once, prepared on first use.
enum class DiveDb::Statement : int {
    Begin,
    Commit,
    Rollback,
    CountDives,
    MaxDiveId,
    NewDiveId,
    DiveByName,
    InsertDive,
    UpdateDive,
    InsertGas,
    InsertSample,
    WriteFigures,
    ReadBackDive,
    ReadBackRewrittenDive,
    ReadBackGases,
    ReadBackSamples,
    SelectDive,
    SelectGases,
    SelectSamples,
    DeleteSamples,
    DeleteGases,
    DeleteDive,
    ClearDives,
    ClearSamples,
    ClearGases,
    DiveNumbers,
    StoreUserInformation,
    RenameComputer,
    SerialOfDive,
    NameOfSameComputer,
    RenameDive,
    DistinctSerials,
    ComputersOfSerial,
    DistinctComputers,
    MarkUploaded,
    NotUploadedPelavix,
    Count
};

// A prepared statement and its placeholders. Values are bound by name: for
// the SQLite driver that costs a look-up where binding by position builds a
// name for each value.
struct DiveDb::PreparedStatement
{
    QSqlQuery query;
    QList<QString> placeholders;

    // The values in the order of the placeholders, one for each.
    bool exec(std::initializer_list<QVariant> values)
    {
        Q_ASSERT(qsizetype(values.size()) == placeholders.size());
        auto name = placeholders.cbegin();
        for (const QVariant& value : values)
            query.bindValue(*name++, value);
        return query.exec();
    }
};

// A statement that ran; a SELECT's rows are read through it, and the
// statement lets go of them (and of its read lock) when it goes.
class DiveDb::Run
{
public:
    Run() = default;
    explicit Run(QSqlQuery* query)
        : mQuery(query)
    {}
    Run(Run&& other) noexcept
        : mQuery(std::exchange(other.mQuery, nullptr))
    {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    Run& operator=(Run&&) = delete;
    ~Run()
    {
        if (mQuery)
            mQuery->finish();
    }

    explicit operator bool() const { return mQuery != nullptr; }
    QSqlQuery* operator->() const { return mQuery; }
    QSqlQuery& operator*() const { return *mQuery; }

private:
    QSqlQuery* mQuery = nullptr;
};

// A write transaction. BEGIN IMMEDIATE takes the write lock at once, so that
// a busy file fails here and not half-way. Unless committed, it is rolled
// back when it goes; a commit that fails is rolled back too.
class DiveDb::Transaction
{
public:
    explicit Transaction(const DiveDb& db)
        : mDb(db)
        , mBegun(bool(db.run(Statement::Begin, {})))
    {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (mBegun)
            rollBack();
    }

    bool begun() const { return mBegun; }

    bool commit()
    {
        if (!mDb.run(Statement::Commit, {}))
            return false;
        mBegun = false;
        return true;
    }

private:
    // The error that made the transaction fail stays the last error: a
    // rollback that finds no transaction (SQLite ended it already) is no news.
    void rollBack()
    {
        if (PreparedStatement* rollback = mDb.prepared(Statement::Rollback)) {
            rollback->query.exec();
            rollback->query.finish();
        }
    }

    const DiveDb& mDb;
    bool mBegun;
};
