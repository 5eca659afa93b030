// The dive list of the main window and the user information of the shown
// dive.
#include "mainwindow.h"

#include "common/transientmenu.h"
#include "divedb/divedb.h"
#include "graphics/graphview.h"

#include "divelisttable.h"
#include "formfilter.h"
#include "inputdialogmulti.h"
#include "keeppainting.h"
#include "userprompt.h"

#include <QDialog>
#include <QHeaderView>
#include <QMenu>

#include <utility>

// Runs through the write queue. It reads the sort column stored on the table, fetches the dives
// that pass mFilter in that order, and refills the table, highlighting mShownDatabaseId. Finally
// it reports a pending logbook opening or a failed listing.
void MainWindow::updateDiveList()
{
    mWriteQueue.run([this] {
        DiveDb* db = DiveDb::instance();
        // An older file that could not be upgraded may be free now.
        db->retryUpgrade();
        // The column lives as a property of the table widget. An unset property reads as 0.
        const int column = ui.diveList->property(DiveListTable::kSortColumnProperty).toInt();
        QList<DiveInfo> dives;
        // The table counts the groups it shows itself.
        int databaseGroups = 0;
        const bool listed = db->getDives(mFilter, dives, databaseGroups, DiveListTable::sortFieldOf(column),
                                         SortOrder(getSortOrder(column)));
        // On a failed read, the table and counter keep what they showed before.
        if (listed) {
            // fill returns the number of groups it put in the table, which the counter shows next
            // to the number of dives.
            const int groups = DiveListTable(*ui.diveList).fill(dives, mShownDatabaseId);
            ui.lbFilter->setText(DiveListTable::counterText(groups, int(dives.size())));
        }
        // std::exchange empties mOpening, so an opening is reported by one refresh only. That
        // report also carries whether the list was read, so a failure is not reported twice.
        if (const std::optional<LogbookOpening> opening = std::exchange(mOpening, std::nullopt))
            reportOpening(*opening, listed);
        else if (!listed)
            reportListFailure();
    });
}

int MainWindow::getSortOrder(int column) const
{
    // Returns the opposite of the flag stored for the column. An unset flag reads as 0, so a
    // column never clicked gives 1; once 1 is stored it gives 0, and so on.
    return 1 - ui.diveList->property(DiveListTable::sortOrderProperty(column)).toInt();
}

void MainWindow::sortDiveList(int section)
{
    mWriteQueue.run([this, section] {
        QHeaderView* header = ui.diveList->horizontalHeader();
        // The name column is never sorted by. A click only clears the header's indicator.
        if (section == DiveListTable::NameColumn) {
            header->setSortIndicator(-1, Qt::AscendingOrder);
            return;
        }
        // Each click reverses the column's own direction.
        const int flag = getSortOrder(section);
        // The new flag is stored before the list is rebuilt, so updateDiveList reads this click's
        // direction.
        ui.diveList->setProperty(DiveListTable::sortOrderProperty(section), flag);
        // The column is stored for the same reason: updateDiveList reads it from the table.
        ui.diveList->setProperty(DiveListTable::kSortColumnProperty, section);
        updateDiveList();
        // The indicator is set after the rebuild and shows the stored flag, not the value passed
        // to the database.
        header->setSortIndicator(section, Qt::SortOrder(flag));
    });
}

void MainWindow::openDiveProfileItem(QTableWidgetItem* item)
{
    // A negative id means the item names no dive, and nothing is opened.
    const int id = DiveListTable(*ui.diveList).diveIdOf(item);
    // Only the id is captured. The item may be gone by the time the queued work runs.
    if (id >= 0)
        mWriteQueue.run([this, id] { openStoredDive(id); });
}

void MainWindow::openStoredDive(int id)
{
    // Asked while the shown id still names the dive whose fields were edited.
    checkUserInformationToSave();
    // On failure the shown id, the tabs and the highlight stay as they were.
    if (!DiveDb::instance()->readDive(id, mCurrentDive)) {
        reportReadFailure();
        return;
    }
    mShownDatabaseId = id;
    showCurrentDive();
    updateDiveInfos();
    // A dive read from the database needs no storing.
    ui.btStoreDive->setEnabled(false);
    updateSimulationButton();
    // Found again by id: the question may have outlived the item.
    highlightLoadedItem(DiveListTable(*ui.diveList).itemOfDive(id));
    // These tabs are enabled only once a dive is shown.
    for (QWidget* tab : {ui.tabSummary, ui.tabUserInformation, ui.tabComputer})
        ui.tabProfile->setTabEnabled(ui.tabProfile->indexOf(tab), true);
}

