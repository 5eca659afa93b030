// The planning tab's computation and what reads it out: the run table, the
// computation's log, the tissue bar graph, the figures under the cursor and
// the measurement between two points.
#include "app/mainwindow.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "divemodel/diveanalysis.h"
#include "graphics/graphview.h"
#include "graphics/tissuesgraph.h"
#include "planner/ceilingfollower.h"
#include "planner/decorun.h"
#include "planner/planneddive.h"

#include <QFile>
#include <QTableWidget>
#include <QUiLoader>

#include <algorithm>
#include <cmath>

namespace {

const QString kMeasureForm = QStringLiteral(":/Form/formMeasureTwoPoints.ui");

// The depth at a time of the segment between two points.
double depthBetween(const DiveLine& a, const DiveLine& b, double time)
{
    if (!(b.timeSec > a.timeSec))
        return b.depth;
    const double f = std::clamp((time - a.timeSec) / (b.timeSec - a.timeSec), 0.0, 1.0);
    return a.depth + f * (b.depth - a.depth);
}

} // namespace

// --- Computing and showing the plan ---

void MainWindow::updateDeco()
{
    mMovedPointRecomputation.drop();
    // The read-out's figures are those of the dive before; the next move of
    // the cursor reads the new ones.
    ui.edInfoPlanif->clear();
    if (mPlanificationAddOn) {
        mAddOnGradientFactors = gfs_t(static_cast<unsigned char>(ui.spGfLow->value()),
                                      static_cast<unsigned char>(ui.spGfhigh->value()));
        mAddOnReduction = float(ui.spReduction->value()) / 100.0f;
        mPlan.calculateDecoStagesInSeries(&mAddOnGradientFactors, &mAddOnReduction);
    } else {
        mPlan.calculateDecoStagesInSeries(nullptr, nullptr);
    }
    updateTissuesGraphData();
}

void MainWindow::lineOfPlan(const LinePlan& row)
{
    mRunTable.add(row);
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
    // A dive that could not be computed has no tissues to show.
    if (!mPlan.hasFigures(mPlan.current))
        mTissuesGraph->reset();
    else if (ui.rbStartOfDive->isChecked())
        mTissuesGraph->setValues(mPlan.startN2);
    else
        mTissuesGraph->setValues(dive->tissues.N2);
}

void MainWindow::graphViewPlanificationMouseMove(QPointF pScenePoint, int pTime)
{
    if (pTime < 0) {
        ui.edInfoPlanif->clear();
        return;
    }
    const PlannedDive* dive = mPlan.currentPlannedDive();
    DivePosition position;
    if (!dive || !mPlanningView->getInfosOnPosition(pScenePoint, pTime, position))
        return;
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
    const auto [a, b] = mPlanningView->mProfile->getSelectedPair();
    if (a < 0 || b < 0 || a >= dive->lines.size() || b >= dive->lines.size())
        return;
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
    const auto metres = [](double depth) {
        return QStringLiteral("%1m").arg(QString::number(depth, 'g', QLocale::FloatingPointShortest));
    };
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
    setText(mMeasureValues, 0, 0, metres(std::abs(first.depth - second.depth)));
    setText(mMeasureValues, 1, 0, formatTimeSecondes(wholeSeconds(std::abs(first.timeSec - second.timeSec))));
    setText(mMeasureValues, 2, 0,
            QStringLiteral("%1m/mn").arg(DiveAnalysis::averageSpeedOnSegment(*dive, a, b), 0, 'F', 1));
    mMeasureWindow->show();
}
