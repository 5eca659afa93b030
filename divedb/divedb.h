#pragma once

#include "divedb/diveinfo.h"
#include "divedb/divelistquery.h"
#include "divedb/diveschema.h"
#include "divedb/logbooklayout.h"
#include "divemodel/dive.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QSqlQuery;
class QVariant;
class SqliteStatement;
class WholeFileCheck;

// The dive database "diveDB.db": the one owner of its connection. It creates
// the tables of a new file, brings the columns of an older file up to date,
// and stores, reads, lists and edits dives. Every operation that writes more
// than one statement runs in a transaction of its own: a dive is written
// whole or not at all.
class DiveDb : public QObject
{
    Q_OBJECT

public:
    // The result codes of the operations.
    enum Result : int {
        Success = 0,
        NotOpen = 1,       // the database is not open (or could not be opened)
        AlreadyStored = 2, // a dive of the same name and serial number is stored
        SqlFailed = 3,     // a statement failed; the transaction was rolled back
        NotFound = 4,      // no stored dive to update
    };

    // The one instance, made on first use and kept for the whole run.
    static DiveDb* instance();

    // Opens (or creates) the file and brings it up to date, in one
    // transaction: a file that cannot be brought up to date is left as it
    // was, and one that needs nothing is not written to. Opening another
    // file closes the one before.
    int setDatabase(const QString& path);
    // Whether the open file is of today's version (also when read-only).
    bool isUpToDate() const { return mState == FileState::UpToDate; }
    // Whether the open file is one of an older version that could not be
    // brought up to date (read-only, locked by another program, damaged):
    // its dives are listed and read with the columns it has, and the last
    // error says why.
    bool isOlderFile() const { return mState == FileState::Older; }
    // Whether another program held the file so closely when it was opened
    // that it could not be read at all: it is looked at again, and brought
    // up to date if need be, at the next use.
    bool isInUse() const { return mState == FileState::InUse; }
    // Whether the file was opened read-only: nothing is written to it.
    bool isReadOnly() const { return mReadOnly; }
    // Whether the file was found damaged: nothing more is written to it.
    bool isDamaged() const { return mDamaged; }
    // Whether the file, as far as it could be read, lacks tables or columns
    // of today's version or figures that the upgrade adds. A damaged file of
    // today's version is read as it is for its damage alone.
    bool needsUpgrade() const;
    // Whether the upgrade of a file that is not up to date is tried again
    // (not for a file that is read-only or damaged).
    bool retriesUpgrade() const;
    // Tries again to bring an older file up to date, without waiting for a
    // lock that another program holds; true once the file is up to date.
    bool retryUpgrade();
    int createTableDives();
    int createTableProfiles();
    int createTableGases();
    // Keeps the text of the query's error as the last error.
    void debugQueryError(const QSqlQuery& query) const;
    QString lastError() const { return mLastError; }
    // What a write says once the file was found damaged: from then on,
    // until another file is opened, nothing more is written; reading goes on.
    static QString damagedMessage();
    // What a write says to a file opened read-only; reading goes on.
    static QString readOnlyMessage();

    int getNbDives() const;
    int getMaxDiveId() const;
    // The id of the dive of that name and (stored) serial, or -1.
    int getDiveByName(const QString& name, const QString& serial) const;
    // Stores a new dive under the largest id plus one (past the largest id an
    // int holds, under the first free one), replacing whatever rows were left
    // under that id. A sample value that is not a finite number refuses the
    // dive (3, nothing written, the reason as the last error). The dive is
    // read back before it is committed: when the file does not give back what
    // was written, nothing is stored and the file counts as damaged.
    int storeDive(const Dive& dive);
    // Loads a stored dive and computes what its samples give; on any failure
    // (a sample value that is not a finite number among them) returns false,
    // with the reason as the last error, and leaves `dive` as it was. A file
    // that could not be upgraded is tried again first.
    bool readDive(int id, Dive& dive);
    int updateDive(const Dive& dive);
    // Rewrites a stored dive, read back before the commit as a store is.
    int updateDiveById(int id, const Dive& dive);

