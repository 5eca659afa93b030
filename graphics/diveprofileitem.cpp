/*
 * Keeps the geometry, scales, time window and title of one dive profile item and hands them to
 * ProfilePainter together with the cached trace. setDiveProfile and resize fit the scales with
 * internalFitAll, then refresh the title, markers, dive points and icons. Zoom and pan change only
 * the time window or the depth scale, then go through mappingChanged, which re-places markers,
 * points and icons and repaints the scene. mapping() packs the graph rectangle and the four scales
 * into a ProfileMapping, which the coordinate conversions here use. The point-release hook in
 * DivePoint is one static shared by all items, held by the item constructed last.
 */
#include "graphics/diveprofileitem.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "divemodel/diveanalysis.h"
#include "graphics/divepointlayer.h"
#include "graphics/profilenumbers.h"
#include "graphics/profilepainter.h"
#include "graphics/profiletitle.h"

#include <QGraphicsScene>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

using profilenumbers::finiteOrZero;
using profilenumbers::isFinitePositive;
using profilenumbers::scaleOrOne;

// Shared by every item: the log sink for point insertions, the effort icon, and the ascent and
// descent speed limits that the drag constraint passes to pointlimits.
std::function<void(const QString&)> DiveProfileItem::mLogCallback;
QIcon DiveProfileItem::effortIcon;
double DiveProfileItem::vascSpeedLimit = 15.0;
double DiveProfileItem::vdscSpeedLimit = 30.0;

namespace {

// Pixels kept free right of a computed decompression ascent for its stop labels.
constexpr double kDecoLabelReserve = 55.0;
// The label reserve applies only with three or more computed ascent lines; fewer leave the full
// width to the time axis.
constexpr int kDecoLinesNeedingReserve = 3;
// Deepest depth the depth zoom shows, unless the dive itself is deeper.
constexpr double kDeepestZoomedDepth = 120.0;
// The temperature and tank curves each take this share of the graph height.
constexpr double kCurveHeightShare = 3.2;
constexpr double kMinTemperatureRange = 5.0; // °C
constexpr int kMinTankRange = 6;             // bar; narrower ranges use kNarrowTankRange
constexpr int kNarrowTankRange = 5;

// Who receives the release of every dive point: the item constructed last, while it lives.
const DiveProfileItem* sPointHookOwner = nullptr;

} // namespace

DiveProfileItem::DiveProfileItem()
    : QGraphicsObject(nullptr)
{
    // A paint is told which part of the item it must draw.
    setFlag(ItemUsesExtendedStyleOption);
    // Assigning replaces any earlier item's hook, and sPointHookOwner records which item set it,
    // so only that item clears it.
    DivePoint::sPointHasMoved = [this](DivePoint* point, const QPointF& oldPos) { onDivePointMoved(point, oldPos); };
    sPointHookOwner = this;
    Marker::loadPictures();
}

DiveProfileItem::~DiveProfileItem()
{
    // An item that no longer owns the hook leaves it in place for the item that does.
    if (sPointHookOwner == this) {
        DivePoint::sPointHasMoved = nullptr;
        sPointHookOwner = nullptr;
    }
}

void DiveProfileItem::setLog(const std::function<void(const QString&)>& callback)
{
    mLogCallback = callback;
}

void DiveProfileItem::setEffortIconResource(const QString& path)
{
    effortIcon = QIcon(path);
}

QRectF DiveProfileItem::boundingRect() const
{
    return mRect;
}

void DiveProfileItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (!scene())
        return;
    // Refreshed on each paint in edit mode, where the samples change between paints;
    // internalUpdateTitle returns early when nothing it fits from has changed.
    if (mDive && mEditable)
        internalUpdateTitle();
    // The static text is laid out again only when its html or the item width changed, not on every
    // paint.
    if (mTitleText.text() != mTitle.html || mTitleText.textWidth() != mRect.width()) {
        mTitleText.setTextFormat(Qt::RichText);
        // One line: the name is elided to fit it (internalUpdateTitle).
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        mTitleText.setTextOption(option);
        mTitleText.setTextWidth(mRect.width());
        mTitleText.setText(mTitle.html);
    }
    // The clip rectangle becomes the graph area only once the dive has two samples; otherwise it
    // keeps its earlier value.
    if (mDive && mDive->lines.size() >= 2)
        mClipRect = mGraphRect;
    // exposedRect is filled because of ItemUsesExtendedStyleOption; without an option the whole
    // item is drawn.
    ProfilePainter(*this, *painter, mTitleText, mTrace, option ? option->exposedRect : boundingRect()).paint();
}

