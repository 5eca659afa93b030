/*
 * Main window: the constructor runs a fixed chain of setup steps, from marker images and the form
 * through settings, options and the database to the dive list and the floating information window.
 * Later steps rely on earlier ones: locateDataFolder sets mDataFolder, which openSettings,
 * applyOptions, readServiceConfig and openDatabase all read. openDatabase only records its outcome
 * in mOpening for reportOpening to show. A static instance pointer lets the free logText reach the
 * runtime pane. showEvent fits the dive list, loads the TOC file and arms a one-shot update check;
 * closeEvent puts the close off while the write queue holds work back.
 */
#include "mainwindow.h"

#include "common/applicationversion.h"
#include "divedb/divedb.h"
#include "graphics/graphview.h"
#include "graphics/marker.h"

#include "appoptions.h"
#include "divelisttable.h"
#include "floatinginformation.h"
#include "inputdialogmulti.h"
#include "userprompt.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QIcon>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextCursor>

#include <algorithm>

// Set by registerInstance and cleared only by the window it points to, so logText does nothing
// when no window is registered.
MainWindow* MainWindow::instance = nullptr;

namespace {

// The marker and icon kinds without an image keep these names empty.
const QString sMarkerYoyoInfoFilename;
const QString sMarkerYoyoWarningFilename;
const QString sMarkerYoyoErrorFilename;
const QString sMarkerAlertYoyoFilename;
const QString sMarkerAlertSecurityFilename;
const QString sMarkerAlert24HFilename;
const QString sMarkerDTR;

// Appends `text` as one paragraph, exactly as written: a log line is never
// taken for markup.
void appendLine(QTextEdit& pane, const QString& text)
{
    QTextCursor cursor(pane.document());
    cursor.movePosition(QTextCursor::End);
    // No new paragraph before the first line, so the pane never starts with an empty one.
    if (!pane.document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setMarkerImages();
    registerInstance();
    setUpForm();
    setApplicationIcon();
    connectFormSignals();
    createDiveLogView();
    initUiDivePlanification();
    // Must precede openSettings, applyOptions, readServiceConfig and openDatabase, which all build
    // on mDataFolder.
    locateDataFolder();
    openSettings();
    applyOptions();
    readServiceConfig();
    openDatabase();
    // Runs after openDatabase because it calls updateDiveList.
    setUpDiveList();
    setInputDialogIcons();
    hideTestButton();
    buildComputerMenu();
    setWindowTitleText();
    setUpSimulationControls();
    createConnectDialog();
    connectProfileButtons();
    setGasClassTexts();
    setUpInformationTabs();
    connectUserInformation();
    createFloatingInformation();
}

MainWindow::~MainWindow()
{
    // Another window's destruction leaves a registered instance in place.
    if (instance == this)
        instance = nullptr;
}

void MainWindow::setMarkerImages()
{
    // Every profile item loads the images when it is built, so the names are
    // handed over before any view exists.
    const QString icons = QStringLiteral(":/TestGraphics/icons/");
    using M = MarkerType;
    Marker::setMarkerIconFileName(M::Info, icons + "mark_info.png");
    Marker::setMarkerIconFileName(M::Error, icons + "mark_error.png");
    Marker::setMarkerIconFileName(M::Warning, icons + "mark_warning.png");
    Marker::setMarkerIconFileName(M::Gas, icons + "mark_gas.png");
    Marker::setMarkerIconFileName(M::Diver, icons + "diver.png");
    Marker::setMarkerIconFileName(M::AlertCeil, icons + "alertCeil.png");
    Marker::setMarkerIconFileName(M::AlertRR, icons + "alertRR.png");
    Marker::setMarkerIconFileName(M::AlertYoyo, sMarkerAlertYoyoFilename);
    Marker::setMarkerIconFileName(M::AlertSecurity, sMarkerAlertSecurityFilename);
    Marker::setMarkerIconFileName(M::Alert24H, sMarkerAlert24HFilename);

    using I = IconType;
    Marker::setIconFilename(I::OxygenTank, icons + "oxygen-tank.png");
    Marker::setIconFilename(I::DTR, sMarkerDTR);
    Marker::setIconFilename(I::AlertPmax, icons + "alertPmax.png");
    Marker::setIconFilename(I::YoyoInfo, sMarkerYoyoInfoFilename);
    Marker::setIconFilename(I::YoyoWarning, sMarkerYoyoWarningFilename);
    Marker::setIconFilename(I::YoyoError, sMarkerYoyoErrorFilename);
    Marker::setIconFilename(I::AlertO2Hyperoxic, icons + "alertO2Hyperoxic.png");
    Marker::setIconFilename(I::AlertO2Hypoxic, icons + "alertO2Hypoxic.png");
    Marker::setIconFilename(I::AlertN2, icons + "alertN2.png");
    Marker::setIconFilename(I::AlertBattery, icons + "alertBattery.png");
    Marker::setIconFilename(I::AlertCNS, icons + "alertCNS.png");
    Marker::setIconFilename(I::AlertDensity, icons + "alertDensity.png");

    // Slot 0 gets gas1.png, slot 1 gas2.png, and so on up to kGasIconCount.
    for (int slot = 0; slot < Marker::kGasIconCount; ++slot)
        Marker::setGasIconFilename(slot, icons + QStringLiteral("gas%1.png").arg(slot + 1));
}

void MainWindow::registerInstance()
{
    instance = this;
}

void MainWindow::setUpForm()
{
    ui.setupUi(this);
    ui.tabMain->setCurrentIndex(0);
}

void MainWindow::setApplicationIcon()
{
    setWindowIcon(QIcon(":/AppIcon/VorneSystemsDiveIcon.ico"));
}

void MainWindow::connectFormSignals()
{
    connect(ui.actionOpen, &QAction::triggered, this, &MainWindow::openDiveProfile);
    connect(ui.actionAbout, &QAction::triggered, this, &MainWindow::about);
    connect(ui.btImportDive, &QPushButton::clicked, this, &MainWindow::openDiveProfile);
    connect(ui.btStoreDive, &QPushButton::clicked, this, &MainWindow::storeCurrentDive);
    connect(ui.diveList, &QTableWidget::itemDoubleClicked, this, &MainWindow::openDiveProfileItem);
    connect(ui.diveList, &QWidget::customContextMenuRequested, this,
            &MainWindow::onDiveListContextMenu);
    for (QCheckBox* box : {ui.ckPoints, ui.ckTemperature, ui.ckGases, ui.ckDeco, ui.ckAlerts, ui.ckMaxDepth,
                           ui.ckTankPressure})
        connect(box, &QCheckBox::clicked, this, &MainWindow::showItems);
    connect(ui.btMaxMinProfile, &QPushButton::clicked, this, &MainWindow::maxMinProfile);
    connectComputerImage();
}

void MainWindow::createDiveLogView()
{
    // Created without a parent; addWidget reparents it to widgetGraph, which then owns it.
    mDiveLogView = new GraphView(nullptr);
    auto* layout = new QHBoxLayout(ui.widgetGraph);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mDiveLogView);
    mDiveLogView->mSelectTimeRange = true;
    connect(mDiveLogView, &GraphView::mouseMove, this, &MainWindow::graphViewMouseMove);
    connect(mDiveLogView, &GraphView::dragDropFiles, this, &MainWindow::dropFiles);
    mDiveLogView->mContextMenuFiller = [this](QMenu& menu) { return fillDiveLogMenu(menu); };
}

void MainWindow::locateDataFolder()
{
    // The whole path is created: on a fresh account even ~/.local/share may
    // not exist yet.
    const QString folder =
        QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0);
    // Kept even when empty or when mkpath fails: openDatabase still builds a path inside a folder
    // that could not be created, and only an empty folder gives it an empty path.
    mDataFolder = folder.toStdString();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        UserPrompt::current().warning(
            this, tr("Data Folder Error"),
            tr("Impossible to create the data folder %1\nSettings and dives will not be saved.")
                .arg(QDir::toNativeSeparators(folder)));
    }
}

