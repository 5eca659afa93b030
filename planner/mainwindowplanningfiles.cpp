// What the planning tab reads and writes: the plan saved to and loaded from
// a plan file, and dives taken into the plan from dive files and from the
// dive log.
#include "app/mainwindow.h"

#include "common/transientmenu.h"
#include "divedb/divedb.h"
#include "divemodel/diveanalysis.h"
#include "planner/planfile.h"
#include "planner/planlimits.h"
#include "planner/planneddive.h"

#include "divelisttable.h"
#include "userprompt.h"

#include <QFileInfo>

namespace {

const char* const kPlanFileFilter = QT_TRANSLATE_NOOP("MainWindow", "Dive plan file (*.diveplan)");

// A message with its reason, when there is one, on a line of its own.
QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + '\n' + reason;
}

} // namespace

void MainWindow::savePlanification()
{
    mMovedPointRecomputation.flush();
    const QString chosen = UserPrompt::current().saveFileName(this, tr("Save Plan"), mSettings->lastPlanFile(),
                                                              tr(kPlanFileFilter));
    if (chosen.isEmpty())
        return;
    // A name typed without the suffix gets it, so that the load dialog lists
    // the plan; a plan already saved under that name is replaced only when
    // the diver says so, as the dialog asks for the name typed.
    const QString path = planfile::withSuffix(chosen);
    if (path != chosen && QFileInfo::exists(path)
        && UserPrompt::current().question(
               this, tr("Save Plan"),
               tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()))
               != QMessageBox::Yes)
        return;
    mSettings->setLastPlanFile(QFileInfo(path).absolutePath());
    // The file keeps the end state of each dive as the plan shown gives it.
    mPlan.bringUpToDate();
    if (!mPlan.savePlan(path))
        UserPrompt::current().critical(this, tr("Error"), withReason(tr("Impossible to save plan"), mPlan.lastError()));
}

void MainWindow::loadPlanification()
{
    mMovedPointRecomputation.flush();
    const QString path = UserPrompt::current().openFileName(this, tr("Load plan"), mSettings->lastPlanFile(),
                                                            tr(kPlanFileFilter));
    if (path.isEmpty())
        return;
    // A file that is not a plan leaves the plan and the tab as they were.
    if (!mPlan.loadPlan(path)) {
        UserPrompt::current().critical(this, tr("Error"), withReason(tr("Impossible to load plan"), mPlan.lastError()));
        return;
    }
    if (mPlan.currentDiveProfile())
        initializeNewPlanification(true);
    else
        showEmptyPlan();
}

// --- Dives from files and from the dive list ---

void MainWindow::reportUnplannableDive(const QString& reason)
{
    UserPrompt::current().critical(this, tr("Error"), withReason(tr("This dive cannot be planned"), reason));
}

bool MainWindow::reportPlanRefusal(int slot, const QString& unreadableTitle, const QString& unreadable,
                                   const QString& readReason)
{
    switch (slot) {
    case -1:
        UserPrompt::current().critical(this, tr("Error"), tr("No free location for a new dive"));
        return true;
    case -2:
        UserPrompt::current().critical(this, unreadableTitle, withReason(unreadable, readReason));
        return true;
    case -3:
        reportUnplannableDive(mPlan.lastError());
        return true;
    default:
        return slot < 0;
    }
}

bool MainWindow::replaceCurrentPlanifDive(const std::function<bool(Dive&, QString&)>& read)
{
    PlannedDive* planned = mPlan.currentPlannedDive();
    if (!planned)
        return false;
    Dive dive;
    QString reason;
    if (!read(dive, reason)) {
        reportDatabaseError(withReason(tr("Impossible to read profile"), reason));
        return false;
    }
    DiveAnalysis::fixNonDefinedGas(dive);
    // Refused as the plan refuses a new dive beyond what it computes.
    if (const QString refusal = planlimits::refusal(dive); !refusal.isEmpty()) {
        reportUnplannableDive(refusal);
        return false;
    }
    // The planner's own settings of the dive stay.
    static_cast<Dive&>(*planned) = std::move(dive);
    return true;
}

void MainWindow::addPlanificationFromExistingDive(bool replace)
{
    mMovedPointRecomputation.flush();
    const QString path = UserPrompt::current().openFileName(
        this, tr("Open Dive File"), mSettings->lastDiveFile(),
        tr("Dive file (*.csv *.uddf *.divebin);;Csv file (*.csv);;UDDF file (*.uddf);;Binary dive file (*.divebin)"));
    if (path.isEmpty())
        return;
    if (replace) {
        const auto readFile = [&path](Dive& dive, QString& reason) {
            return DiveAnalysis::importDiveFile(dive, path, &reason);
        };
        if (!replaceCurrentPlanifDive(readFile))
            return;
    } else {
        const int slot = mPlan.newPlanification(path);
        // A file the plan could not read gives the reader's reason.
        if (reportPlanRefusal(slot, tr("Error"), tr("Impossible to load dive file"), mPlan.lastError()))
            return;
    }
    initializeNewPlanification(true);
}

void MainWindow::addPlanificationFromExistingDBDive(QTableWidgetItem* item, bool replace)
{
    const int id = DiveListTable(*ui.diveList).diveIdOf(item);
    if (id >= 0)
        mWriteQueue.run([this, id, replace] { addStoredDiveToPlan(id, replace); });
}

void MainWindow::addStoredDiveToPlan(int id, bool replace)
{
    mMovedPointRecomputation.flush();
    if (replace) {
        const auto readStored = [id](Dive& dive, QString& reason) {
            if (!DiveDb::instance()->readDive(id, dive)) {
                reason = DiveDb::instance()->lastError();
                return false;
            }
            dive.format = qint32(DiveFormat::Plan);
            return true;
        };
        if (!replaceCurrentPlanifDive(readStored))
            return;
    } else {
        const int slot = mPlan.newPlanification([id](Dive& dive) {
            if (!DiveDb::instance()->readDive(id, dive))
                return false;
            DiveAnalysis::fixNonDefinedGas(dive);
            return true;
        });
        if (reportPlanRefusal(slot, tr("Database Error"), tr("Impossible to read profile"),
                              DiveDb::instance()->lastError()))
            return;
    }
    ui.tabMain->setCurrentWidget(ui.tabDivePlanification);
    initializeNewPlanification(true);
}

void MainWindow::addPlanificationActions(QMenu& menu, int id)
{
    // Only while the planning tab is shown.
    if (!ui.tabMain->isTabVisible(ui.tabMain->indexOf(ui.tabDivePlanification)))
        return;
    // The actions find the dive's row when chosen: the list may have been
    // rebuilt while the menu was open.
    const auto handDive = [this, id](bool replace) {
        if (QTableWidgetItem* row = DiveListTable(*ui.diveList).itemOfDive(id))
            addPlanificationFromExistingDBDive(row, replace);
    };
    menu.addSeparator();
    addDeferredAction(menu, tr("Add to planification"), this, [handDive] { handDive(false); });
    if (mPlan.currentDiveProfile())
        addDeferredAction(menu, tr("Replace current in planification"), this, [handDive] { handDive(true); });
}