void DiveProfileItem::setDiveProfile(Dive* dive)
{
    // The markers belonged to the previous dive. Fitting comes before the title and the points,
    // whose places depend on the new scales; points are made only in edit mode.
    mMarkers.clear();
    mDive = dive;
    internalFitAll();
    internalUpdateTitle();
    repaintScene();
    createDivePoints();
    rebuildIcons();
}

void DiveProfileItem::resize(const QRectF& rect)
{
    // Called before mRect changes, since boundingRect returns it.
    prepareGeometryChange();
    if (mPointLayer)
        mPointLayer->profileResizing();
    mRect = rect;
    // Example: with the default margins, a 200 by 100 rect at the origin gives a graph area at
    // (50, 30) that is 110 wide and 20 high, so mGraphBottom is 50.
    mGraphRect = QRectF(rect.left() + mMargins.left, rect.top() + mMargins.top,
                        rect.width() - mMargins.left - mMargins.right,
                        rect.height() - mMargins.top - mMargins.bottom);
    mGraphBottom = mGraphRect.top() + mGraphRect.height();
    internalFitAll();
    internalUpdateTitle();
    UpdateMarkers();
    updateDivePoints();
    placeIcons();
}

void DiveProfileItem::fitAll()
{
    internalFitAll();
    mappingChanged();
}

void DiveProfileItem::update()
{
    mUndoList.clear();
    internalFitAll();
    createDivePoints();
    rebuildIcons();
    repaintScene();
}

void DiveProfileItem::internalFitAll()
{
    if (!mDive)
        return;
    // The dive's maxima are computed again first; every scale below depends on them.
    DiveAnalysis::calculateMaxTimeDepth(*mDive);
    // A maximum that is not a number, which no reader lets in, counts as none.
    mShownMaxDepth = finiteOrZero(std::ceil(mDive->maxDepth));
    mStartTime = 0;
    mEndTime = finiteOrZero(mDive->maxTime);

    const double reserve = mDive->decoLines.size() >= kDecoLinesNeedingReserve ? kDecoLabelReserve : 0.0;
    const double width = mGraphRect.width();
    const double height = mGraphRect.height();
    // Example: a 400 px wide graph, fewer than three deco lines and a 3000 s dive give 400 / 3000
    // ≈ 0.133 px/s; a 42.3 m maximum shows 43 m, and a 300 px graph minus the 40 px bottom reserve
    // gives 260 / 43 ≈ 6.05 px/m. Both divisions go through scaleOrOne, because either maximum can
    // be zero.
    mPixelsPerSecond = scaleOrOne((width - reserve) / mDive->maxTime);
    mPixelsPerMeter = scaleOrOne((height - mBottomReserve) / mShownMaxDepth);

    // Temperatures span at least kMinTemperatureRange: a dive between 18 and 20 °C counts as 5 °C,
    // and a 300 px graph then gives 300 / 3.2 / 5 = 18.75 px/°C.
    const double temperatureRange = std::max(kMinTemperatureRange, mDive->maxTemperature - mDive->minTemperature);
    mPixelsPerDegree = scaleOrOne(height / kCurveHeightShare / temperatureRange);
    // Pressures are truncated to whole bar before subtracting: 200.0 and 198.0 bar give 2, which
    // is under kMinTankRange, so 5 is used.
    int tankRange = int(mDive->maxTankPressure) - int(mDive->minTankPressure);
    if (tankRange < kMinTankRange)
        tankRange = kNarrowTankRange;
    mPixelsPerBar = scaleOrOne(height / kCurveHeightShare / tankRange);
}

void DiveProfileItem::updateTitle()
{
    internalUpdateTitle();
    repaintScene();
}