void MainWindow::openSettings()
{
    mSettings = std::make_unique<AppSettings>(QString::fromStdString(mDataFolder));
    // A copy of the stored separator; setCsvSeparator keeps it and the settings in step.
    mCsvSeparator = mSettings->csvSeparator();
}

void MainWindow::applyOptions()
{
    const AppOptions options = AppOptions::read(QString::fromStdString(mDataFolder));
    // Without simulation, the console and simulation tabs are hidden, not removed.
    if (!options.simulation) {
        ui.tabProfile->setTabVisible(ui.tabProfile->indexOf(ui.tabConsole), false);
        ui.tabProfile->setTabVisible(ui.tabProfile->indexOf(ui.tabSimulationPage), false);
    }
    mPlanificationAddOn = options.planificationAddOn;
    if (!options.planificationAddOn)
        ui.wdPlanifAddOn->hide();
    if (!options.planification)
        ui.tabMain->setTabVisible(ui.tabMain->indexOf(ui.tabDivePlanification), false);
    // Import off hides both import and store buttons and disables the Open action, so neither path
    // reaches openDiveProfile.
    if (!options.import) {
        ui.btImportDive->hide();
        ui.btStoreDive->hide();
        ui.actionOpen->setEnabled(false);
    }
}

void MainWindow::readServiceConfig()
{
    mServiceConfig = ServiceConfig::read(QString::fromStdString(mDataFolder));
    // Runs only after mServiceConfig has been assigned.
    configureFirmwareRepository();
}

