// The points of the planning tab's current dive: those the graph inserted or
// moved, those edited in the point table, added and deleted, and the point
// menu.
#include "app/mainwindow.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "divemodel/pointlimits.h"
#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "userprompt.h"

#include <algorithm>

namespace {

// Whether the graph shows all of a dive: its points and its computed ascent.
bool showsWholeDive(const DiveProfileItem& item, const Dive& dive)
{
    const auto shown = [&item](const DiveLine& line) {
        return line.timeSec >= item.startTime() && line.timeSec <= item.endTime() && line.depth <= item.shownMaxDepth();
    };
    return std::all_of(dive.lines.cbegin(), dive.lines.cend(), shown)
           && std::all_of(dive.decoLines.cbegin(), dive.decoLines.cend(), shown);
}

} // namespace

void MainWindow::updateDivePointsTable()
{
    mPointsModel.updateView(-1);
}

// --- The planned dive changed ---

void MainWindow::onAddDivePoint()
{
    giveInsertedPointsTheirGas();
    updateDivePointsTable();
    updateDeco();
}

void MainWindow::giveInsertedPointsTheirGas()
{
    // A point the graph inserts has no gas yet; the diver changed none there.
    const Dive* dive = mPlan.currentDiveProfile();
    if (!dive)
        return;
    for (int i = 1; i < dive->lines.size(); ++i)
        if (dive->lines.at(i).gasIndex < 0)
            mPlanningView->mProfile->modifyGasOfDivePoint(i, dive->lines.at(i - 1).gasIndex);
}

void MainWindow::updateDivePoint(int index)
{
    // The point and its row follow each move at once; the computation runs
    // when the event loop comes round, on the last position.
    mPointsModel.updateView(index);
    mMovedPointRecomputation.request();
}

void MainWindow::recomputeMovedPoint()
{
    updateDeco();
    mPlanningView->mProfile->computedLinesChanged();
}

bool MainWindow::divePointDepthChanged2(int row, double depth)
{
    const Dive* dive = mPlan.currentDiveProfile();
    if (!dive || row <= 0 || row >= dive->lines.size())
        return false;
    moveTablePoint(row, dive->lines.at(row).timeSec, depth);
    return false;
}

bool MainWindow::divePointTimeChanged2(int row, double& time)
{
    const Dive* dive = mPlan.currentDiveProfile();
    if (!dive || row <= 0 || row >= dive->lines.size())
        return false;
    const double asked = time;
    time = moveTablePoint(row, time, dive->lines.at(row).depth);
    return time != asked;
}

double MainWindow::moveTablePoint(int row, double time, double depth)
{
    DiveProfileItem* item = mPlanningView->mProfile;
    const Dive& dive = *mPlan.currentDiveProfile();
    const bool wholeDiveShown = showsWholeDive(*item, dive);
    // As a drag keeps it: in order, within the speed limits.
    double kept = pointlimits::timeWithinLimits(dive.lines, row, time, depth,
                                               {DiveProfileItem::vascSpeedLimit, DiveProfileItem::vdscSpeedLimit});
    item->modifyDepthOfDivePoint(row, depth);
    item->modifyTimeOfDivePoint(row, kept);
    mPointsModel.updateView(row);
    updateDeco();
    // Once the ascent from the point is known: a point beyond the shown
    // range stays on the graph, and a dive shown whole stays whole, its new
    // ascent included. A dive zoomed into keeps its zoom otherwise.
    const bool pointShown = depth <= item->shownMaxDepth() && kept >= item->startTime() && kept <= item->endTime();
    if (!pointShown || (wholeDiveShown && !showsWholeDive(*item, dive)))
        item->fitAll();
    return kept;
}

void MainWindow::divePointDepthChanged(double value)
{
    if (const QObject* editor = sender())
        divePointDepthChanged2(editor->property("id").toInt(), value);
}

void MainWindow::divePointTimeChanged(QTime time)
{
    auto* editor = qobject_cast<QTimeEdit*>(sender());
    if (!editor)
        return;
    double seconds = QTime(0, 0).secsTo(time);
    if (divePointTimeChanged2(editor->property("id").toInt(), seconds)) {
        const QSignalBlocker blocker(editor);
        editor->setTime(qtimeFromSecondes(truncatedInt(seconds)));
    }
}

// --- Points ---

int MainWindow::selectedPointRow() const
{
    const QModelIndexList selected = ui.tblViewlDivePoints->selectionModel()->selectedIndexes();
    int row = -1;
    for (const QModelIndex& index : selected)
        row = row < 0 ? index.row() : std::min(row, index.row());
    return row;
}

void MainWindow::addDivePoint()
{
    if (!mPlan.currentDiveProfile())
        return;
    const int row = selectedPointRow();
    if (row < 0) {
        UserPrompt::current().critical(this, tr("Error"), tr("Select a line after which insert a point"));
        return;
    }
    mPlanningView->mProfile->addDivePointAfter(row);
}

bool MainWindow::deletePointOfRow(int row)
{
    DiveProfileItem* item = mPlanningView->mProfile;
    if (!item->deleteDivePoint(item->getDivePointAtIndex(row))) {
        UserPrompt::current().critical(this, tr("Error"), tr("A dive keeps at least one point"));
        return false;
    }
    return true;
}

void MainWindow::removeDivePoint(DeleteDivePointFrom deleteFrom, int rowNum)
{
    if (!mPlan.currentDiveProfile())
        return;
    DiveProfileItem* item = mPlanningView->mProfile;
    bool removed = false;
    if (deleteFrom == FromTable) {
        const int row = selectedPointRow();
        if (row <= 0) {
            UserPrompt::current().critical(this, tr("Error"), tr("Select the dive point to remove"));
            return;
        }
        removed = deletePointOfRow(row);
    } else if (deleteFrom == FromGraph) {
        if (item->nbSelectedPoints() > 1) {
            item->deleteSelectedPoints();
            removed = true;
        } else if (DivePoint::currentPoint) {
            removed = item->deleteDivePoint(DivePoint::currentPoint);
        }
    } else {
        removed = deletePointOfRow(rowNum);
    }
    if (removed) {
        updateDivePointsTable();
        updateDeco();
    }
}

void MainWindow::pointTableClicked(const QModelIndex& index)
{
    if (index.column() != TblDivePointsModel::DeleteColumn || !mPlan.currentDiveProfile())
        return;
    if (deletePointOfRow(index.row())) {
        updateDivePointsTable();
        updateDeco();
    }
}

void MainWindow::preparePointMenu()
{
    const int selected = mPlanningView->mProfile->nbSelectedPoints();
    mDeletePointAction->setText(selected > 1 ? tr("Delete selected points") : tr("Delete this point"));
    mDtrStartAction->setEnabled(selected < 2);
    mMeasureAction->setEnabled(selected == 2);
}

void MainWindow::setStartOfDtr()
{
    Dive* dive = mPlan.currentDiveProfile();
    if (!dive || !DivePoint::currentPoint)
        return;
    if (dive->format == qint32(DiveFormat::Plan)) {
        UserPrompt::current().critical(this, tr("Error"), tr("Impossible to set start of DTR on planified profile"));
        return;
    }
    dive->dtrStartIndex = DivePoint::currentPoint->mLineInfo.index;
    mPlanningView->viewport()->update();
}