void DiveProfileItem::internalUpdateTitle()
{
    if (!mDive)
        return;
    QList<profiletitle::Figure> figures = {
        {" - Profondeur : ", QString::number(mDive->maxDepth, 'f', 1) + QLatin1Char('m')},
        {" - DTP : ", formatTimeSecondes(wholeSeconds(mDive->maxTime))},
    };
    // The ascent and its stops to the nearest second, as their labels and the run table show them.
    if (mPlanningTitle == 1) {
        figures.append({" - DTR : ", formatTimeSecondes(nearestSeconds(mDive->ascentTime))});
        figures.append({" - DTPal : ", formatTimeSecondes(nearestSeconds(mDive->totalDecoTime))});
    }
    const double room = mRect.width();
    // The title is fitted again only when the name, the figures or the width differs from the last
    // fit.
    if (mDive->name == mTitleName && figures == mTitleFigures && room == mTitleRoom)
        return;
    mTitleName = mDive->name;
    mTitleFigures = figures;
    mTitleRoom = room;
    mTitle = profiletitle::fitted(mTitleName, mTitleFigures, mTitleRoom);
}

void DiveProfileItem::showItems(const ShowItemsState& state)
{
    mShowItems = state;
    rebuildIcons();
    repaintScene();
}

void DiveProfileItem::setItemFlag(bool ShowItemsState::*flag, bool on)
{
    // Sets one flag through a member pointer and rebuilds the icons without a repaint; the next
    // paint shows the change.
    mShowItems.*flag = on;
    rebuildIcons();
}

void DiveProfileItem::setShowDivePoints(bool show)
{
    // Stored so that points created later take the same visibility.
    mShowItems.points = show;
    showDivePoints(show);
}

void DiveProfileItem::showDivePoints(bool show)
{
    if (!scene())
        return;
    for (QGraphicsItem* item : scene()->items()) {
        if (item->type() == DivePoint::Type)
            item->setVisible(show);
    }
}

void DiveProfileItem::zoom(Axis axis, double factor, double x)
{
    if (!mDive || !isFinitePositive(factor))
        return;
    if (axis == Axis::Depth)
        zoomDepth(factor);
    else
        zoomTime(factor, x);
}

void DiveProfileItem::zoomDepth(double factor)
{
    const double deepest = std::ceil(mDive->maxDepth);
    // The shown depth is a whole metre between the dive's deepest point and the larger of
    // kDeepestZoomedDepth and that point. Example for a 35.2 m dive: 40 m times 1.5 gives 60 m,
    // while 40 m times 0.5 gives 20 m, which is raised to 36 m.
    double shown = std::ceil(factor * mShownMaxDepth);
    if (shown < deepest)
        shown = deepest;
    else if (shown > std::max(kDeepestZoomedDepth, deepest))
        shown = std::max(kDeepestZoomedDepth, deepest);
    const double scale = (mGraphRect.height() - mBottomReserve) / shown;
    // A scale that is not finite and positive leaves the view untouched, as happens with a graph
    // shorter than the bottom reserve.
    if (!isFinitePositive(scale))
        return;
    mShownMaxDepth = shown;
    mPixelsPerMeter = scale;
    mappingChanged();
}

void DiveProfileItem::zoomTime(double factor, double x)
{
    // The time under x keeps its place. Example: window 0 to 100 s, factor 2, x over 40 s: span
    // 50, start 40 − 40 / 2 = 20, end 70, and 40 s stays 40 % across the graph.
    const double span = (mEndTime - mStartTime) / factor;
    double start = 0;
    double end = 2 * mDive->maxTime;
    // Zooming out past twice the dive length shows the fixed window from 0 to twice maxTime.
    if (!(span > 2 * mDive->maxTime)) {
        const double underCursor = xpositionToTime(x);
        // The start is floored at 0, so near the left edge the window stays at 0 and the time
        // under the cursor shifts.
        start = std::max(0.0, underCursor - (underCursor - mStartTime) / factor);
        end = start + span;
    }
    const double scale = mGraphRect.width() / (end - start);
    if (!isFinitePositive(scale) || !std::isfinite(end))
        return;
    mStartTime = start;
    mEndTime = end;
    mPixelsPerSecond = scale;
    mappingChanged();
}

void DiveProfileItem::pan(double dx)
{
    // Example at 2 px/s: dx = −20 moves the window 10 s earlier; from a start of 5 s that gives
    // −5, so the whole pan is refused rather than clamped.
    const double dt = dx / mPixelsPerSecond;
    const double start = mStartTime + dt;
    const double end = mEndTime + dt;
    // Panning stops at 0 s, and before a window past the largest number.
    if (!std::isfinite(start) || !std::isfinite(end) || start < 0)
        return;
    mStartTime = start;
    mEndTime = end;
    mappingChanged();
}

