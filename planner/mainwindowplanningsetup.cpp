// The planning tab of the main window: up to three planned dives edited on a
// profile view and in a point table, each change recomputed at once into the
// run table, the profile and the tissue bar graph. This file builds the tab,
// wires its buttons, menus, tables and settings, and lets go of it; the
// computation, the plan's dives, their files and the points have files of
// their own.
#include "app/mainwindow.h"

#include "common/transientmenu.h"
#include "common/widgethelpers.h"
#include "graphics/divepoint.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/mainwindowplanning.h"
#include "planner/planneddive.h"
#include "planner/pointtablecolumns.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The gas entries of the open-circuit diver that the other diver types do not have.
constexpr int kOpenCircuitOnlyGases = 2;

} // namespace

using namespace planningtab;

void MainWindow::initUiDivePlanification()
{
    DiveProfileItem::setEffortIconResource(kEffortOnIcon);
    createPlanningView();
    connectPlanningButtons();
    createExistingDiveMenu();
    connect(ui.btAddDivePoint, &QPushButton::clicked, this, &MainWindow::addDivePoint);
    connect(ui.btRemoveDivePoint, &QPushButton::clicked, this, [this] { removeDivePoint(FromTable, 0); });
    setUpPointTable();
    setUpDiveTable();
    connect(ui.cbDiverType, &QComboBox::currentIndexChanged, this, &MainWindow::diverTypeChanged);
    DiveProfileItem::setLog([](const QString& line) { logText(line.toStdString()); });
    createPointMenu();
    mPlan.logCallback = [this](const QString& text) { logPlanif(text); };
    mPlan.lineCallback = [this](const LinePlan& row) { lineOfPlan(row); };
    mRunTableDocument = std::make_unique<RunTableDocument>(*ui.runtime->document());
    connectPlanSettings();
    createTissuesGraph();
    for (QWidget* unused : {ui.btTestPlanif, ui.btTestRR, ui.btSolve})
        unused->hide();
}

void MainWindow::createPlanningView()
{
    mPlanningView = new GraphView(nullptr);
    insertWidget(ui.widgetSimul, mPlanningView, QMargins());
    mPlanningView->mSelectTimeRange = true;
    DiveProfileItem* item = mPlanningView->mProfile;
    item->mEditable = true;
    item->mPlanningTitle = 1;
    // The points show as the button says from the start.
    item->setShowDivePoints(ui.btShowHidePoints->isChecked());
    // Planned points carry no temperature: a curve would read 0°C throughout.
    item->setItemFlag(&ShowItemsState::temperature, false);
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
    auto* menu = new QMenu(ui.btAddExistingDive);
    addDeferredAction(*menu, tr("Add dive"), this, [this] { addPlanificationFromExistingDive(false); });
    mReplaceFromFileAction =
        addDeferredAction(*menu, tr("Replace current dive"), this, [this] { addPlanificationFromExistingDive(true); });
    connect(menu, &QMenu::aboutToShow, this,
            [this] { mReplaceFromFileAction->setEnabled(mPlan.currentDiveProfile() != nullptr); });
    ui.btAddExistingDive->setMenu(menu);
}

void MainWindow::setUpPointTable()
{
    mPointsModel.setPlan(&mPlan);
    mPointsModel.setView(ui.tblViewlDivePoints);
    QTableView* table = ui.tblViewlDivePoints;
    table->setModel(&mPointsModel);
    table->verticalHeader()->setMinimumWidth(20);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(TblDivePointsModel::DeleteColumn, QHeaderView::Fixed);
    header->resizeSection(TblDivePointsModel::DeleteColumn, 40);
    // The depth and the time take the room their texts need, the gas
    // column the rest: no column is cut while the table has room.
    new PointTableColumns(*table, {TblDivePointsModel::DepthColumn, TblDivePointsModel::TimeColumn});
    header->setSectionResizeMode(TblDivePointsModel::GasColumn, QHeaderView::Stretch);
    header->setSectionsClickable(false);
    table->setItemDelegateForColumn(TblDivePointsModel::DepthColumn, &mPointsDelegate);
    table->setItemDelegateForColumn(TblDivePointsModel::TimeColumn, &mPointsDelegate);
    mPointsDelegate.depthCallback = [this](int row, double& depth) { return divePointDepthChanged2(row, depth); };
    mPointsDelegate.timeCallback = [this](int row, double& time) { return divePointTimeChanged2(row, time); };
    connect(table, &QTableView::clicked, this, &MainWindow::pointTableClicked);
}

void MainWindow::setUpDiveTable()
{
    connect(ui.tblDives, &QTableWidget::cellDoubleClicked, this, &MainWindow::changeCurrentPlanifDive);
    ui.tblDives->setColumnWidth(kEffortColumn, 30);
}

void MainWindow::createPointMenu()
{
    mDeletePointAction = addDeferredAction(mPointMenu, tr("Delete this point"), this,
                                           [this] { removeDivePoint(FromGraph, 0); });
    mDtrStartAction = addDeferredAction(mPointMenu, tr("Set start of DTR"), this, [this] { setStartOfDtr(); });
    mMeasureAction = addDeferredAction(mPointMenu, tr("Measure between 2 points"), this,
                                       [this] { measureBetweenTwoPoints(); });
    connect(&mPointMenu, &QMenu::aboutToShow, this, &MainWindow::preparePointMenu);
    DivePoint::contextMenu = &mPointMenu;
}

void MainWindow::connectPlanSettings()
{
    connect(ui.spSurfPressure, &QSpinBox::valueChanged, this, [this](int millibar) {
        if (PlannedDive* dive = mPlan.currentPlannedDive()) {
            dive->surfacePressureBar = float(millibar) / 1000.0f;
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
    connect(ui.cbWaterType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (PlannedDive* dive = mPlan.currentPlannedDive()) {
            dive->waterType = index != 0 ? 1 : 0;
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
    connect(ui.edSurfaceInterval, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (mPlan.currentDiveProfile()) {
            mPlan.setCurrentSurfaceInterval(time);
            updateDeco();
            mPlanningView->mProfile->update();
        }
    });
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
    mTissuesGraph = new TissuesGraph;
    insertWidget(ui.tissuesGraph, mTissuesGraph, QMargins());
    for (QRadioButton* button : {ui.rbStartOfDive, ui.rbEndOfDive})
        connect(button, &QRadioButton::clicked, this, &MainWindow::updateTissuesGraphData);
}

MainWindow::PlanningTeardown::~PlanningTeardown()
{
    window->releasePlanningTab();
}

void MainWindow::releasePlanningTab()
{
    // The library's statics must not reach into a window that is gone, and
    // the view must not keep a planned dive that the plan frees.
    DiveProfileItem::setLog(nullptr);
    if (DivePoint::contextMenu == &mPointMenu)
        DivePoint::contextMenu = nullptr;
    mPlanningView->setDiveProfile(nullptr);
}

void MainWindow::diverTypeChanged(int index)
{
    static const char* const openCircuitGases[] = {"Air + OxyAR", "Air + OxySR", "CF Oxy"};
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