void MainWindow::openDatabase()
{
    // Without a data folder there is no file to open.
    const QString folder = QString::fromStdString(mDataFolder);
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath("diveDB.db");
    DiveDb* db = DiveDb::instance();
    // No message here: the result and the reason wait in mOpening, which reportOpening takes with
    // whether the list could be filled.
    const int result = db->setDatabase(path);
    mOpening = LogbookOpening{result, db->lastError()};
}

void MainWindow::reportOpening(const LogbookOpening& opening, bool listed)
{
    const DiveDb* db = DiveDb::instance();
    UserPrompt& prompt = UserPrompt::current();
    const QString title = tr("Database Error");
    // The checks run in order and the first that matches gives the only message; a logbook held by
    // another program, say, is reported as in use and nothing further is checked.
    if (opening.result == DiveDb::NotOpen) {
        prompt.critical(this, title, tr("Impossible to open database") + '\n' + opening.reason);
    } else if (db->isInUse()) {
        prompt.warning(this, title,
                       tr("The logbook is in use by another program: its dives are listed once it is free.\n") +
                           opening.reason);
    } else if (opening.result != DiveDb::Success && !db->isOlderFile() && !db->isUpToDate()) {
        // No logbook: the list has nothing to add.
        prompt.critical(this, title, tr("Impossible to create database \n") + opening.reason);
    } else if (!listed) {
        // The database opened but the list could not be filled from it.
        reportListFailure();
    } else if (db->listMissesDives()) {
        prompt.warning(this, title,
                       tr("Some dives of the logbook cannot be read: they are not listed.\n") + db->lastError());
    } else if (db->isOlderFile() && db->isDamaged() && !db->needsUpgrade()) {
        // Nothing was to be upgraded: the damage alone has it read as it is.
        prompt.warning(this, title, opening.reason);
    } else if (db->isOlderFile()) {
        // Chosen by whether the upgrade will be tried again.
        const QString text =
            db->retriesUpgrade()
                ? tr("The logbook could not be upgraded: its dives are listed as they are, and the upgrade is "
                     "tried again later.\n")
                : tr("The logbook could not be upgraded: its dives are listed as they are.\n");
        prompt.warning(this, title, text + opening.reason);
    } else if (db->isReadOnly()) {
        // Read-only is reported only when nothing above applies.
        prompt.warning(this, title, DiveDb::readOnlyMessage());
    }
}

void MainWindow::setUpDiveList()
{
    // Sorting is done by sortDiveList on header clicks; the properties store each column's order
    // and the sort column for DiveListTable.
    ui.diveList->setSortingEnabled(false);
    for (const int column : {DiveListTable::DateColumn, DiveListTable::DurationColumn, DiveListTable::DepthColumn})
        ui.diveList->setProperty(DiveListTable::sortOrderProperty(column), 1);
    ui.diveList->setProperty(DiveListTable::kSortColumnProperty, 1);
    ui.diveList->horizontalHeader()->setSortIndicatorShown(true);
    connect(ui.diveList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MainWindow::sortDiveList);
    updateDiveList();
    // Index 1, the graph side, takes the extra space when the window grows.
    ui.splitVert->setStretchFactor(1, 1);
    ui.splitVert->setSizes({400, 1000});
    ui.diveList->horizontalHeader()->setStretchLastSection(true);
    ui.btStoreDive->setEnabled(false);
    // Starting widths only; fitDiveList replaces them when the program shows the window.
    ui.diveList->setColumnWidth(0, 80);
    ui.diveList->setColumnWidth(1, 140);
    ui.diveList->setColumnWidth(2, 80);
}

void MainWindow::fitDiveList()
{
    // The columns take the width of their texts, and the list the width of
    // its columns as far as the graph's side can spare; what it cannot spare
    // now comes when the window grows.
    DiveListTable table(*ui.diveList);
    table.fitColumns();
    const QList<int> sizes = ui.splitVert->sizes();
    // With sizes {400, 1000} and a fitting width of 520, the list gets 520 and the graph 880; with
    // a fitting width of 300 the list keeps 400. The total stays 1400 either way.
    const int list = std::max(sizes.value(0), table.fittingWidth());
    ui.splitVert->setSizes({list, sizes.value(0) + sizes.value(1) - list});
}

void MainWindow::setInputDialogIcons()
{
    // Static, so every InputDialogMulti built afterwards uses these icons.
    InputDialogMulti::sOkIcon = QStringLiteral(":/TestGraphics/icons/ok.png");
    InputDialogMulti::sCancelIcon = QStringLiteral(":/TestGraphics/icons/cancel.png");
}

