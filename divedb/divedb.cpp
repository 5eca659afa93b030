#include "divedb/divedb.h"

#include "divedb/divecolumns.h"
#include "divedb/divedbstatements.h"
#include "divedb/divelistquery.h"
#include "divedb/diverows.h"
#include "divedb/localdatetimes.h"
#include "divedb/sqlitestatement.h"
#include "divemodel/diveanalysis.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace divecolumns;
using divedbstatements::textValue;

namespace {

// The columns of a dive list row, as DiveListQuery selects them.
enum ListColumn {
    LstId,
    LstName,
    LstSerial,
    LstDateTime,
    LstComputer,
    LstGfLow,
    LstGfHigh,
    LstMaxTime,
    LstMaxDepth
};

// A file that could not be brought up to date has no table of figures.
DiveListQuery::Figures listedFigures(bool upToDate)
{
    return upToDate ? DiveListQuery::Figures::Kept : DiveListQuery::Figures::FromSamples;
}

// A figure of the list that is not a finite number (a damaged sample) reads
// 0, like a dive without samples: the dive stays listed, and opening it says
// what is wrong.
double listedFigure(double figure)
{
    return std::isfinite(figure) ? figure : 0.0;
}

// A row of the dive list; its date is set once the dates of every row are known.
DiveInfo diveInfoFrom(const SqliteStatement& row)
{
    DiveInfo info;
    info.id = int(row.integer(LstId));
    info.name = row.text(LstName);
    info.serial = row.text(LstSerial);
    info.computer = row.text(LstComputer);
    info.gfLow = int(row.integer(LstGfLow));
    info.gfHigh = int(row.integer(LstGfHigh));
    info.maxTime = listedFigure(row.real(LstMaxTime));
    info.maxDepth = listedFigure(row.real(LstMaxDepth));
    return info;
}

// Gives each row its local date, the zone read once for them all.
void setLocalDates(QList<DiveInfo>& rows, const QList<qint64>& dates)
{
    if (dates.isEmpty())
        return;
    const auto [first, last] = std::minmax_element(dates.begin(), dates.end());
    const LocalDateTimes local(*first, *last);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].dateTime = local.at(dates.at(i));
}

QList<QString> textsOf(const QList<QVariant>& values)
{
    QList<QString> texts;
    texts.reserve(values.size());
    for (const QVariant& value : values)
        texts.append(value.toString());
    return texts;
}

// The number of computer groups of a sorted list: each row whose serial or
// computer differs from the row before starts one (a first row with neither
// starts none).
int groupCountOf(const QList<DiveInfo>& rows)
{
    int groups = 0;
    QString serial;
    QString computer;
    for (const DiveInfo& row : rows) {
        if (row.serial != serial || row.computer != computer)
            ++groups;
        serial = row.serial;
        computer = row.computer;
    }
    return groups;
}

} // namespace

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

// --- Listing and edits ---------------------------------------------------------

bool DiveDb::getDives(const Filter& filter, QList<DiveInfo>& out, int& groupCount, SortField field,
                      SortOrder order) const
{
    groupCount = 0;
    if (!isOpen())
        return true;
    QList<DiveInfo> rows;
    if (!listRows(DiveListQuery::forFilter(filter, field, order, listedFigures(mUpToDate)), rows))
        return false;
    groupCount = groupCountOf(rows);
    out.append(rows);
    return true;
}

bool DiveDb::getDiveInfo(int id, DiveInfo& info) const
{
    QList<DiveInfo> rows;
    if (!listRows({DiveListQuery::forOneDive(listedFigures(mUpToDate)), {id}}, rows) ||
        rows.isEmpty())
        return false;
    info = rows.constFirst();
    return true;
}

bool DiveDb::listRows(const DiveListQuery& list, QList<DiveInfo>& rows) const
{
    if (!isOpen())
        return false;
    // Thousands of rows: read through SQLite's own interface, the time zone
    // looked up once for all of them.
    SqliteStatement query(mDatabase, list.text, list.values);
    QList<qint64> dates;
    while (query.next()) {
        rows.append(diveInfoFrom(query));
        dates.append(query.integer(LstDateTime));
    }
    if (!query.error().isEmpty()) {
        mLastError = query.error();
        rows.clear();
        return false;
    }
    setLocalDates(rows, dates);
    return true;
}

