// The planning tab of the main window: up to three planned dives edited on a
// profile view and in a point table, each change recomputed at once into the
// run table, the profile and the tissue bar graph.
#include "app/mainwindow.h"

#include "common/timetexts.h"
#include "common/transientmenu.h"
#include "common/widgethelpers.h"
#include "common/wholenumbers.h"
#include "divedb/divedb.h"
#include "divemodel/diveanalysis.h"
#include "divemodel/pointlimits.h"
#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/ceilingfollower.h"
#include "planner/decorun.h"
#include "planner/planfile.h"
#include "planner/planlimits.h"
#include "planner/planneddive.h"
#include "planner/pointtablecolumns.h"

#include "divelisttable.h"
#include "userprompt.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QUiLoader>

#include <algorithm>
#include <cmath>

namespace {

// Icon of an effort button whose dive is in effort mode; initUiDivePlanification also hands it to
// DiveProfileItem as its effort icon, and updateEffortButton and enabledDisabledEffortMode switch
// between it and kEffortIcon by the checked state.
const QString kEffortOnIcon = QStringLiteral(":/TestGraphics/icons/effortOn.png");
const QString kEffortIcon = QStringLiteral(":/TestGraphics/icons/effort.png");
// Loaded once, by the first measurement; its two tables are then looked up by the object names
// tblPoints and tblValues, so the form must keep those names.
const QString kMeasureForm = QStringLiteral(":/Form/formMeasureTwoPoints.ui");

// The columns of the dive table.
constexpr int kEffortColumn = 0;
// The name column holds a QTableWidgetItem per row, while kEffortColumn holds a checkable button
// as a cell widget, only on rows with a dive.
constexpr int kNameColumn = 1;
// The gas entries of the open-circuit diver that the other diver types do not have.
constexpr int kOpenCircuitOnlyGases = 2;

// QT_TRANSLATE_NOOP only marks the text; the dialogs translate it with tr(kPlanFileFilter), so the
// context given here must stay that of MainWindow::tr.
const char* const kPlanFileFilter = QT_TRANSLATE_NOOP("MainWindow", "Dive plan file (*.diveplan)");

// Bar to whole millibar, rounded to the nearest: 1.01325 bar gives 1013. The surface pressure spin
// box counts millibar, and its handler divides by 1000 on the way back.
int millibarOf(float bar)
{
    return int(std::lround(double(bar) * 1000.0));
}

// The depth at a time of the segment between two points.
double depthBetween(const DiveLine& a, const DiveLine& b, double time)
{
    // The negated test also covers a segment of zero or negative length and a NaN time: such a
    // segment gives the later point's depth instead of dividing by zero.
    if (!(b.timeSec > a.timeSec))
        return b.depth;
    // Fraction of the way along the segment, clamped so that a time outside it gives an end depth:
    // a at 60 s and 10 m, b at 120 s and 20 m, time 90 gives f 0.5 and 15 m; time 200 gives f 1
    // and 20 m.
    const double f = std::clamp((time - a.timeSec) / (b.timeSec - a.timeSec), 0.0, 1.0);
    return a.depth + f * (b.depth - a.depth);
}

// Whether the graph shows all of a dive: its points and its computed ascent.
bool showsWholeDive(const DiveProfileItem& item, const Dive& dive)
{
    // A line counts as shown when its time lies in the view's time range, both ends included, and
    // its depth is at most the deepest depth shown.
    const auto shown = [&item](const DiveLine& line) {
        return line.timeSec >= item.startTime() && line.timeSec <= item.endTime() && line.depth <= item.shownMaxDepth();
    };
    // An empty list passes all_of, so a dive without computed lines is judged by its points alone.
    return std::all_of(dive.lines.cbegin(), dive.lines.cend(), shown)
           && std::all_of(dive.decoLines.cbegin(), dive.decoLines.cend(), shown);
}

// A message with its reason, when there is one, on a line of its own.
QString withReason(const QString& text, const QString& reason)
{
    // An empty reason gives the text alone, without a trailing newline.
    return reason.isEmpty() ? text : text + '\n' + reason;
}

} // namespace