void MainWindow::hideTestButton()
{
    ui.btTest->hide();
}

void MainWindow::setWindowTitleText()
{
    setWindowTitle(applicationWindowTitle("Marevane"));
}

void MainWindow::connectProfileButtons()
{
    // Fits the whole profile into the view.
    connect(ui.btFitAllVisu, &QPushButton::clicked, this, [this] { mDiveLogView->mProfile->fitAll(); });
    connect(ui.btFilter, &QPushButton::clicked, this, &MainWindow::setFilter);
}

void MainWindow::setGasClassTexts()
{
    mGasClassOpenCircuit = tr("OC");
    mGasClassClosedCircuit = tr("CC");
    mGasClassBailOut = tr("BO");
}

void MainWindow::setUpInformationTabs()
{
    // Summary, User information and Computer wait for a dive.
    for (QWidget* tab : {ui.tabSummary, ui.tabUserInformation, ui.tabComputer})
        ui.tabProfile->setTabEnabled(ui.tabProfile->indexOf(tab), false);
    ui.tabProfile->setCurrentIndex(0);
    keepInformationAreaLow();
}

void MainWindow::connectUserInformation()
{
    // textChanged also fires when code sets the text, not only when the user types.
    for (QLineEdit* edit : {ui.edPlace, ui.edSite, ui.edBuddy})
        connect(edit, &QLineEdit::textChanged, this, [this] { userInformationChanged(true); });
    connect(ui.btSaveUserInformation, &QPushButton::clicked, this, &MainWindow::storeUserInformation);
}

void MainWindow::createFloatingInformation()
{
    // Has no parent; the unique_ptr alone owns it.
    mFloatingInformation = std::make_unique<FloatingInformation>();
    connect(ui.tabMain, &QTabWidget::currentChanged, this, &MainWindow::followMainTab);
}

void MainWindow::userInformationChanged(bool changed)
{
    mUserInformationChanged = changed;
    ui.btSaveUserInformation->setEnabled(changed);
}

void MainWindow::showCurrentDive()
{
    // A simulation plays the dive shown: another dive ends it first, as its
    // stop button does, so that the computer gets no pressure of a dive that
    // is gone from view.
    if (simulationTimer)
        endSimulation();
    mDiveLogView->setDiveProfile(&mCurrentDive);
    clearPositionReadOut();
    showFloatingInformationWhileMaximised();
}

void MainWindow::highlightLoadedItem(QTableWidgetItem* item)
{
    DiveListTable(*ui.diveList).highlight(item);
}

void MainWindow::logText(const std::string& text)
{
    // Static, so it reaches the window only through `instance`; without one, or without a runtime
    // pane, the text is dropped.
    if (instance && instance->ui.runtime)
        appendLine(*instance->ui.runtime, QString::fromStdString(text));
}

void MainWindow::logTrace(const QString& text, bool clear)
{
    // Nothing is logged without a console pane.
    if (!ui.console)
        return;
    if (clear)
        ui.console->clear();
    appendLine(*ui.console, text);
}

void MainWindow::setCsvSeparator(CsvSeparator separator)
{
    mCsvSeparator = separator;
    mSettings->setCsvSeparator(separator);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Shown by the program, not restored by the window system: the dive list
    // leaves the starting widths of its columns for those of its texts.
    if (!event->spontaneous())
        fitDiveList();
    // Both run on every show, spontaneous or not.
    loadTocFile();
    armUpdateCheck();
    QMainWindow::showEvent(event);
}

void MainWindow::armUpdateCheck()
{
    // One check per show, a few seconds on, once the window is up.
    auto* timer = new QTimer(this);
    // Single-shot, 4000 ms; it deletes itself after firing, and as a child of the window it is
    // deleted with it should the window go first, so no check runs then.
    timer->setObjectName(QStringLiteral("updateCheckTimer"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::CoarseTimer);
    timer->setInterval(4000);
    connect(timer, &QTimer::timeout, this, &MainWindow::checkNewVersionAvailable);
    connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closed during a write, or while other work waits or is part-way
    // through, the window closes once that work has run.
    if (mWriteQueue.holdsBack()) {
        // The queued close() comes back here once the queue runs it; if nothing is held back then,
        // the close goes ahead.
        event->ignore();
        mWriteQueue.run([this] { close(); });
        return;
    }
    // Reached only when no work is held back, so unsaved user information is dealt with just
    // before the window closes.
    checkUserInformationToSave();
    event->accept();
}

void MainWindow::on_actionQuit_triggered()
{
    // Goes through closeEvent, so a pending write puts the quit off too.
    close();
}

void logText(const std::string& text)
{
    // Free function for code that has no MainWindow at hand.
    MainWindow::logText(text);
}
