/*
 * Dialog that shows a Filter for editing and writes the user's choices back into it. execute fills
 * the computer table from the serials and names the dive database holds, and the date and time
 * fields from the filter, then runs the dialog through UserPrompt. getFilter reads the widgets
 * back into a Filter, so it only means something once execute has filled them. The check-all and
 * uncheck-all buttons change the check boxes of the serial column only.
 */
#include "formfilter.h"

#include "ui_formfilter.h"

#include "divedb/divedb.h"

#include "userprompt.h"

#include <algorithm>

namespace {

constexpr int kSerialColumn = 0;
constexpr int kNameColumn = 1;
// The serial itself, kept apart from the text shown: a computer stored
// without one (a null serial) is another than one stored with an empty one.
constexpr int kSerialRole = Qt::UserRole;

// QString's == treats a null and an empty string as equal, so nullness is compared as well: a null
// serial in the filter checks only the row whose serial is null.
bool holdsSerial(const QList<QString>& serials, const QString& serial)
{
    return std::any_of(serials.begin(), serials.end(), [&serial](const QString& held) {
        return held == serial && held.isNull() == serial.isNull();
    });
}

} // namespace

FormFilter::FormFilter(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FormFilterClass>())
{
    ui->setupUi(this);
    connect(ui->btCheckAll, &QPushButton::clicked, this, [this] { setAllChecked(Qt::Checked); });
    connect(ui->btUncheckAll, &QPushButton::clicked, this,
            [this] { setAllChecked(Qt::Unchecked); });
}

FormFilter::~FormFilter() = default;

int FormFilter::execute(Filter& filter)
{
    showComputers(filter);
    showDates(filter);
    return UserPrompt::current().exec(*this);
}

void FormFilter::getFilter(Filter& filter) const
{
    readComputers(filter);
    readDates(filter);
}

void FormFilter::showComputers(const Filter& filter)
{
    QList<QString> names;
    // Fills `names` in step with the returned serials, so row n of both lists is the same
    // computer.
    const QList<QString> serials = DiveDb::instance()->getDistinctSerialNumber(names);
    QTableWidget* table = ui->tblComputers;
    // clear() also drops the header labels, which is why they are set again below.
    table->clear();
    table->setRowCount(int(serials.size()));
    table->setHorizontalHeaderLabels({tr("Serial"), tr("Name")});
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString& serial = serials.at(row);
        auto* serialItem = new QTableWidgetItem(serial);
        serialItem->setData(kSerialRole, serial);
        serialItem->setCheckState(holdsSerial(filter.serials, serial) ? Qt::Checked : Qt::Unchecked);
        table->setItem(row, kSerialColumn, serialItem);
        // value() rather than at(): a row past the end of `names` gets an empty name cell instead
        // of an out-of-range read.
        table->setItem(row, kNameColumn, new QTableWidgetItem(names.value(row)));
    }
    table->resizeColumnToContents(kSerialColumn);
    ui->grComputer->setChecked(filter.byComputer);
}

// The end-date group keeps what the diver left in it last time.
void FormFilter::showDates(const Filter& filter)
{
    ui->startDate->setDateTime(filter.startDate);
    ui->endDate->setDateTime(filter.endDate);
    ui->startTime->setTime(filter.startTime);
    ui->endTime->setTime(filter.endTime);
    ui->grDateTime->setChecked(filter.byDate);
    ui->grTime->setChecked(filter.byTime);
}

void FormFilter::readComputers(Filter& filter) const
{
    filter.byComputer = ui->grComputer->isChecked();
    // With the group unchecked, the stored serials are left as they were, so the same computers
    // show checked next time.
    if (!filter.byComputer)
        return;
    filter.serials.clear();
    const QTableWidget* table = ui->tblComputers;
    // With three rows and two checked, byComputer stays true; with all three checked it turns
    // false, though `serials` still lists all three.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, kSerialColumn);
        if (item && item->checkState() == Qt::Checked)
            filter.serials.append(item->data(kSerialRole).toString());
    }
    // Every computer checked, or none stored, restricts nothing.
    filter.byComputer = filter.serials.size() < table->rowCount();
}

void FormFilter::readDates(Filter& filter) const
{
    filter.byDate = ui->grDateTime->isChecked();
    // With the date group off, the stored dates, times and the end-date and time flags keep their
    // earlier values.
    if (!filter.byDate)
        return;
    filter.startDate = ui->startDate->dateTime();
    filter.byEndDate = ui->grEndDate->isChecked();
    if (filter.byEndDate)
        filter.endDate = ui->endDate->dateTime();
    filter.byTime = ui->grTime->isChecked();
    if (filter.byTime) {
        filter.startTime = ui->startTime->time();
        filter.endTime = ui->endTime->time();
    }
}

// Only the serial column carries check boxes; a missing item is skipped.
void FormFilter::setAllChecked(Qt::CheckState state)
{
    QTableWidget* table = ui->tblComputers;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* item = table->item(row, kSerialColumn))
            item->setCheckState(state);
    }
}