// Runs once to wire the tab. The view is created first because the buttons, the point menu and the
// tables reach its profile item; the plan's two callbacks and mRunTableDocument are in place
// before connectPlanSettings, whose handlers recompute the plan and thus write rows through them.
void MainWindow::initUiDivePlanification()
{
    DiveProfileItem::setEffortIconResource(kEffortOnIcon);
    createPlanningView();
    connectPlanningButtons();
    createExistingDiveMenu();
    connect(ui.btAddDivePoint, &QPushButton::clicked, this, &MainWindow::addDivePoint);
    // FromTable takes the row from the table's selection, so the 0 passed as row plays no part on
    // that path.
    connect(ui.btRemoveDivePoint, &QPushButton::clicked, this, [this] { removeDivePoint(FromTable, 0); });
    setUpPointTable();
    setUpDiveTable();
    connect(ui.cbDiverType, &QComboBox::currentIndexChanged, this, &MainWindow::diverTypeChanged);
    // A static of DiveProfileItem, shared by every item; releasePlanningTab sets it back to
    // nullptr.
    DiveProfileItem::setLog([](const QString& line) { logText(line.toStdString()); });
    createPointMenu();
    // While it computes, mPlan hands each log text to logPlanif and each row of the run table to
    // lineOfPlan, the last row being of kind endOfTable.
    mPlan.logCallback = [this](const QString& text) { logPlanif(text); };
    mPlan.lineCallback = [this](const LinePlan& row) { lineOfPlan(row); };
    mRunTableDocument = std::make_unique<RunTableDocument>(*ui.runtime->document());
    connectPlanSettings();
    createTissuesGraph();
    // These three buttons are hidden from the tab.
    for (QWidget* unused : {ui.btTestPlanif, ui.btTestRR, ui.btSolve})
        unused->hide();
}

void MainWindow::createPlanningView()
{
    // Created without a parent; insertWidget places it in ui.widgetSimul with no margins.
    mPlanningView = new GraphView(nullptr);
    insertWidget(ui.widgetSimul, mPlanningView, QMargins());
    mPlanningView->mSelectTimeRange = true;
    DiveProfileItem* item = mPlanningView->mProfile;
    // The points can be edited on the graph; each move comes back with the point's index through
    // onUpdateDivePoint.
    item->mEditable = true;
    item->mPlanningTitle = 1;
    // The points show as the button says from the start.
    item->setShowDivePoints(ui.btShowHidePoints->isChecked());
    // Planned points carry no temperature: a curve would read 0°C throughout.
    item->setItemFlag(&ShowItemsState::temperature, false);
    // onAddDivePoint comes when the graph inserts a point, onUpdateDivePoint on each move of one.
    connect(item, &DiveProfileItem::onAddDivePoint, this, &MainWindow::onAddDivePoint);
    connect(item, &DiveProfileItem::onUpdateDivePoint, this, &MainWindow::updateDivePoint);
    connect(mPlanningView, &GraphView::mouseMove, this, &MainWindow::graphViewPlanificationMouseMove);
    // A drag ends on the computation of its last position.
    mMovedPointRecomputation.flushBeforeReleaseOn(*mPlanningView->viewport());
    connect(mPlanningView, &GraphView::selectInRect, this,
            [item](const QRectF& rect) { item->selectPointsInRect(rect); });
}

void MainWindow::connectPlanningButtons()
{
    DiveProfileItem* item = mPlanningView->mProfile;
    connect(ui.btNewSimulation, &QPushButton::clicked, this, &MainWindow::newPlanification);
    connect(ui.btSaveSimulation, &QPushButton::clicked, this, &MainWindow::savePlanification);
    connect(ui.btLoadSimulation, &QPushButton::clicked, this, &MainWindow::loadPlanification);
    connect(ui.btFitAll, &QPushButton::clicked, item, &DiveProfileItem::fitAll);
    // The viewport is repainted at once, since only the item's flag changed and no computation
    // follows.
    connect(ui.btShowHidePoints, &QPushButton::clicked, this, [this, item](bool shown) {
        item->setShowDivePoints(shown);
        mPlanningView->viewport()->update();
    });
    connect(ui.btAddDive, &QPushButton::clicked, this, &MainWindow::newPlanificationDive);
    connect(ui.btNewReplace, &QPushButton::clicked, this, &MainWindow::replaceNewPlanificationDive);
    connect(ui.btRemoveDive, &QPushButton::clicked, this, &MainWindow::removeCurrentDivePlanification);
}

void MainWindow::createExistingDiveMenu()
{
    // The button is the menu's parent, so the menu is deleted with it.
    auto* menu = new QMenu(ui.btAddExistingDive);
    addDeferredAction(*menu, tr("Add dive"), this, [this] { addPlanificationFromExistingDive(false); });
    // Kept so that aboutToShow enables it only while a current dive exists to be replaced.
    mReplaceFromFileAction =
        addDeferredAction(*menu, tr("Replace current dive"), this, [this] { addPlanificationFromExistingDive(true); });
    connect(menu, &QMenu::aboutToShow, this,
            [this] { mReplaceFromFileAction->setEnabled(mPlan.currentDiveProfile() != nullptr); });
    ui.btAddExistingDive->setMenu(menu);
}

