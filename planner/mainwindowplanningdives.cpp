// The dives of the planning tab's plan: the current dive shown with its
// settings, the dive table with its effort buttons, and the dives added,
// replaced, removed and chosen.
#include "app/mainwindow.h"

#include "common/timetexts.h"
#include "divemodel/diveanalysis.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/mainwindowplanning.h"
#include "planner/planneddive.h"
#include "userprompt.h"

#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

// Rounds to the nearest whole millibar rather than truncating, so a float such as 1.0132 bar,
// which is 1013.2 after scaling, becomes 1013.
int millibarOf(float bar)
{
    return int(std::lround(double(bar) * 1000.0));
}

} // namespace

using namespace planningtab;

// With no current dive, the profile view gets a null dive and the effort flag is false, which is
// what the empty plan shows.
void MainWindow::showCurrentPlanifDive()
{
    const PlannedDive* dive = mPlan.currentPlannedDive();
    mPlanningView->setDiveProfile(mPlan.currentDiveProfile());
    // The effort icon follows the dive shown, not the one shown before.
    mPlanningView->mProfile->mEffortMode = dive && dive->effortMode == 1;
}

void MainWindow::showPlanifDiveSettings()
{
    const PlannedDive* dive = mPlan.currentPlannedDive();
    if (!dive)
        return;
    // The blockers keep these setters from sending change signals while the stored dive's values
    // are shown, so showing them is not taken as an edit.
    const QSignalBlocker intervalBlocker(ui.edSurfaceInterval);
    const QSignalBlocker pressureBlocker(ui.spSurfPressure);
    const QSignalBlocker waterBlocker(ui.cbWaterType);
    ui.edSurfaceInterval->setTime(qtimeFromSecondes(dive->surfaceInterval));
    // The surface interval can be edited only when the current slot is not slot 0.
    ui.edSurfaceInterval->setEnabled(mPlan.current > 0);
    ui.spSurfPressure->setValue(millibarOf(dive->surfacePressureBar));
    // Any non-zero water type selects entry 1; only zero selects entry 0.
    ui.cbWaterType->setCurrentIndex(dive->waterType != 0 ? 1 : 0);
}

void MainWindow::enablePlanSettings(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(ui.spSurfPressure), static_cast<QWidget*>(ui.cbWaterType),
                             static_cast<QWidget*>(ui.cbGases)})
        control->setEnabled(enabled);
    ui.btNewReplace->setEnabled(enabled);
    // Enabling leaves the surface interval alone, because showPlanifDiveSettings enables it from
    // the current slot.
    if (!enabled)
        ui.edSurfaceInterval->setEnabled(false);
}

// The settings, profile, list and table are shown before the computation and the repaint. When
// fromFile is true, the current profile is dereferenced at once, so the caller must already have
// made a dive current.
void MainWindow::initializeNewPlanification(bool fromFile)
{
    enablePlanSettings(true);
    showPlanifDiveSettings();
    showCurrentPlanifDive();
    updatePlanifDiveList();
    updateDivePointsTable();
    if (fromFile)
        DiveAnalysis::calculateSpeeds(*mPlan.currentDiveProfile(), false);
    updateDeco();
    mPlanningView->mProfile->update();
}

// Clears every read-out of the computation: the run text, the cursor figures and the tissue bars.
void MainWindow::showEmptyPlan()
{
    enablePlanSettings(false);
    showCurrentPlanifDive();
    updatePlanifDiveList();
    updateDivePointsTable();
    ui.runtime->clear();
    ui.edInfoPlanif->clear();
    mPlanningView->mProfile->update();
    mTissuesGraph->reset();
}

void MainWindow::updatePlanifDiveList()
{
    // Every slot row is rewritten, so stale names, colours and buttons from removed or moved dives
    // go away.
    for (int row = 0; row < PlanificationPlan::slotCount; ++row) {
        const PlannedDive* dive = mPlan.plannedDive(row);
        updateEffortButton(row, dive);
        QTableWidgetItem* name = ui.tblDives->item(row, kNameColumn);
        if (!name) {
            name = new QTableWidgetItem;
            ui.tblDives->setItem(row, kNameColumn, name);
        }
        name->setText(dive ? dive->name : QString());
        // The current dive's row is green; all other rows, empty ones included, are white.
        const bool current = dive && row == mPlan.current;
        name->setBackground(QBrush(current ? QColor(0, 255, 0) : QColor(Qt::white)));
    }
}

