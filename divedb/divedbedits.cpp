/*
 * Edits stored dives and looks up dives and computers. Most writing methods first check isOpen,
 * then mayWrite, which refuses a read-only or damaged file and may first wait for the check of the
 * whole file. Each reports through a return code or mLastError. Deletion and clearing run their
 * statements inside one Transaction and commit only once every statement has succeeded. Reads go
 * through run and firstColumn.
 */
#include "divedb/divedb.h"

#include "divedb/divedbstatements.h"

#include <QSqlQuery>
#include <QVariant>

using divedbstatements::textValue;

// The small edits of stored dives (user information, names, upload marks,
// deletion) and the look-ups by computer.

namespace {

QList<QString> textsOf(const QList<QVariant>& values)
{
    QList<QString> texts;
    texts.reserve(values.size());
    for (const QVariant& value : values)
        texts.append(value.toString());
    return texts;
}

} // namespace

// The serial is bound in the form storedSerial gives. The quint16 cast keeps 16 bits of each
// number, so a stored 70000 reads 4464.
QList<unsigned short> DiveDb::getDiveIdsByComputer(const QString& serial) const
{
    QList<unsigned short> numbers;
    for (const QVariant& number : firstColumn(Statement::DiveNumbers, {storedSerial(serial)}))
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
    // A run that changed no row gives NotFound, not Success.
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
    // The stored name is bound as both the first and the last value. changed is set only on
    // success and is left as it was on every early return.
    Run update = run(Statement::RenameComputer, {name, storedSerial(serial), name});
    if (!update)
        return SqlFailed;
    changed = update->numRowsAffected() > 0;
    return Success;
}

QString DiveDb::getSerialOfDive(int id) const
{
    Run row = run(Statement::SerialOfDive, {id});
    // A missing row and a failed query both give a null QString, so callers cannot tell them
    // apart.
    return row && row->next() ? row->value(0).toString() : QString();
}

// There are three outcomes: true when any row is found; false only once the rows were read to the
// end without error; nullopt when the query failed. A failed read is therefore never taken for a
// free name.
std::optional<bool> DiveDb::nameTaken(int id, const QString& name) const
{
    Run found = run(Statement::NameOfSameComputer, {id, textValue(name)});
    if (!found)
        return std::nullopt;
    if (found->next())
        return true;
    if (!readToTheEnd(*found))
        return std::nullopt;
    return false;
}

bool DiveDb::isNameTaken(int id, const QString& name) const
{
    // Here a failed look-up reads as not taken.
    return nameTaken(id, name).value_or(false);
}

bool DiveDb::renameDive(int id, const QString& newName)
{
    if (!isOpen())
        return refuseNotOpen();
    if (!mayWrite())
        return false;
    // The rename is refused both when the name is taken and when that cannot be told.
    if (const std::optional<bool> taken = nameTaken(id, newName); !taken || *taken)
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
        return refuseNotOpen();
    // A file that could not be upgraded at opening may be free now.
    retryUpgrade();
    Transaction transaction(*this);
    // The transaction begins before mayWrite. Samples and gases are deleted before the dive row,
    // and gases only in files that have that table. The && chain stops at the first failure, so
    // commit is reached only if each step succeeded.
    return transaction.begun() && mayWrite() && runEach({Statement::DeleteSamples}, {id}) &&
           (!hasTable("gases") || runEach({Statement::DeleteGases}, {id})) &&
           runEach({Statement::DeleteDive}, {id}) && transaction.commit();
}

// Gives the first value of each row read before any failure; a failure leaves the list short, with
// no sign of it.
QList<QVariant> DiveDb::firstColumn(Statement statement,
                                    std::initializer_list<QVariant> values) const
{
    QList<QVariant> column;
    Run rows = run(statement, values);
    while (rows && rows->next())
        column.append(rows->value(0));
    return column;
}

// names is appended to, not cleared. It gains one entry per serial, in the same order: the
// computer names of that serial joined with ", ".
QList<QString> DiveDb::getDistinctSerialNumber(QList<QString>& names) const
{
    const QList<QString> serials = textsOf(firstColumn(Statement::DistinctSerials, {}));
    // Each serial is bound as it was read: a NULL one stays NULL.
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
    // uploaded is bound as 1 or 0. The result is false also when no row was updated.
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
    // The three clears run in order and stop at the first that fails.
    if (!runEach({Statement::ClearDives, Statement::ClearSamples, Statement::ClearGases}, {}))
        return SqlFailed;
    return transaction.commit() ? Success : SqlFailed;
}