void MainWindow::setUpPointTable()
{
    // The model reads its points from mPlan; updateView is called with -1 to refresh every row and
    // with a row index to refresh just that row.
    mPointsModel.setPlan(&mPlan);
    mPointsModel.setView(ui.tblViewlDivePoints);
    QTableView* table = ui.tblViewlDivePoints;
    table->setModel(&mPointsModel);
    table->verticalHeader()->setMinimumWidth(20);
    QHeaderView* header = table->horizontalHeader();
    // The delete column keeps 40 pixels; a click in it deletes the point of its row through
    // pointTableClicked.
    header->setSectionResizeMode(TblDivePointsModel::DeleteColumn, QHeaderView::Fixed);
    header->resizeSection(TblDivePointsModel::DeleteColumn, 40);
    // The depth and the time take the room their texts need, the gas
    // column the rest: no column is cut while the table has room.
    new PointTableColumns(*table, {TblDivePointsModel::DepthColumn, TblDivePointsModel::TimeColumn});
    header->setSectionResizeMode(TblDivePointsModel::GasColumn, QHeaderView::Stretch);
    // Clicks on the header do nothing.
    header->setSectionsClickable(false);
    table->setItemDelegateForColumn(TblDivePointsModel::DepthColumn, &mPointsDelegate);
    table->setItemDelegateForColumn(TblDivePointsModel::TimeColumn, &mPointsDelegate);
    // The delegate passes the row and the value typed. The depth callback always returns false;
    // the time callback may write the kept time back through its reference and returns true when
    // it did.
    mPointsDelegate.depthCallback = [this](int row, double& depth) { return divePointDepthChanged2(row, depth); };
    mPointsDelegate.timeCallback = [this](int row, double& time) { return divePointTimeChanged2(row, time); };
    connect(table, &QTableView::clicked, this, &MainWindow::pointTableClicked);
}

void MainWindow::setUpDiveTable()
{
    // A double click on any cell of a row makes that slot's dive current; an empty slot is
    // ignored.
    connect(ui.tblDives, &QTableWidget::cellDoubleClicked, this, &MainWindow::changeCurrentPlanifDive);
    // 30 pixels for the effort button column.
    ui.tblDives->setColumnWidth(kEffortColumn, 30);
}

void MainWindow::createPointMenu()
{
    // DivePoint::contextMenu is a static, so this one menu serves every point; preparePointMenu
    // retitles and enables its actions from the selection each time it opens.
    mDeletePointAction = addDeferredAction(mPointMenu, tr("Delete this point"), this,
                                           [this] { removeDivePoint(FromGraph, 0); });
    mDtrStartAction = addDeferredAction(mPointMenu, tr("Set start of DTR"), this, [this] { setStartOfDtr(); });
    mMeasureAction = addDeferredAction(mPointMenu, tr("Measure between 2 points"), this,
                                       [this] { measureBetweenTwoPoints(); });
    connect(&mPointMenu, &QMenu::aboutToShow, this, &MainWindow::preparePointMenu);
    // releasePlanningTab clears this static only while it still points at this window's menu.
    DivePoint::contextMenu = &mPointMenu;
}