void MainWindow::updateEffortButton(int row, const PlannedDive* dive)
{
    auto* button = qobject_cast<QPushButton*>(ui.tblDives->cellWidget(row, kEffortColumn));
    // An empty slot has no effort button.
    if (!dive) {
        if (button)
            ui.tblDives->removeCellWidget(row, kEffortColumn);
        return;
    }
    // The button is created and connected once per row, then reused for whatever dive later fills
    // that row.
    if (!button) {
        button = new QPushButton;
        button->setCheckable(true);
        button->setToolTip(tr("Activate on/off effort mode"));
        connect(button, &QPushButton::clicked, this, &MainWindow::enabledDisabledEffortMode);
        ui.tblDives->setCellWidget(row, kEffortColumn, button);
    }
    // A button kept from a dive that moved or was replaced shows this one.
    const bool effort = dive->effortMode == 1;
    const QSignalBlocker blocker(button);
    button->setChecked(effort);
    button->setIcon(QIcon(effort ? kEffortOnIcon : kEffortIcon));
    // Only the current row's button is enabled, because the click handler changes the current
    // dive's effort mode.
    button->setEnabled(row == mPlan.current);
}

// --- The dives of the plan ---

void MainWindow::newPlanification()
{
    // A pending recomputation of a moved point is flushed before the plan changes under it.
    mMovedPointRecomputation.flush();
    // An empty plan has nothing to clear, so the diver is not asked.
    if (!mPlan.currentDiveProfile())
        return;
    if (UserPrompt::current().question(this, tr("New planification"),
                                       tr("Are you sure to create new planification?")) != QMessageBox::Yes)
        return;
    mPlan.clear();
    showEmptyPlan();
}

void MainWindow::newPlanificationDive()
{
    mMovedPointRecomputation.flush();
    // A negative slot means the plan has no free place.
    if (mPlan.newPlanification(QString()) < 0) {
        UserPrompt::current().critical(this, tr("Error"), tr("No free location fro a new dive"));
        return;
    }
    initializeNewPlanification(false);
}

void MainWindow::replaceNewPlanificationDive()
{
    mMovedPointRecomputation.flush();
    if (!mPlan.currentDiveProfile())
        return;
    if (UserPrompt::current().question(this, tr("Replace dive"), tr("Are you sure to replace current dive?")) !=
        QMessageBox::Yes)
        return;
    mPlan.replaceCurrentByNew();
    initializeNewPlanification(false);
}

void MainWindow::removeCurrentDivePlanification()
{
    mMovedPointRecomputation.flush();
    // When nothing was removed, nothing is shown anew.
    if (!mPlan.removeCurrentDive())
        return;
    // Removing the last dive leaves no current dive.
    if (!mPlan.currentDiveProfile()) {
        showEmptyPlan();
        return;
    }
    showCurrentPlanifDive();
    updatePlanifDiveList();
    updateDivePointsTable();
    showPlanifDiveSettings();
    updateDeco();
    mPlanningView->mProfile->update();
}

void MainWindow::changeCurrentPlanifDive(int index, int /*column*/)
{
    mMovedPointRecomputation.flush();
    // A click on an empty slot, or in any column, changes nothing unless the row holds a dive.
    if (!mPlan.plannedDive(index))
        return;
    mPlan.current = index;
    // The list is redrawn first, so the new current row turns green and its effort button is
    // enabled.
    updatePlanifDiveList();
    showCurrentPlanifDive();
    updateDivePointsTable();
    updateDeco();
    mPlanningView->mProfile->update();
    showPlanifDiveSettings();
}

void MainWindow::enabledDisabledEffortMode()
{
    // The sender is the current row's button, the only one enabled.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !mPlan.currentDiveProfile())
        return;
    const bool effort = button->isChecked();
    button->setIcon(QIcon(effort ? kEffortOnIcon : kEffortIcon));
    // The plan takes the mode before updateDeco, so the computation uses it.
    mPlan.setCurrentEffortMode(effort);
    updateDeco();
    mPlanningView->mProfile->mEffortMode = effort;
    mPlanningView->mProfile->update();
}