QList<unsigned short> DiveDb::getDiveIdsByComputer(const QString& serial) const
{
    QList<unsigned short> numbers;
    for (const QVariant& number : firstColumn(Statement::DiveNumbers, {textValue(serial)}))
        numbers.append(quint16(number.toInt()));
    return numbers;
}

int DiveDb::storeUserInformation(int id, const UserInformation& info)
{
    if (!isOpen())
        return NotOpen;
    if (!mayWrite())
        return SqlFailed;
    Run update = run(Statement::StoreUserInformation,
                     {textValue(info.place), textValue(info.site), textValue(info.buddy), id});
    if (!update)
        return SqlFailed;
    return update->numRowsAffected() > 0 ? Success : NotFound;
}

int DiveDb::checkComputerNameBySerial(const QString& serial, const QString& computerName,
                                      bool& changed)
{
    if (!isOpen())
        return NotOpen;
    if (!mayWrite())
        return SqlFailed;
    const QString name = storedComputerName(computerName);
    Run update = run(Statement::RenameComputer, {name, storedSerial(serial), name});
    if (!update)
        return SqlFailed;
    changed = update->numRowsAffected() > 0;
    return Success;
}

QString DiveDb::getSerialOfDive(int id) const
{
    Run row = run(Statement::SerialOfDive, {id});
    return row && row->next() ? row->value(0).toString() : QString();
}

bool DiveDb::isNameTaken(int id, const QString& name) const
{
    Run found = run(Statement::NameOfSameComputer, {id, textValue(name)});
    return found && found->next();
}

bool DiveDb::renameDive(int id, const QString& newName)
{
    if (!isOpen() || !mayWrite() || isNameTaken(id, newName))
        return false;
    Run rename = run(Statement::RenameDive, {textValue(newName), id});
    if (!rename)
        return false;
    if (rename->numRowsAffected() < 1) {
        mLastError = tr("Dive %1 is not in the database").arg(id);
        return false;
    }
    return true;
}

bool DiveDb::deleteDive(int id)
{
    if (!isOpen())
        return false;
    Transaction transaction(*this);
    return transaction.begun() && mayWrite() &&
           runEach({Statement::DeleteSamples, Statement::DeleteGases, Statement::DeleteDive},
                   {id}) &&
           transaction.commit();
}

QList<QVariant> DiveDb::firstColumn(Statement statement,
                                    std::initializer_list<QVariant> values) const
{
    QList<QVariant> column;
    Run rows = run(statement, values);
    while (rows && rows->next())
        column.append(rows->value(0));
    return column;
}

QList<QString> DiveDb::getDistinctSerialNumber(QList<QString>& names) const
{
    const QList<QString> serials = textsOf(firstColumn(Statement::DistinctSerials, {}));
    for (const QString& serial : serials)
        names.append(textsOf(firstColumn(Statement::ComputersOfSerial, {serial})).join(", "));
    return serials;
}

QList<QString> DiveDb::getDistinctComputerName() const
{
    return textsOf(firstColumn(Statement::DistinctComputers, {}));
}

bool DiveDb::markUploaded(int id, bool uploaded)
{
    if (!mayWrite())
        return false;
    Run update = run(Statement::MarkUploaded, {int(uploaded), id});
    return update && update->numRowsAffected() > 0;
}

QList<int> DiveDb::getNotUploadedPelavixDiveIds() const
{
    QList<int> ids;
    for (const QVariant& id : firstColumn(Statement::NotUploadedPelavix, {}))
        ids.append(id.toInt());
    return ids;
}

int DiveDb::clearDatabase()
{
    if (!isOpen())
        return NotOpen;
    Transaction transaction(*this);
    if (!transaction.begun() || !mayWrite())
        return SqlFailed;
    if (!runEach({Statement::ClearDives, Statement::ClearSamples, Statement::ClearGases}, {}))
        return SqlFailed;
    return transaction.commit() ? Success : SqlFailed;
}