    // Appends the dives that the filter keeps, grouped by computer and sorted
    // inside each group; `groupCount` gets the number of computer groups.
    // False, with the reason as the last error and nothing appended, when
    // the list cannot be read (a database that is not open lists nothing).
    bool getDives(const Filter& filter, QList<DiveInfo>& out, int& groupCount, SortField field,
                  SortOrder order) const;
    // Whether the last list left out dives that a damaged page of the file
    // hides; the dives of its other pages were listed.
    bool listMissesDives() const { return mListMissesDives; }
    bool getDiveInfo(int id, DiveInfo& info) const;
    // The computer's dive numbers already stored for the serial.
    QList<unsigned short> getDiveIdsByComputer(const QString& serial) const;
    int storeUserInformation(int id, const UserInformation& info);
    // Gives every dive of the serial the computer's name; `changed` tells
    // whether any dive had another.
    int checkComputerNameBySerial(const QString& serial, const QString& computerName,
                                  bool& changed);
    // False when another dive of the same computer (stored serial) has the
    // name (isNameTaken), or, with the reason as the last error, when the
    // name cannot be checked or the dive cannot be renamed.
    bool renameDive(int id, const QString& newName);
    // Whether a dive stored with the same serial as dive `id`, that one
    // included, has the name; false, with the reason as the last error, when
    // that cannot be read.
    bool isNameTaken(int id, const QString& name) const;
    QString getSerialOfDive(int id) const;
    // Deletes the dive's rows; a file that could not be upgraded is tried
    // again first, and a table that it lacks is left alone.
    bool deleteDive(int id);
    // The distinct serials; `names` gets, for each, its computer names joined
    // with ", ".
    QList<QString> getDistinctSerialNumber(QList<QString>& names) const;
    QList<QString> getDistinctComputerName() const;
    bool markUploaded(int id, bool uploaded);
    QList<int> getNotUploadedPelavixDiveIds() const;
    int clearDatabase();

    // Called every few thousand samples while a dive is written, and every
    // few milliseconds while a write waits for the check of the whole file,
    // so that the window does not freeze; the hook must not use the database
    // (a write it starts fails, the one under way goes on).
    void setWriteProgress(std::function<void()> hook) { mWriteProgress = std::move(hook); }

    // The texts that stand for an empty computer name and serial number.
    static QString storedComputerName(const QString& name);
    static QString storedSerial(const QString& serial);

private:
    // What the open file turned out to be.
    enum class FileState {
        Unusable, // not open, no logbook, or it could not be created or upgraded
        UpToDate,
        Older,
        InUse,
    };
    enum class Statement : int;
    struct PreparedStatement;
    class Transaction;
    class Run;

    DiveDb();
    ~DiveDb() override;

    QString textOf(Statement statement) const;
    // The columns of the table as a statement of the open file selects them:
    // in a file that could not be upgraded, those it lacks give NULL.
    QString selectedColumns(const char* table, std::span<const char* const> columns) const;
    // Whether the open file has the table (every table, once up to date).
    bool hasTable(const char* table) const;
    // Keeps an error as the last error; one that says the file is damaged
    // stops every write.
    void noteError(const QString& text, int sqliteCode) const;
    void noteError(const SqliteStatement& statement) const;
    void markDamaged() const;
    // Whether dives may be written; false, with the damage as the last error,
    // once the file was found damaged. The first write after opening needs
    // the verdict of the check of the whole file.
    bool mayWrite();
    // Takes the verdict of the check begun at opening, waiting for it if it
    // still runs; a check that could not run aside runs here. False, with
    // the reason as the last error, when the file could not be checked.
    bool checkWholeFile();
    // Takes the verdict that the check has given when it holds for the file
    // as it is now: the check ran, and no other program wrote to the file
    // since it began. False, taking nothing, otherwise.
    bool takeVerdictOf(WholeFileCheck& check);
    // The file was checked: writes need no other verdict; a damaged one
    // takes no more writes.
    void acceptVerdict(bool sound);
    // For a write that is about to begin without waiting for the check (the
    // retried upgrade, once its transaction has begun): takes the verdict
    // given, or else stops the check, whose read lock the commit would wait
    // for; true when a check was stopped, to begin again once the write is
    // over.
    bool settleFileCheck();
    // Begins the check of the file just opened, aside.
    void beginFileCheck();
    // SQLite's count of what other connections (other programs) committed
    // to the file, as this connection saw it; -1 when it cannot be read.
    qint64 changesByOthers() const;
    // Stops the check under way, if any, and closes its connection.
    void endFileCheck();
    bool isOpen() const { return mDatabase.isOpen(); }
    // False, with the reason as the last error: the database is not open.
    bool refuseNotOpen() const;
    // The statement, prepared on first use and kept; null (after recording
    // the error) when it cannot be prepared.
    PreparedStatement* prepared(Statement statement) const;
    // Runs a prepared statement with its values bound in order.
    Run run(Statement statement, std::initializer_list<QVariant> values) const;
    // The first column of every row of a query.
    QList<QVariant> firstColumn(Statement statement, std::initializer_list<QVariant> values) const;
    // Runs a statement text once.
    bool execute(const QString& text) const;
    void dropStatements();