int DiveProfileItem::xpositionToTime(double x) const
{
    // The time under x, truncated to a whole second.
    return truncatedInt(profilenumbers::wholeSecondOf(timeAt(x)));
}

double DiveProfileItem::timeToXposition(int time) const
{
    return mapping().x(time);
}

double DiveProfileItem::ypositionToDepth(double y) const
{
    // Measured from the graph top with the current metre scale; a y below the graph gives a depth
    // past the shown maximum.
    return (y - mGraphRect.top()) / mPixelsPerMeter;
}

ProfileMapping DiveProfileItem::mapping() const
{
    // Without a dive, the temperature and tank anchors are 0.
    return ProfileMapping(mGraphRect, mStartTime, mPixelsPerSecond, mPixelsPerMeter, mPixelsPerDegree, mPixelsPerBar,
                          mDive ? mDive->maxTemperature : 0.0, mDive ? double(mDive->maxTankPressure) : 0.0);
}

QPointF DiveProfileItem::timeDepthToGraphCoordinates(double t, double d) const
{
    return mapping().point(t, d);
}

QPointF DiveProfileItem::diveLineToGraphCoordinates(const DiveLine& line, QPointF* temperaturePoint,
                                                     QPointF* tankPoint) const
{
    const ProfileMapping map = mapping();
    const QPointF point = map.point(line.timeSec, line.depth);
    // The side points are filled only when they are asked for and a dive is set; otherwise they
    // are left as they were.
    if (temperaturePoint && mDive)
        *temperaturePoint = QPointF(point.x(), map.temperatureY(line.ambientTemp));
    if (tankPoint && mDive)
        *tankPoint = QPointF(point.x(), map.tankY(line.tankPressure));
    return point;
}

bool DiveProfileItem::pointInRect(const QPointF& p) const
{
    // The height is the bottom coordinate, so the sensitive area reaches one
    // top margin below the graph; the view relies on that for its band.
    return QRectF(mGraphRect.left(), mGraphRect.top(), mGraphRect.width(), mGraphBottom).contains(p);
}

double DiveProfileItem::timeAt(double x) const
{
    // Inverse of the time axis: the pixels from the left margin divided by the seconds scale, plus
    // the window start.
    return (x - mMargins.left) / mPixelsPerSecond + mStartTime;
}

void DiveProfileItem::mappingChanged()
{
    // Markers, points and icons follow the new scales before the single repaint.
    UpdateMarkers();
    updateDivePoints();
    placeIcons();
    repaintScene();
}

void DiveProfileItem::repaintScene()
{
    // Repaints the whole scene; nothing happens while the item is in no scene.
    if (scene())
        scene()->update();
}

void DiveProfileItem::addDecoLine(const DiveLine& line)
{
    if (!mDive)
        return;
    mDive->decoLines.append(line);
    // The dive's maximum time and its ascent figures take the line in.
    DiveAnalysis::calculateMaxTimeDepth(*mDive);
    // The end of the shown window follows the new maximum time; the scales are not fitted again
    // here.
    mEndTime = finiteOrZero(mDive->maxTime);
    rebuildIcons();
    repaintScene();
}

void DiveProfileItem::computedLinesChanged()
{
    // The cached trace is dropped, so the next paint walks the lines again. QGraphicsItem::update
    // is named because this class's own update() would also clear the undo list and rebuild the
    // points.
    mTrace.invalidate();
    QGraphicsItem::update();
}

void DiveProfileItem::addCeilTrackingLine(const DiveLine& line)
{
    if (!mDive)
        return;
    mDive->ceilTrackingLines.append(line);
    rebuildIcons();
    repaintScene();
}

void DiveProfileItem::rebuildIcons()
{
    // Invalidating first makes the next paint rebuild the trace from the samples.
    mTrace.invalidate();
    mIcons.collect(mDive, mShowItems);
    placeIcons();
}

void DiveProfileItem::placeIcons()
{
    // Only places the icons already collected, with the current mapping; rebuildIcons is needed
    // when what they show has changed.
    mIcons.place(mapping(), mGraphRect);
}