void MainWindow::onDiveListContextMenu(const QPoint& position)
{
    QTableWidgetItem* item = ui.diveList->itemAt(position);
    if (!item)
        return;
    // A new menu is built at each request.
    popUpTransientMenu(createDiveListMenu(item), ui.diveList->viewport()->mapToGlobal(position));
}

QMenu* MainWindow::createDiveListMenu(QTableWidgetItem* item)
{
    auto* menu = new QMenu(this);
    const int id = DiveListTable(*ui.diveList).diveIdOf(item);
    // Dive actions come only for items naming a dive. The csv separator submenu comes for every
    // item.
    if (id >= 0)
        addDiveActions(*menu, id);
    addCsvSeparatorMenu(*menu);
    if (id >= 0)
        addPlanificationActions(*menu, id);
    return menu;
}

void MainWindow::addDiveActions(QMenu& menu, int id)
{
    // The actions find the dive's row when chosen: the list may have been
    // rebuilt while the menu was open.
    const auto onDive = [this, id](void (MainWindow::*action)(QTableWidgetItem*)) {
        return [this, id, action] {
            if (QTableWidgetItem* row = DiveListTable(*ui.diveList).itemOfDive(id))
                (this->*action)(row);
        };
    };
    addDeferredAction(menu, tr("Open"), this, onDive(&MainWindow::openDiveProfileItem));
    // Delete acts on the selection at the moment it is chosen, not only on the clicked item.
    addDeferredAction(menu, tr("Delete"), this, [this] { deleteSelectedDiveProfiles(); });
    menu.addSeparator();
    addDeferredAction(menu, tr("Rename"), this, onDive(&MainWindow::renameDiveProfileItem));
    addDeferredAction(menu, tr("Export"), this, onDive(&MainWindow::exportDiveProfileItem));
}

void MainWindow::addCsvSeparatorMenu(QMenu& menu)
{
    QMenu* separators = menu.addMenu(tr("csv separator"));
    const std::pair<QString, CsvSeparator> choices[] = {{tr("Dot ."), CsvSeparator::Dot},
                                                        {tr("Comma ,"), CsvSeparator::Comma},
                                                        {tr("Semicolon ;"), CsvSeparator::Semicolon}};
    for (const auto& [text, separator] : choices) {
        QAction* action = addDeferredAction(*separators, text, this,
                                            [this, separator] { setCsvSeparator(separator); });
        action->setCheckable(true);
        // The check mark shows the separator in use when the menu is built.
        action->setChecked(mCsvSeparator == separator);
    }
}

void MainWindow::deleteSelectedDiveProfiles()
{
    // The dives selected now, whenever they can be deleted.
    const QList<int> ids = DiveListTable(*ui.diveList).selectedDiveIds();
    if (!ids.isEmpty())
        mWriteQueue.run([this, ids] { deleteStoredDives(ids); });
}

void MainWindow::deleteStoredDives(const QList<int>& ids)
{
    // The wording depends only on whether one dive or several are selected.
    const QString question = ids.size() == 1 ? tr("Are you sure to delete this dive?")
                                             : tr("Are you sure to delete these dives?");
    if (UserPrompt::current().question(this, tr("Delete dive"), question) != QMessageBox::Yes)
        return;
    // Each dive is deleted on its own, so one failure does not stop the rest. The result is the
    // count of failures.
    const int failed = writeKeepingPainting(mWriteQueue, [this, &ids] {
        int failures = 0;
        for (const int id : ids) {
            if (!DiveDb::instance()->deleteDive(id)) {
                ++failures;
                continue;
            }
            // Nothing may be saved under the id of a deleted dive: a dive
            // stored later can get it.
            if (id == mShownDatabaseId)
                mShownDatabaseId = -1;
        }
        return failures;
    });
    // The list, rebuilt at once, may note errors of its own.
    const QString reason = '\n' + DiveDb::instance()->lastError();
    // The list is rebuilt when at least one dive went. For example, with 3 selected and 1 failed,
    // the list is rebuilt and the message reads "1 of the 3 selected dives could not be deleted".
    if (failed < ids.size()) {
        ui.diveList->clearSelection();
        updateDiveList();
    }
    // When every deletion failed, the list is left untouched and only the error is shown.
    if (failed == ids.size())
        reportDatabaseError(tr("Impossible to delete profile(") + reason);
    else if (failed > 0)
        reportDatabaseError(tr("%1 of the %2 selected dives could not be deleted").arg(failed).arg(ids.size()) +
                            reason);
}

void MainWindow::renameDiveProfileItem(QTableWidgetItem* item)
{
    const int id = DiveListTable(*ui.diveList).diveIdOf(item);
    if (id >= 0)
        mWriteQueue.run([this, id] { renameStoredDive(id); });
}