    // Whether a dive stored with the same serial as dive `id`, that one
    // included, has the name; none, with the reason as the last error, when
    // that cannot be read.
    std::optional<bool> nameTaken(int id, const QString& name) const;
    // The id of a new dive; -1, after recording why, when there is none.
    int newDiveId() const;
    // False, after recording why, when a sample holds a value that is not a
    // finite number.
    bool refuseNonFiniteSamples(const Dive& dive) const;

    int createTable(const char* statement);
    // Forgets all that was learnt of the file before.
    void forgetFile();
    // Looks at the open file and brings it up to date if it needs it.
    int bringUpToDate();
    // The file's tables and columns; null, after recording why, when it
    // cannot be read.
    std::optional<LogbookLayout> readLayout();
    std::optional<LogbookLayout> readLayoutOnce();
    // Whether a file of today's tables and columns needs the upgrade all the
    // same; null, after recording why, when the file cannot tell.
    std::optional<bool> findUpgradeWork();
    // Brings the open file up to date in one transaction.
    int upgrade(const LogbookLayout& layout);
    int migrate(const LogbookLayout& layout);
    int becomeUpToDate();
    // A file that could not be brought up to date: one that holds dives is
    // read as it is.
    int leaveAsItIs(const LogbookLayout& layout);
    // A file that could not be looked at: another program may hold it.
    int cannotRead(const SqliteStatement& statement);
    // Adds the columns that the tables of the file lack, as its layout
    // tells; the tables `created` just now have them all.
    int bringColumnsUpToDate(const LogbookLayout& layout, const QList<QString>& created);
    bool keepDiveFigures();
    bool readDiveRow(int id, Dive& dive) const;
    // The rows written, or -1 when the statement failed.
    int writeDiveRow(Statement statement, int id, const Dive& dive);
    bool writeGases(int id, const Dive& dive);
    bool writeSamples(int id, const Dive& dive);
    bool writeFigures(int id);
    // Whether the dive reads back, row for row, as the statement `diveRow`
    // names its columns; a file that gives back something else is damaged.
    bool readsBackAsWritten(Statement diveRow, int id, const Dive& dive) const;
    // Whether the select gives exactly `rows` rows, row i holding rowOf(i).
    template <typename RowOf>
    bool readsBack(Statement select, int id, qsizetype rows, const RowOf& rowOf) const;
    // The rows of a dive list statement; false, after recording the error,
    // when it fails.
    bool listRows(const DiveListQuery& list, QList<DiveInfo>& rows) const;
    // The rows of the dives that the filter keeps, among all or the readable
    // ones, with their figures.
    bool listDives(const Filter& filter, SortField field, SortOrder order, DiveListQuery::Dives dives,
                   QList<DiveInfo>& rows) const;
    // Finds the dives whose rows can be read in a damaged file
    // (readabledives); whether any could not be is set, or nothing when the
    // search itself fails.
    std::optional<bool> findReadableDives() const;
    // The first id after `after` from which the dives table can be read
    // again, past a page that cannot be; none when no such id is found.
    std::optional<qint64> firstReachableIdAfter(qint64 after) const;
    // The figures of the list in a file that keeps none, computed from the
    // samples of each dive on its own (of the one dive, or of all or the
    // readable ones); false, after recording why, when they cannot be.
    bool computeFigures(std::optional<int> id, DiveListQuery::Dives dives = DiveListQuery::Dives::All) const;
    bool readGases(int id, Dive& dive) const;
    bool readSamples(int id, Dive& dive) const;
    // Whether a query's rows were read to their end; the error is kept otherwise.
    bool readToTheEnd(const QSqlQuery& rows) const;
    // Runs the statements in order with the same values; stops at the first
    // that fails.
    bool runEach(std::initializer_list<Statement> statements,
                 std::initializer_list<QVariant> values);

    QSqlDatabase mDatabase;
    FileState mState = FileState::Unusable;
    bool mReadOnly = false;
    // The tables and columns of a file that could not be upgraded; none
    // once the file is up to date.
    std::optional<LogbookLayout> mOlderLayout;
    // Whether a file of today's layout was found to lack figures.
    bool mFiguresMissing = false;
    mutable QString mLastError;
    // What this session learnt of the file since it was opened.
    mutable bool mDamaged = false;
    mutable bool mListMissesDives = false;
    bool mFileChecked = false;
    std::unique_ptr<WholeFileCheck> mFileCheck;
    qint64 mChangesAtCheck = -1;
    mutable std::vector<std::unique_ptr<PreparedStatement>> mStatements;
    std::function<void()> mWriteProgress;
};