void MainWindow::connectPlanSettings()
{
    // The spin box counts millibar and the dive keeps bar: 1013 becomes 1.013. With no current
    // planned dive the change is ignored.
    connect(ui.spSurfPressure, &QSpinBox::valueChanged, this, [this](int millibar) {
        if (PlannedDive* dive = mPlan.currentPlannedDive()) {
            dive->surfacePressureBar = float(millibar) / 1000.0f;
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
    // Index 0 is stored as water type 0, any other index as 1; showPlanifDiveSettings maps it back
    // the same way.
    connect(ui.cbWaterType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (PlannedDive* dive = mPlan.currentPlannedDive()) {
            dive->waterType = index != 0 ? 1 : 0;
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
    // The interval is set through mPlan rather than on the dive; showPlanifDiveSettings enables
    // this editor only past the first slot.
    connect(ui.edSurfaceInterval, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (mPlan.currentDiveProfile()) {
            mPlan.setCurrentSurfaceInterval(time);
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
    // For the gas choice and the add-on values nothing is copied into the dive: the handler only
    // recomputes, and updateDeco reads the add-on spin boxes itself when mPlanificationAddOn is
    // set.
    const auto recompute = [this] {
        if (mPlan.currentDiveProfile()) {
            updateDeco();
            mPlanningView->mProfile->update();
        }
    };
    connect(ui.cbGases, &QComboBox::currentIndexChanged, this, recompute);
    for (QSpinBox* addOn : {ui.spGfLow, ui.spGfhigh, ui.spReduction})
        connect(addOn, &QSpinBox::valueChanged, this, recompute);
}

void MainWindow::createTissuesGraph()
{
    // Created without a parent; insertWidget places it in ui.tissuesGraph.
    mTissuesGraph = new TissuesGraph;
    insertWidget(ui.tissuesGraph, mTissuesGraph, QMargins());
    // Either radio button redraws the bars from whichever is checked: start of dive shows
    // mPlan.startN2, end of dive the current dive's own tissues.
    for (QRadioButton* button : {ui.rbStartOfDive, ui.rbEndOfDive})
        connect(button, &QRadioButton::clicked, this, &MainWindow::updateTissuesGraphData);
}

// Destroying this member calls back into window to release the tab's hooks.
MainWindow::PlanningTeardown::~PlanningTeardown()
{
    window->releasePlanningTab();
}

void MainWindow::releasePlanningTab()
{
    // The library's statics must not reach into a window that is gone, and
    // the view must not keep a planned dive that the plan frees.
    DiveProfileItem::setLog(nullptr);
    // Another window may have set the static menu since; only a pointer to this window's menu is
    // cleared.
    if (DivePoint::contextMenu == &mPointMenu)
        DivePoint::contextMenu = nullptr;
    mPlanningView->setDiveProfile(nullptr);
}

// --- Computing and showing the plan ---

void MainWindow::updateDeco()
{
    // A pending recomputation of a moved point is dropped, since the computation below already
    // uses the present points and would only be repeated.
    mMovedPointRecomputation.drop();
    // The read-out's figures are those of the dive before; the next move of
    // the cursor reads the new ones.
    ui.edInfoPlanif->clear();
    // With the add-on on, the spin boxes give the factors in percent and the reduction in percent:
    // 30 and 80 give gfs_t(30, 80), 15 gives a reduction of 0.15. Both are kept in members whose
    // addresses the computation receives.
    if (mPlanificationAddOn) {
        mAddOnGradientFactors = gfs_t(static_cast<unsigned char>(ui.spGfLow->value()),
                                      static_cast<unsigned char>(ui.spGfhigh->value()));
        mAddOnReduction = float(ui.spReduction->value()) / 100.0f;
        mPlan.calculateDecoStagesInSeries(&mAddOnGradientFactors, &mAddOnReduction);
    } else {
        // Null pointers: the run uses no add-on factors and no reduction.
        mPlan.calculateDecoStagesInSeries(nullptr, nullptr);
    }
    // The bar graph is redrawn after each computation, from the tissues it left.
    updateTissuesGraphData();
}

void MainWindow::lineOfPlan(const LinePlan& row)
{
    // Every row is added, the end row included, before the table is shown.
    mRunTable.add(row);
    // Rows before the end row only accumulate, so the document is rewritten once per run.
    if (row.kind != LinePlan::endOfTable)
        return;
    mRunTableDocument->show(mRunTable);
    // What the computation said (why it did not compute the dive) stays
    // under its table.
    for (const QString& line : std::as_const(mPlanLog))
        logText(line.toStdString());
}

void MainWindow::logPlanif(const QString& text)
{
    // An empty text starts a new log: the lines of the previous run are dropped and nothing is
    // appended.
    if (text.isEmpty()) {
        mPlanLog.clear();
        return;
    }
    // Every log line comes before the end row, which writes the pane anew.
    mPlanLog.append(text);
}

void MainWindow::updateTissuesGraphData()
{
    const PlannedDive* dive = mPlan.currentPlannedDive();
    if (!dive)
        return;
    if (ui.rbStartOfDive->isChecked())
        mTissuesGraph->setValues(mPlan.startN2);
    else
        mTissuesGraph->setValues(dive->tissues.N2);
}

void MainWindow::updateDivePointsTable()
{
    // -1 refreshes every row of the point table.
    mPointsModel.updateView(-1);
}

void MainWindow::showCurrentPlanifDive()
{
    const PlannedDive* dive = mPlan.currentPlannedDive();
    // With no current dive the view is given nullptr and shows nothing.
    mPlanningView->setDiveProfile(mPlan.currentDiveProfile());
    // The effort icon follows the dive shown, not the one shown before.
    mPlanningView->mProfile->mEffortMode = dive && dive->effortMode == 1;
}

void MainWindow::showPlanifDiveSettings()
{
    const PlannedDive* dive = mPlan.currentPlannedDive();
    if (!dive)
        return;
    // The blockers keep the setters below from firing the handlers of connectPlanSettings, which
    // would write the shown values back into the dive and run a computation.
    const QSignalBlocker intervalBlocker(ui.edSurfaceInterval);
    const QSignalBlocker pressureBlocker(ui.spSurfPressure);
    const QSignalBlocker waterBlocker(ui.cbWaterType);
    ui.edSurfaceInterval->setTime(qtimeFromSecondes(dive->surfaceInterval));
    // The first slot has no surface interval to edit; every later slot has one.
    ui.edSurfaceInterval->setEnabled(mPlan.current > 0);
    // A dive at 1.013 bar shows 1013.
    ui.spSurfPressure->setValue(millibarOf(dive->surfacePressureBar));
    ui.cbWaterType->setCurrentIndex(dive->waterType != 0 ? 1 : 0);
}

void MainWindow::enablePlanSettings(bool enabled)
{
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(ui.spSurfPressure), static_cast<QWidget*>(ui.cbWaterType),
                             static_cast<QWidget*>(ui.cbGases)})
        control->setEnabled(enabled);
    ui.btNewReplace->setEnabled(enabled);
    // Enabling leaves the interval editor alone; showPlanifDiveSettings enables it only past the
    // first slot.
    if (!enabled)
        ui.edSurfaceInterval->setEnabled(false);
}

// Requires a current dive when fromFile is true, since its profile is dereferenced. The speeds of
// a dive read from a file are computed before updateDeco runs, and the graph is repainted after
// the computation.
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

// With no dive no computation runs to rewrite the run table, so ui.runtime is cleared here, as are
// the read-out and the tissue bars.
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
    // Each of the slotCount rows is refreshed, empty slots included: their name text is cleared
    // and their effort button removed.
    for (int row = 0; row < PlanificationPlan::slotCount; ++row) {
        const PlannedDive* dive = mPlan.plannedDive(row);
        updateEffortButton(row, dive);
        QTableWidgetItem* name = ui.tblDives->item(row, kNameColumn);
        // The first refresh of a row creates its item.
        if (!name) {
            name = new QTableWidgetItem;
            ui.tblDives->setItem(row, kNameColumn, name);
        }
        name->setText(dive ? dive->name : QString());
        const bool current = dive && row == mPlan.current;
        // The current dive's name shows on green, every other row on white.
        name->setBackground(QBrush(current ? QColor(0, 255, 0) : QColor(Qt::white)));
    }
}

void MainWindow::updateEffortButton(int row, const PlannedDive* dive)
{
    // Null when the cell has no widget or one that is not a QPushButton.
    auto* button = qobject_cast<QPushButton*>(ui.tblDives->cellWidget(row, kEffortColumn));
    if (!dive) {
        if (button)
            ui.tblDives->removeCellWidget(row, kEffortColumn);
        return;
    }
    if (!button) {
        button = new QPushButton;
        button->setCheckable(true);
        button->setToolTip(tr("Activate on/off effort mode"));
        // The handler finds the button through sender(); only the current row's button is enabled,
        // so a click concerns the current dive.
        connect(button, &QPushButton::clicked, this, &MainWindow::enabledDisabledEffortMode);
        ui.tblDives->setCellWidget(row, kEffortColumn, button);
    }
    // A button kept from a dive that moved or was replaced shows this one.
    const bool effort = dive->effortMode == 1;
    // The button is set with its signals blocked, so setting it reaches no handler.
    const QSignalBlocker blocker(button);
    button->setChecked(effort);
    button->setIcon(QIcon(effort ? kEffortOnIcon : kEffortIcon));
    button->setEnabled(row == mPlan.current);
}

// --- The planned dive changed ---

void MainWindow::onAddDivePoint()
{
    // The inserted points get their gas first, so the table and the computation both see it.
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
    // Index 0 is never changed; each later point with a negative gas index is given the gas index
    // of the point before it.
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
    // computedLinesChanged follows updateDeco, so the item redraws with the newly computed lines.
    updateDeco();
    mPlanningView->mProfile->computedLinesChanged();
}

bool MainWindow::divePointDepthChanged2(int row, double depth)
{
    const Dive* dive = mPlan.currentDiveProfile();
    // Row 0 and rows beyond the dive are refused; false tells the delegate the typed value stands.
    if (!dive || row <= 0 || row >= dive->lines.size())
        return false;
    // The depth is applied at the point's present time; false because the depth typed is never
    // altered, only the time may be.
    moveTablePoint(row, dive->lines.at(row).timeSec, depth);
    return false;
}

bool MainWindow::divePointTimeChanged2(int row, double& time)
{
    const Dive* dive = mPlan.currentDiveProfile();
    if (!dive || row <= 0 || row >= dive->lines.size())
        return false;
    // If 600 s is asked and the limits keep 540 s, time becomes 540 and true is returned, so the
    // editor shows the kept time.
    const double asked = time;
    time = moveTablePoint(row, time, dive->lines.at(row).depth);
    return time != asked;
}

double MainWindow::moveTablePoint(int row, double time, double depth)
{
    DiveProfileItem* item = mPlanningView->mProfile;
    const Dive& dive = *mPlan.currentDiveProfile();
    // Taken before the move: whether to fit the view below depends on what was shown before the
    // change.
    const bool wholeDiveShown = showsWholeDive(*item, dive);
    // As a drag keeps it: in order, within the speed limits.
    double kept = pointlimits::timeWithinLimits(dive.lines, row, time, depth,
                                               {DiveProfileItem::vascSpeedLimit, DiveProfileItem::vdscSpeedLimit});
    item->modifyDepthOfDivePoint(row, depth);
    item->modifyTimeOfDivePoint(row, kept);
    mPointsModel.updateView(row);
    // The computation runs before the checks below, so the dive's computed lines already hold the
    // new ascent.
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
    // Each editor carries its row in the property "id".
    if (const QObject* editor = sender())
        divePointDepthChanged2(editor->property("id").toInt(), value);
}

void MainWindow::divePointTimeChanged(QTime time)
{
    auto* editor = qobject_cast<QTimeEdit*>(sender());
    if (!editor)
        return;
    // Seconds from midnight: 00:10:30 gives 630.
    double seconds = QTime(0, 0).secsTo(time);
    // When the kept time differs from the one typed, the editor shows it, truncated to whole
    // seconds, with its signals blocked so that setting it starts no second move.
    if (divePointTimeChanged2(editor->property("id").toInt(), seconds)) {
        const QSignalBlocker blocker(editor);
        editor->setTime(qtimeFromSecondes(truncatedInt(seconds)));
    }
}

// --- The dives of the plan ---

void MainWindow::newPlanification()
{
    // Each action that changes the plan first runs a pending recomputation of a moved point, on
    // the dive it was requested for.
    mMovedPointRecomputation.flush();
    // With no dive there is nothing to clear and no question is asked.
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
    // A negative slot means the plan had no free place for the dive.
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
    // False: nothing was removed and the tab stays as it was.
    if (!mPlan.removeCurrentDive())
        return;
    // Removing the last dive leaves the empty plan.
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

void MainWindow::savePlanification()
{
    mMovedPointRecomputation.flush();
    // The dialog opens in the folder stored as the last plan file; after a name is chosen, the
    // folder of the file is stored, not the file itself.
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
    // lastError may be empty, in which case withReason shows the message alone.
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
    // A plan read from a file may hold no dive at all.
    if (mPlan.currentDiveProfile())
        initializeNewPlanification(true);
    else
        showEmptyPlan();
}

void MainWindow::changeCurrentPlanifDive(int index, int /*column*/)
{
    mMovedPointRecomputation.flush();
    // A row without a dive leaves the current one unchanged.
    if (!mPlan.plannedDive(index))
        return;
    mPlan.current = index;
    updatePlanifDiveList();
    showCurrentPlanifDive();
    updateDivePointsTable();
    updateDeco();
    mPlanningView->mProfile->update();
    showPlanifDiveSettings();
}

void MainWindow::enabledDisabledEffortMode()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !mPlan.currentDiveProfile())
        return;
    // The button's new checked state is the new mode; the plan, the computation and the graph's
    // effort flag all follow it.
    const bool effort = button->isChecked();
    button->setIcon(QIcon(effort ? kEffortOnIcon : kEffortIcon));
    mPlan.setCurrentEffortMode(effort);
    updateDeco();
    mPlanningView->mProfile->mEffortMode = effort;
    mPlanningView->mProfile->update();
}

void MainWindow::diverTypeChanged(int index)
{
    // Appended after the two entries every diver type keeps, when the open-circuit type is chosen
    // again.
    static const char* const openCircuitGases[] = {"Air + OxyAR", "Air + OxySR", "CF Oxy"};
    // Index 0 is the open-circuit diver; any other type keeps only the first kOpenCircuitOnlyGases
    // entries, two, dropping the rest from the end.
    if (index != 0) {
        while (ui.cbGases->count() > kOpenCircuitOnlyGases)
            ui.cbGases->removeItem(ui.cbGases->count() - 1);
    } else if (ui.cbGases->count() == kOpenCircuitOnlyGases) {
        for (const char* gas : openCircuitGases)
            ui.cbGases->addItem(QCoreApplication::translate("MainWindowClass", gas));
    }
    if (mPlan.currentDiveProfile()) {
        updateDeco();
        mPlanningView->mProfile->update();
    }
}

// --- Points ---

int MainWindow::selectedPointRow() const
{
    // The topmost selected row: the smallest row of any selected index, or -1 when nothing is
    // selected. Cells selected in rows 4 and 2 give 2.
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
    // The new point goes after the selected row, so a row must be selected.
    if (row < 0) {
        UserPrompt::current().critical(this, tr("Error"), tr("Select a line after which insert a point"));
        return;
    }
    mPlanningView->mProfile->addDivePointAfter(row);
}

bool MainWindow::deletePointOfRow(int row)
{
    DiveProfileItem* item = mPlanningView->mProfile;
    // A refused deletion is reported to the diver and returns false, so the caller neither
    // refreshes nor recomputes.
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
    // FromTable takes the selected row, FromGraph the graph's selection or the point under the
    // menu, and any other source the row passed in.
    if (deleteFrom == FromTable) {
        const int row = selectedPointRow();
        // Row 0 is refused as well as no selection: the first point cannot be removed from here.
        if (row <= 0) {
            UserPrompt::current().critical(this, tr("Error"), tr("Select the dive point to remove"));
            return;
        }
        removed = deletePointOfRow(row);
    } else if (deleteFrom == FromGraph) {
        // With more than one point selected, all are deleted and counted as removed without a
        // result to check.
        if (item->nbSelectedPoints() > 1) {
            item->deleteSelectedPoints();
            removed = true;
        } else if (DivePoint::currentPoint) {
            removed = item->deleteDivePoint(DivePoint::currentPoint);
        }
    } else {
        removed = deletePointOfRow(rowNum);
    }
    // Only an actual deletion refreshes the table and recomputes.
    if (removed) {
        updateDivePointsTable();
        updateDeco();
    }
}

void MainWindow::pointTableClicked(const QModelIndex& index)
{
    // Only a click in the delete column acts, and only with a current dive.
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
    // Set each time the menu opens: the text names the selected points when more than one is
    // selected, the DTR start needs at most one, the measurement exactly two.
    mDeletePointAction->setText(selected > 1 ? tr("Delete selected points") : tr("Delete this point"));
    mDtrStartAction->setEnabled(selected < 2);
    mMeasureAction->setEnabled(selected == 2);
}

void MainWindow::setStartOfDtr()
{
    Dive* dive = mPlan.currentDiveProfile();
    if (!dive || !DivePoint::currentPoint)
        return;
    // A profile of the plan format refuses a DTR start; any other stores the index of the point
    // under the menu.
    if (dive->format == qint32(DiveFormat::Plan)) {
        UserPrompt::current().critical(this, tr("Error"), tr("Impossible to set start of DTR on planified profile"));
        return;
    }
    dive->dtrStartIndex = DivePoint::currentPoint->mLineInfo.index;
    mPlanningView->viewport()->update();
}

void MainWindow::graphViewPlanificationMouseMove(QPointF pScenePoint, int pTime)
{
    // A negative time clears the read-out.
    if (pTime < 0) {
        ui.edInfoPlanif->clear();
        return;
    }
    const PlannedDive* dive = mPlan.currentPlannedDive();
    DivePosition position;
    // getInfosOnPosition fills the lines before and after the cursor; when it fails the read-out
    // keeps its text.
    if (!dive || !mPlanningView->getInfosOnPosition(pScenePoint, pTime, position))
        return;
    // The depth is interpolated at the cursor's time between the two lines; the speed shown is
    // that of the later line, the ceiling the one recorded for this time.
    const double depth = depthBetween(*position.prevLine, *position.nextLine, pTime);
    const QStringList lines = {
        tr("Time: ") + formatTimeSecondes(pTime),
        tr("Depth: %1m").arg(std::abs(depth), 0, 'f', 1),
        tr("Speed: %1m/mn").arg(std::abs(position.nextLine->speed), 0, 'f', 1),
        tr("PpO2: %1").arg(DecoRun::breathedPpO2(*dive, depth), 0, 'f', 2),
        tr("Ceil: %1").arg(CeilingFollower::recordedCeilingAt(dive->ceilingPoints, pTime), 0, 'f', 2),
    };
    ui.edInfoPlanif->setPlainText(lines.join('\n'));
}

// --- The measurement between two points ---

void MainWindow::measureBetweenTwoPoints()
{
    const Dive* dive = mPlan.currentDiveProfile();
    if (!dive)
        return;
    // The two selected indexes, checked against the dive before any line is read.
    const auto [a, b] = mPlanningView->mProfile->getSelectedPair();
    if (a < 0 || b < 0 || a >= dive->lines.size() || b >= dive->lines.size())
        return;
    // The window is built once, with this as parent, and reused by later measurements.
    if (!mMeasureWindow) {
        QFile form(kMeasureForm);
        form.open(QIODevice::ReadOnly);
        mMeasureWindow = QUiLoader().load(&form, this);
        mMeasureWindow->setWindowTitle(tr("Measure between two points"));
        mMeasureWindow->setWindowFlag(Qt::Tool);
        mMeasureWindow->setWindowModality(Qt::ApplicationModal);
        mMeasurePoints = mMeasureWindow->findChild<QTableWidget*>(QStringLiteral("tblPoints"));
        mMeasureValues = mMeasureWindow->findChild<QTableWidget*>(QStringLiteral("tblValues"));
    }
    const DiveLine& first = dive->lines.at(a);
    const DiveLine& second = dive->lines.at(b);
    // Shortest form: 12.5 shows as 12.5m, 30 as 30m.
    const auto metres = [](double depth) {
        return QStringLiteral("%1m").arg(QString::number(depth, 'g', QLocale::FloatingPointShortest));
    };
    // A cell is created, centred, the first time it is written.
    const auto setText = [](QTableWidget* table, int row, int column, const QString& text) {
        QTableWidgetItem* cell = table->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, cell);
        }
        cell->setText(text);
    };
    setText(mMeasurePoints, 0, 0, metres(first.depth));
    setText(mMeasurePoints, 0, 1, formatTimeSecondes(wholeSeconds(first.timeSec)));
    setText(mMeasurePoints, 1, 0, metres(second.depth));
    setText(mMeasurePoints, 1, 1, formatTimeSecondes(wholeSeconds(second.timeSec)));
    // Differences are absolute, so the order in which the two points were picked does not matter.
    setText(mMeasureValues, 0, 0, metres(std::abs(first.depth - second.depth)));
    setText(mMeasureValues, 1, 0, formatTimeSecondes(wholeSeconds(std::abs(first.timeSec - second.timeSec))));
    // The average speed over the segment, with one decimal.
    setText(mMeasureValues, 2, 0,
            QStringLiteral("%1m/mn").arg(DiveAnalysis::averageSpeedOnSegment(*dive, a, b), 0, 'F', 1));
    // An application-modal tool window: the rest of the application waits until it closes.
    mMeasureWindow->show();
}

// --- Dives from files and from the dive list ---

void MainWindow::reportUnplannableDive(const QString& reason)
{
    UserPrompt::current().critical(this, tr("Error"), withReason(tr("This dive cannot be planned"), reason));
}

bool MainWindow::reportPlanRefusal(int slot, const QString& unreadableTitle, const QString& unreadable,
                                   const QString& readReason)
{
    // Negative slots are refusals: -1 no free slot, -2 an unreadable dive, -3 a dive the plan
    // refuses. Any other negative slot returns true without a message; a slot of 0 or more returns
    // false.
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

// read fills a fresh Dive and, on failure, the reason. A failed read or a refused dive is reported
// and leaves the current planned dive unchanged.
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
    // Gases are set before the check, so the refusal sees them as they will be planned.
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
        // importDiveFile writes its reason into the string it is given.
        const auto readFile = [&path](Dive& dive, QString& reason) {
            return DiveAnalysis::importDiveFile(dive, path, &reason);
        };
        if (!replaceCurrentPlanifDive(readFile))
            return;
    } else {
        // Given a path, newPlanification reads the file itself and answers a slot or a negative
        // refusal code.
        const int slot = mPlan.newPlanification(path);
        // A file the plan could not read gives the reader's reason.
        if (reportPlanRefusal(slot, tr("Error"), tr("Impossible to load dive file"), mPlan.lastError()))
            return;
    }
    // true: the speeds of the imported dive are computed before the first computation.
    initializeNewPlanification(true);
}

void MainWindow::addPlanificationFromExistingDBDive(QTableWidgetItem* item, bool replace)
{
    // The id of the dive the list row shows; negative when the row shows none.
    const int id = DiveListTable(*ui.diveList).diveIdOf(item);
    // Only the id and the mode are captured, not the item, so the later work does not depend on
    // the row still existing.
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
            // A dive read from the database is marked with the plan format, which setStartOfDtr
            // then refuses.
            dive.format = qint32(DiveFormat::Plan);
            return true;
        };
        if (!replaceCurrentPlanifDive(readStored))
            return;
    } else {
        // The plan calls this reader, which also sets the gases; on failure the reason comes from
        // the database's last error.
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
    // The planning tab is brought forward before the dive is shown in it.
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
        // A dive no longer in the list does nothing.
        if (QTableWidgetItem* row = DiveListTable(*ui.diveList).itemOfDive(id))
            addPlanificationFromExistingDBDive(row, replace);
    };
    menu.addSeparator();
    addDeferredAction(menu, tr("Add to planification"), this, [handDive] { handDive(false); });
    // Replacing is offered only while a current dive exists.
    if (mPlan.currentDiveProfile())
        addDeferredAction(menu, tr("Replace current in planification"), this, [handDive] { handDive(true); });
}
