#include "divedb/divedb.h"

// The destructor drops the prepared statements, whose type lives there.
#include "divedb/divedbstatements.h"

DiveDb::DiveDb()
    : mDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")))
{}

DiveDb::~DiveDb() = default;

DiveDb* DiveDb::instance()
{
    static DiveDb* const db = new DiveDb;
    return db;
}

// The stand-ins are stored in English whatever the interface language: the
// duplicate check and the computer groups compare them with what older runs
// stored.
QString DiveDb::storedComputerName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("No name") : name;
}

QString DiveDb::storedSerial(const QString& serial)
{
    return serial.isEmpty() ? QStringLiteral("No serial number") : serial;
}
