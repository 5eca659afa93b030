/*
 * Runs statements directly on the sqlite3 connection behind Qt's SQLite driver. handleOf extracts
 * the raw connection from the driver, and the free functions use it to classify error codes and to
 * ask about the file. A SqliteStatement prepares its statement and binds values when constructed.
 * It is then either stepped row by row with next() or bound again with bind() and run() as often
 * as needed. fail() records the error and finalizes the statement, after which bind, run, next and
 * rowHolds all return false.
 */
#include "divedb/sqlitestatement.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

namespace {

// The connection of Qt's SQLite driver.
sqlite3* handleOf(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // The driver hands out its connection inside a QVariant. Checking the type name rejects a
    // handle of any other type, and the function then returns nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool sameBytes(const void* stored, int size, const QByteArray& bytes)
{
    // The sizes are compared first, and memcmp is skipped for size 0, where SQLite may give a null
    // pointer for the stored value.
    return size == bytes.size() && (size == 0 || std::memcmp(stored, bytes.constData(), size_t(size)) == 0);
}

} // namespace

// A file that is no database at all fails every statement with SQLite's own
// reason, which says so.
bool reportsDamage(int sqliteCode)
{
    // The low byte is the primary code, so extended codes built on SQLITE_CORRUPT count as damage
    // too.
    return (sqliteCode & 0xff) == SQLITE_CORRUPT;
}

bool reportsBusy(int sqliteCode)
{
    // Both primary codes, with any extended variant, are treated alike as the file being held.
    return (sqliteCode & 0xff) == SQLITE_BUSY || (sqliteCode & 0xff) == SQLITE_LOCKED;
}

// A write that the system refused (a file size limit, a full disk) leaves
// SQLite's "disk I/O error": the system's own words say why.
QString systemReason(const QSqlDatabase& database, int sqliteCode)
{
    const int primary = sqliteCode & 0xff;
    sqlite3* handle = handleOf(database);
    // Only I/O and full-disk failures are asked about. Any other code, or a missing connection,
    // gives an empty reason.
    if ((primary != SQLITE_IOERR && primary != SQLITE_FULL) || handle == nullptr)
        return {};
    // A zero errno means the last failure recorded no system error, and it yields an empty string.
    const int error = sqlite3_system_errno(handle);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

bool opensReadOnly(const QSqlDatabase& database)
{
    sqlite3* handle = handleOf(database);
    // sqlite3_db_readonly returns -1 for an unknown schema name, which counts as not read-only
    // here.
    return handle != nullptr && sqlite3_db_readonly(handle, "main") == 1;
}

QString databaseFile(const QSqlDatabase& database)
{
    sqlite3* handle = handleOf(database);
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

SqliteStatement::SqliteStatement(const QSqlDatabase& database, const QString& text, const QList<QVariant>& values)
    : SqliteStatement(handleOf(database), text, values)
{}

SqliteStatement::SqliteStatement(sqlite3* connection, const QString& text, const QList<QVariant>& values)
    : mHandle(connection)
{
    // Without a connection, mStatement stays null, so every later bind, run and next returns
    // false.
    if (mHandle == nullptr) {
        mError = QCoreApplication::translate("DiveDb", "The database is not open");
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // The byte length is passed along, so the prepare does not depend on the text's terminator.
    if (const int code = sqlite3_prepare_v2(mHandle, utf8.constData(), int(utf8.size()), &mStatement, nullptr);
        code != SQLITE_OK) {
        fail(code);
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Placeholders are numbered from 1, so value i goes to placeholder i + 1.
        if (!bind(int(i + 1), values.at(i))) {
            fail(sqlite3_errcode(mHandle));
            return;
        }
    }
}

SqliteStatement::~SqliteStatement()
{
    // sqlite3_finalize does nothing with a null statement, so destroying a statement that failed
    // or never prepared needs no check.
    sqlite3_finalize(mStatement);
}

bool SqliteStatement::bind(int index, const QVariant& value)
{
    switch (value.typeId()) {
    // An invalid QVariant has no type id and binds as NULL.
    case QMetaType::UnknownType: return sqlite3_bind_null(mStatement, index) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::LongLong:
    // Int and UInt both widen to 64 bits without loss.
    case QMetaType::UInt: return bind(index, SqlValue(value.toLongLong()));
    case QMetaType::Double: return bind(index, SqlValue(value.toDouble()));
    // Any other type goes through toString and binds as text.
    default: return bind(index, SqlValue(value.toString()));
    }
}

bool SqliteStatement::bind(int index, const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        return sqlite3_bind_int64(mStatement, index, *integer) == SQLITE_OK;
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(mStatement, index, *real) == SQLITE_OK;
    if (const auto* text = std::get_if<QString>(&value)) {
        // Never NULL: an empty text is bound as one.
        const QByteArray utf8 = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // at the end of this block.
        return sqlite3_bind_text(mStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    // The three checks above leave only the QByteArray alternative.
    const QByteArray& blob = std::get<QByteArray>(value);
    return sqlite3_bind_blob(mStatement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::bind(std::span<const SqlValue> values)
{
    if (mStatement == nullptr)
        return false;
    // Reset rewinds a statement that was stepped but keeps its earlier bindings, so placeholders
    // beyond the values given keep their old values.
    sqlite3_reset(mStatement);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!bind(int(i + 1), values[i])) {
            fail(sqlite3_errcode(mHandle));
            return false;
        }
    }
    return true;
}

bool SqliteStatement::run()
{
    if (mStatement == nullptr)
        return false;
    const int result = sqlite3_step(mStatement);
    // SQLITE_ROW also counts as success, so a select given to run() performs only its first step.
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        fail(result);
        return false;
    }
    // Resetting at once lets the next bind() and run() reuse the prepared statement.
    sqlite3_reset(mStatement);
    return true;
}

int SqliteStatement::changes() const
{
    // This counts the rows changed by the connection's most recent INSERT, UPDATE or DELETE,
    // whichever statement ran it.
    return mHandle ? sqlite3_changes(mHandle) : 0;
}

void SqliteStatement::fail(int code)
{
    mErrorCode = code;
    mError = QString::fromUtf8(sqlite3_errmsg(mHandle));
    sqlite3_finalize(mStatement);
    // From here on error() and errorCode() keep the reason, and every stepping or binding call
    // returns false.
    mStatement = nullptr;
}

bool SqliteStatement::next()
{
    if (mStatement == nullptr)
        return false;
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(result);
    return false;
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(mStatement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(mStatement, column);
}

double SqliteStatement::real(int column) const
{
    // A number kept as text reads as Qt's driver reads it: a stored "nan"
    // stays not a number instead of becoming 0.
    if (sqlite3_column_type(mStatement, column) == SQLITE_TEXT) {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
        return QByteArray(utf8, sqlite3_column_bytes(mStatement, column)).trimmed().toDouble();
    }
    return sqlite3_column_double(mStatement, column);
}

QString SqliteStatement::text(int column) const
{
    // The byte count is read after sqlite3_column_text, so it measures the text as converted to
    // UTF-8.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(mStatement, column));
}

bool SqliteStatement::columnHolds(int column, const SqlValue& value) const
{
    const int type = sqlite3_column_type(mStatement, column);
    if (const auto* integer = std::get_if<qint64>(&value)) {
        // An integer matches an integer column, or a text column whose bytes are exactly its
        // decimal form: 42 matches "42" but not "042" or " 42".
        if (type == SQLITE_INTEGER)
            return sqlite3_column_int64(mStatement, column) == *integer;
        return type == SQLITE_TEXT && sameBytes(sqlite3_column_text(mStatement, column),
                                                sqlite3_column_bytes(mStatement, column),
                                                QByteArray::number(*integer));
    }
    if (const auto* real = std::get_if<double>(&value))
        return (type == SQLITE_FLOAT || type == SQLITE_INTEGER) && sqlite3_column_double(mStatement, column) == *real;
    if (const auto* text = std::get_if<QString>(&value))
        return type == SQLITE_TEXT &&
               sameBytes(sqlite3_column_text(mStatement, column), sqlite3_column_bytes(mStatement, column),
                         text->toUtf8());
    // Anything else is a blob, matched byte for byte and only in a blob column, so an empty text
    // never matches an empty blob.
    return type == SQLITE_BLOB && sameBytes(sqlite3_column_blob(mStatement, column),
                                            sqlite3_column_bytes(mStatement, column), std::get<QByteArray>(value));
}

bool SqliteStatement::rowHolds(std::span<const SqlValue> values) const
{
    // A row with fewer columns than values cannot hold them. Columns beyond the values given are
    // not checked.
    if (mStatement == nullptr || sqlite3_column_count(mStatement) < int(values.size()))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!columnHolds(int(i), values[i]))
            return false;
    }
    return true;
}