void MainWindow::renameStoredDive(int id)
{
    const DiveListTable table(*ui.diveList);
    // The item is found by id, because the queued work may run after the list was rebuilt.
    const QTableWidgetItem* item = table.itemOfDive(id);
    if (!item)
        return;
    // A rename must change the name, so the current name is rejected.
    const std::optional<QString> newName = askDiveName(item->text(), true);
    if (!newName)
        return;
    DiveDb* db = DiveDb::instance();
    const bool done = writeKeepingPainting(mWriteQueue, [db, id, &newName] { return db->renameDive(id, *newName); });
    if (!done) {
        // A name already used gets its own message rather than the database error.
        if (db->isNameTaken(id, *newName))
            UserPrompt::current().critical(this, tr("Error"), tr("Name already exists"));
        else
            reportDatabaseError(tr("Impossible to rename the dive") + '\n' + db->lastError());
        return;
    }
    // The row is looked up again after the write rather than reusing item.
    if (QTableWidgetItem* renamed = table.itemOfDive(id))
        renamed->setText(*newName);
    // The shown dive's title and name field follow only when the renamed dive is the shown one.
    if (id == mShownDatabaseId)
        showDiveName(*newName);
}

void MainWindow::showDiveName(const QString& name)
{
    // The name is set on mCurrentDive first, so updateTitle draws the new one.
    mCurrentDive.name = name;
    mDiveLogView->mProfile->updateTitle();
    ui.edDiveName->setText(name);
}

void MainWindow::storeCurrentDive()
{
    mWriteQueue.run([this] {
        // The view shows the current dive, once there is one.
        if (!mDiveLogView->getDiveProfile())
            return;
        // Storing may keep the current name; only an empty name is refused.
        const std::optional<QString> name = askDiveName(mCurrentDive.name, false);
        if (!name)
            return;
        showDiveName(*name);
        // The name is shown and set on mCurrentDive before storeDive copies the dive, so the
        // stored dive carries it.
        storeDive(mCurrentDive);
    });
}

std::optional<QString> MainWindow::askDiveName(const QString& name, bool mustChange)
{
    InputDialogMulti dialog(tr("Rename"), this);
    dialog.addStringField(tr("Name"), name);
    if (dialog.Exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.value<QString>(0);
    // A name of only spaces counts as empty.
    if (chosen.trimmed().isEmpty() || (mustChange && chosen == name)) {
        UserPrompt::current().critical(this, tr("Error"), tr("Invalid name"));
        return std::nullopt;
    }
    return chosen;
}

void MainWindow::setFilter()
{
    mWriteQueue.run([this] {
        // The dialog is made once and kept as a child of the window, so later calls reuse it.
        if (!mFilterDialog)
            mFilterDialog = new FormFilter(this);
        if (mFilterDialog->execute(mFilter) != QDialog::Accepted)
            return;
        // The filter changes only when the dialog is accepted, and the list is then rebuilt with
        // it.
        mFilterDialog->getFilter(mFilter);
        updateDiveList();
    });
}

void MainWindow::reportDatabaseError(const QString& text)
{
    UserPrompt::current().critical(this, tr("Database Error"), text);
}

void MainWindow::reportReadFailure()
{
    const QString text = tr("Impossible to read profile");
    const QString reason = DiveDb::instance()->lastError();
    // The database's reason goes on its own line only when there is one.
    reportDatabaseError(reason.isEmpty() ? text : text + '\n' + reason);
}

void MainWindow::reportListFailure()
{
    reportDatabaseError(tr("Impossible to read the dive list") + '\n' + DiveDb::instance()->lastError());
}

void MainWindow::storeUserInformation()
{
    mWriteQueue.run([this] {
        const UserInformation information{ui.edPlace->text(), ui.edSite->text(), ui.edBuddy->text()};
        // A dive that is not stored (a loaded file) keeps them until it is.
        const auto store = [this, &information] {
            return DiveDb::instance()->storeUserInformation(mShownDatabaseId, information);
        };
        // With no stored dive shown, nothing is written. The fields still go into mCurrentDive and
        // the change flag is cleared.
        if (mShownDatabaseId >= 0 && writeKeepingPainting(mWriteQueue, store) != DiveDb::Success) {
            reportDatabaseError(tr("Impossible to save the user information"));
            return;
        }
        mCurrentDive.place = information.place;
        mCurrentDive.site = information.site;
        mCurrentDive.buddy = information.buddy;
        userInformationChanged(false);
    });
}

void MainWindow::checkUserInformationToSave()
{
    mWriteQueue.run([this] {
        // Without unsaved changes, nothing is asked.
        if (!mUserInformationChanged)
            return;
        if (UserPrompt::current().question(this, tr("Unsaved changes"),
                                           tr("You have unsaved changes. Do you want to save them?")) ==
            QMessageBox::Yes)
            storeUserInformation();
        else
            userInformationChanged(false);
    });
}
