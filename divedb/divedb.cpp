#include "divedb/divedb.h"

// The destructor drops the prepared statements and the check of the file,
// whose types live there.
#include "divedb/divedbstatements.h"
#include "divedb/wholefilecheck.h"

#include <QCoreApplication>

DiveDb::DiveDb()
    : mDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")))
{
    // The instance lives on past the application: a check under way ends
    // with the application, not in the middle of its reading.
    qAddPostRoutine([] { instance()->endFileCheck(); });
}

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
