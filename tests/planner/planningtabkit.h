#pragma once

#include "../divemodel/diveprofiles.h"
#include "../testkit/menuclick.h"
#include "applanguagemanager.h"
#include "appoptions.h"
#include "divedb/divedb.h"
#include "divelisttable.h"
#include "divemodel/diveanalysis.h"
#include "mainwindow.h"
#include "threediveplan.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// The planning tab of a real main window, as its tests and its benchmark set
// it up: a data folder of their own and dives handed over from the dive list.
namespace planningtabkit {

inline QString dataFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0);
}

// An empty data folder whose "options.ini" shows the planning tab, and the
// gradient-factor row with `addOn`.
inline void freshDataFolder(bool planning = true, bool addOn = false)
{
    QDir(dataFolder()).removeRecursively();
    QDir().mkpath(dataFolder());
    QSettings options(dataFolder() + '/' + QLatin1String(AppOptions::kFileName), QSettings::IniFormat);
    options.setValue(QLatin1String(AppOptions::kPlanification), planning ? 1 : 0);
    options.setValue(QLatin1String(AppOptions::kPlanificationAddOn), addOn ? 1 : 0);
    options.sync();
}

// Switches the program to a language of its own ("en", "fr"); false when it
// has no translation for it, as for English, its own language.
inline bool loadLanguage(const QString& code)
{
    return AppLanguageManager::instance()->loadLanguage(
        "Marevane", AppLanguageManager::translationsFolder(QCoreApplication::applicationDirPath()), code);
}

// The dive list's row of a stored dive, or null.
inline QTableWidgetItem* diveListItem(MainWindow& window, int id)
{
    return DiveListTable(*window.findChild<QTableWidget*>(QStringLiteral("diveList"))).itemOfDive(id);
}

// Stores a dive of these points in the window's database and lists it; its id.
inline int storeDive(MainWindow& window, const QString& name, const QList<DiveLine>& points)
{
    Dive dive;
    dive.name = name;
    dive.computerSerial = QStringLiteral("P1");
    dive.lines = points;
    DiveAnalysis::calculateMaxTimeDepth(dive);
    DiveDb::instance()->storeDive(dive);
    window.updateDiveList();
    return DiveDb::instance()->getDiveByName(name, DiveDb::storedSerial(dive.computerSerial));
}

// The plan's current dive, or null.
inline const PlannedDive* currentDive(MainWindow& window)
{
    return window.plan().currentPlannedDive();
}

// The time (s) and depth (m) of each point of a dive.
inline QList<QPointF> pointsOf(const Dive& dive)
{
    return testkit::profileOf(dive);
}

// Writes "lake.csv" in `folder`, a dive file the tab reads: down to 12 m in
// 90 s and there until 900 s; its path.
inline QString writeLakeDiveFile(const QTemporaryDir& folder)
{
    return testkit::writeTestFile(folder.filePath("lake.csv"),
                                  testkit::csvImportText(testkit::diveLines({{0, 0}, {90, 12}, {900, 12}})));
}

// A dive logged every `interval` seconds, down to 30 m with a wavy bottom
// and up again over `count` samples, on air and on Nx40 from sample
// `switchAt` on: the first `end` samples (all of them by default), a log that
// ends in the ascent when `end` is short of `count`.
inline QList<DiveLine> loggedDivePoints(int count, double interval, int switchAt = std::numeric_limits<int>::max(),
                                        int end = -1)
{
    QList<DiveLine> points;
    for (int i = 0; i < (end < 0 ? count : end); ++i) {
        DiveLine line;
        line.timeSec = interval * i;
        const double along = double(i) / (count - 1);
        const double envelope = std::min({1.0, along * 20.0, (1.0 - along) * 8.0});
        line.depth = std::round(2.0 * envelope * (27.0 + 3.0 * std::sin(along * 40.0))) / 2.0;
        line.gasIndex = i < switchAt ? 0 : 1;
        points.append(line);
    }
    return points;
}

// How a dive of the dive list reaches the plan: in place of the current dive
// with `replace`, else in the first free slot.
using HandOver = void (*)(MainWindow& window, int id, bool replace);

// Hands the dive `id` of the shown window's dive list to the plan as a person
// does: a click on the dive log's tab, a right click on the dive's row and
// "Add to planification" or "Replace current in planification" in its menu,
// in the language shown; then the event loop runs the chosen action.
inline void planListedDive(MainWindow& window, int id, bool replace = false)
{
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabMain"));
    QTabBar* bar = tabs->tabBar();
    const int diveLog = tabs->indexOf(window.findChild<QWidget*>(QStringLiteral("tabDivesManagement")));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(diveLog).center());
    auto* list = window.findChild<QTableWidget*>(QStringLiteral("diveList"));
    QVERIFY2(list->isVisible(), "the dive list is not shown");
    QTableWidgetItem* row = diveListItem(window, id);
    QVERIFY2(row, "the dive is not listed");
    testkit::requestContextMenu(*list->viewport(), list->visualItemRect(row).center());
    QVERIFY(testkit::clickMenuAction(replace ? MainWindow::tr("Replace current in planification")
                                             : MainWindow::tr("Add to planification")));
    QCoreApplication::processEvents();
}

// Stores a dive of these points and hands it to the plan from the dive list,
// by `handOver`; its id.
inline int planStoredDive(MainWindow& window, const QString& name, const QList<DiveLine>& points,
                          bool replace = false, HandOver handOver = planListedDive)
{
    const int id = storeDive(window, name, points);
    handOver(window, id, replace);
    return id;
}

// The three-dive plan, each dive handed to the tab from the dive list by
// `handOver`; the third dive is current.
inline void fillThreeDivePlan(MainWindow& window, HandOver handOver = planListedDive)
{
    const int id = storeDive(window, QStringLiteral("Multilevel"), threediveplan::multilevelPoints());
    for (int slot = 0; slot < PlanificationPlan::slotCount; ++slot)
        handOver(window, id, false);
}

} // namespace planningtabkit
