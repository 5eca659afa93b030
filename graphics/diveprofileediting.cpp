// Point editing of a planned dive on the profile item: the points, the drag
// constraint, insertions, deletions, the modify operations, the selection
// and the undo list.
#include "graphics/diveprofileitem.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "divemodel/diveanalysis.h"
#include "divemodel/pointlimits.h"
#include "graphics/divepointlayer.h"
#include "graphics/profilenumbers.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDepthStepsPerMetre = 2.0; // drags move by half metres
// A point inserted after the last sample goes half this later.
constexpr double kAppendedPointSpan = 60.0; // s

} // namespace

// Collects the children whose type() is DivePoint::Type, which is what lets the static_cast stand.
// The order follows childItems(), not the sample index, so callers find points by mLineInfo.index.
QList<DivePoint*> DiveProfileItem::divePoints() const
{
    QList<DivePoint*> points;
    for (QGraphicsItem* child : childItems()) {
        if (child->type() == DivePoint::Type)
            points.append(static_cast<DivePoint*>(child));
    }
    return points;
}

// Rebuilds one point per sample in edit mode, with only the first one read-only. The old points
// are deleted even when no dive is set, so a null dive leaves no points behind.
void DiveProfileItem::createDivePoints()
{
    if (!mEditable)
        return;
    // The undo records would point at the deleted points.
    mUndoList.clear();
    qDeleteAll(divePoints());
    if (!mDive)
        return;
    for (int k = 0; k < mDive->lines.size(); ++k)
        createDivePoint(k, k == 0);
}

// Made on first use and parented to this item; later calls return the same layer.
DivePointLayer& DiveProfileItem::pointLayer()
{
    if (!mPointLayer)
        mPointLayer = new DivePointLayer(this);
    return *mPointLayer;
}

// The point carries its sample's index, time and depth in its DiveLineInfo. Its drag constraint
// calls back into updateDivePoint, so each drag writes straight into the sample. Visibility
// follows the current points flag.
DivePoint* DiveProfileItem::createDivePoint(int index, bool readOnly)
{
    const DiveLine& line = mDive->lines.at(index);
    const auto constraint = [this](DiveLineInfo& info, const QPointF& p) { return updateDivePoint(info, p); };
    auto* point = new DivePoint(this, divePointPosition(line), {index, line.timeSec, line.depth}, constraint, readOnly);
    point->setToolTip(divePointToolTip(index, line));
    point->setVisible(mShowItems.points);
    return point;
}

// Puts every point back onto its sample after the mapping or the samples changed; a point whose
// index no longer names a sample is left where it is.
void DiveProfileItem::updateDivePoints()
{
    if (!mEditable || !mDive)
        return;
    for (DivePoint* point : divePoints()) {
        const int index = point->mLineInfo.index;
        if (index >= 0 && index < mDive->lines.size())
            placeDivePoint(point, mDive->lines.at(index));
    }
}

void DiveProfileItem::placeDivePoint(DivePoint* point, const DiveLine& line)
{
    point->moveUnconstrained(divePointPosition(line));
    point->setToolTip(divePointToolTip(point->mLineInfo.index, line));
}

QPointF DiveProfileItem::divePointPosition(const DiveLine& line) const
{
    const QPointF at = timeDepthToGraphCoordinates(line.timeSec, line.depth);
    return QPointF(profilenumbers::withinFarOff(at.x()), profilenumbers::withinFarOff(at.y()));
}

std::pair<double, double> DiveProfileItem::timeDepthAt(const QPointF& p) const
{
    const double time = profilenumbers::wholeSecondOf(timeAt(p.x()));
    // Points below the graph bottom read as the bottom's depth. Example with 10 px per metre and
    // the graph top at 30: y = 133 gives 10.3 m, times 2 is 20.6, which rounds to 21, so the depth
    // is 10.5 m.
    const double y = std::min(p.y(), mGraphBottom);
    const double depth =
        std::round(kDepthStepsPerMetre * (y - mGraphRect.top()) / mPixelsPerMeter) / kDepthStepsPerMetre;
    return {time, depth};
}

QPointF DiveProfileItem::updateDivePoint(DiveLineInfo& info, QPointF p)
{
    // A point whose index is out of range keeps the proposed place, and no sample is written.
    if (!mDive || info.index < 0 || info.index >= mDive->lines.size())
        return p;
    const auto [time, depth] = timeDepthAt(p);
    return constrainDivePoint(info, time, depth);
}

QPointF DiveProfileItem::constrainDivePoint(DiveLineInfo& info, double t, double d)
{
    const int i = info.index;
    QList<DiveLine>& lines = mDive->lines;
    // The time is limited against the neighbours and the ascent and descent speed limits before
    // anything is written. Depth is only floored at 0 here; the graph-bottom limit comes from
    // timeDepthAt.
    t = pointlimits::timeWithinLimits(lines, i, t, d, {vascSpeedLimit, vdscSpeedLimit});
    const double depth = std::max(0.0, d);
    // The sample is written first because the speed computation, the icons, the repaint and the
    // onUpdateDivePoint listeners all read the new values.
    lines[i].timeSec = t;
    lines[i].depth = depth;
    DiveAnalysis::calculateSpeeds(*mDive, false);
    rebuildIcons();
    repaintScene();
    emit onUpdateDivePoint(i);
    // info is the point's own record, so it is brought up to date as well; the returned graph
    // place is where the point is put.
    info.time = t;
    info.depth = depth;
    return timeDepthToGraphCoordinates(t, depth);
}

void DiveProfileItem::onDivePointMoved(DivePoint* point, const QPointF& /*oldPos*/)
{
    // Only this item's points: a record of another item's point would outlive
    // it. The sample's values at the press, not the place the point had
    // then, are what an undo gives back.
    if (point && point->parentItem() == this)
        mUndoList.append({PointUndoRecord::moved, point, point->mPressInfo.time, point->mPressInfo.depth});
}

QString DiveProfileItem::divePointToolTip(int index, const DiveLine& line)
{
    QString tip = QStringLiteral("Point <b>%1</b><br>Depth <b>%2m</b><br>Time <b>%3</b>")
                      .arg(QString::number(index), QString::number(line.depth),
                           formatTimeSecondes(wholeSeconds(line.timeSec)));
    // The ceiling line is added only for a positive decoCeiling; the time is shown in whole
    // seconds.
    if (line.decoCeiling > 0)
        tip += QStringLiteral("<br>Ceil <b>%1m</b>").arg(QString::number(line.decoCeiling));
    return tip;
}

void DiveProfileItem::addDivePoint(double time, double depth)
{
    if (!mEditable || !mDive || !std::isfinite(time) || !std::isfinite(depth))
        return;
    if (mLogCallback)
        mLogCallback(tr("Time: %1 - Depth: %2").arg(QString::number(time), QString::number(depth)));

    // Nothing goes before the first sample, whose point stays read-only, nor
    // above the surface.
    QList<DiveLine>& lines = mDive->lines;
    // With the time clamped to the first sample's and the search below for the first strictly
    // later sample, j is at least 1 whenever samples exist, so index 0 keeps its read-only point.
    if (!lines.isEmpty())
        time = std::max(time, lines.constFirst().timeSec);
    depth = std::max(0.0, depth);
    // With samples at 0, 60 and 120 s, a time of 60 s finds the 120 s sample, so j = 2 and the new
    // sample goes after the existing 60 s one; a time past the last sample gives j = lines.size().
    const auto later = std::find_if(lines.cbegin(), lines.cend(),
                                    [time](const DiveLine& line) { return line.timeSec > time; });
    const int j = int(later - lines.cbegin());
    DiveLine line;
    line.timeSec = time;
    line.depth = depth;
    lines.insert(j, line);

    // Points at j or beyond move up one index before the new point is made, so the new point,
    // created with index j, is not shifted itself.
    for (DivePoint* point : divePoints()) {
        if (point->mLineInfo.index >= j)
            ++point->mLineInfo.index;
    }
    DivePoint* point = createDivePoint(j, j == 0);
    mUndoList.append({PointUndoRecord::added, point, time, depth});
    samplesChanged();
    emit onAddDivePoint();
}

void DiveProfileItem::addDivePoint(QPointF p)
{
    const auto [time, depth] = timeDepthAt(p);
    addDivePoint(time, depth);
}

void DiveProfileItem::addDivePointAfter(int index)
{
    if (!mDive || index < 0 || index >= mDive->lines.size())
        return;
    const DiveLine& line = mDive->lines.at(index);
    const bool last = index + 1 == mDive->lines.size();
    // After the last sample the neighbour is a virtual one, kAppendedPointSpan later at the same
    // depth. Otherwise the real next sample is used: 10 m and 20 m give a 15 m point.
    const double nextTime = last ? line.timeSec + kAppendedPointSpan : mDive->lines.at(index + 1).timeSec;
    const double nextDepth = last ? line.depth : mDive->lines.at(index + 1).depth;
    addDivePoint(pointlimits::halfWayTime(line.timeSec, nextTime), (line.depth + nextDepth) / 2);
}

bool DiveProfileItem::deleteDivePoint(DivePoint* point)
{
    // Only this item's points, since their indices refer to this item's dive.
    if (!mDive || !point || point->parentItem() != this)
        return false;
    const int index = point->mLineInfo.index;
    QList<DiveLine>& lines = mDive->lines;
    // A dive keeps at least one sample.
    if (index < 0 || index >= lines.size() || lines.size() < 2)
        return false;
    // The point's undo records go before it is freed, so none is left pointing at it.
    dropUndoRecordsOf(point);
    lines.removeAt(index);
    // Out of the scene and no longer the point the menu was opened on.
    delete point;
    // Later points move down one index to stay aligned with the samples.
    for (DivePoint* other : divePoints()) {
        if (other->mLineInfo.index > index)
            --other->mLineInfo.index;
    }
    // When the first sample is removed, the former second sample becomes index 0, and its point
    // must be made read-only.
    if (index == 0)
        keepFirstPointReadOnly();
    samplesChanged();
    return true;
}

void DiveProfileItem::deleteSelectedPoints()
{
    if (!mDive)
        return;
    QList<int> indices;
    for (const DivePoint* point : divePoints()) {
        if (point->isSelected())
            indices.append(point->mLineInfo.index);
    }
    // Removing from the highest index down keeps every lower index naming its sample; index 0 is
    // never removed, and indices past the end are skipped.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    for (const int index : std::as_const(indices)) {
        if (index >= 1 && index < mDive->lines.size())
            mDive->lines.removeAt(index);
    }
    DiveAnalysis::calculateSpeeds(*mDive, false);
    // The points are made again, and the undo list goes with the old ones.
    update();
    internalUpdateTitle();
}

// Linear search by sample index; null when no point carries it.
DivePoint* DiveProfileItem::getDivePointAtIndex(int index) const
{
    for (DivePoint* point : divePoints()) {
        if (point->mLineInfo.index == index)
            return point;
    }
    return nullptr;
}

void DiveProfileItem::modifyDepthOfDivePoint(int index, double depth)
{
    DivePoint* point = getDivePointAtIndex(index);
    if (!point || !mDive || index >= mDive->lines.size() || !std::isfinite(depth))
        return;
    // The depth is written as given, with neither the floor at 0 nor the half-metre rounding that
    // a drag applies; only non-finite depths are refused.
    mDive->lines[index].depth = depth;
    point->mLineInfo.depth = depth;
    samplesChanged();
}

bool DiveProfileItem::modifyTimeOfDivePoint(int index, double& time)
{
    DivePoint* point = getDivePointAtIndex(index);
    if (!point || !mDive || index < 1 || index >= mDive->lines.size() || !std::isfinite(time))
        return false;
    QList<DiveLine>& lines = mDive->lines;
    bool clamped = false;
    // Example with neighbours at 60 and 120 s: 150 s is written back as 120 s and 40 s as 60 s,
    // both returning true; a time equal to a neighbour's is kept.
    if (lines.at(index - 1).timeSec > time) {
        time = lines.at(index - 1).timeSec;
        clamped = true;
    }
    if (index + 1 < lines.size() && time > lines.at(index + 1).timeSec) {
        time = lines.at(index + 1).timeSec;
        clamped = true;
    }
    lines[index].timeSec = time;
    point->mLineInfo.time = time;
    samplesChanged();
    return clamped;
}

void DiveProfileItem::modifyGasOfDivePoint(int index, int gas)
{
    if (!getDivePointAtIndex(index) || !mDive || index >= mDive->lines.size())
        return;
    mDive->lines[index].gasIndex = gas;
    // No repaint here, but the next one shows the gas: a value written in
    // place is nothing the kept trace can tell from its key.
    rebuildIcons();
}

void DiveProfileItem::selectPointsInRect(const QRectF& rect)
{
    // scenePos is compared with rect, so rect must be in scene coordinates; points that are
    // already selected stay selected.
    for (DivePoint* point : divePoints()) {
        if (rect.contains(point->scenePos()))
            point->setSelected(true);
    }
}

int DiveProfileItem::nbSelectedPoints() const
{
    const QList<DivePoint*> points = divePoints();
    return int(std::count_if(points.cbegin(), points.cend(), [](const DivePoint* p) { return p->isSelected(); }));
}

std::pair<int, int> DiveProfileItem::getSelectedPair() const
{
    int first = -1;
    int second = -1;
    if (scene()) {
        // The two topmost selected points, when more are selected.
        for (QGraphicsItem* item : scene()->items(Qt::DescendingOrder)) {
            if (item->type() != DivePoint::Type || item->parentItem() != this || !item->isSelected())
                continue;
            const int index = static_cast<DivePoint*>(item)->mLineInfo.index;
            if (first < 0) {
                first = index;
            } else {
                second = index;
                break;
            }
        }
    }
    // The first hit is the topmost point, but the pair is ordered by sample index, not by
    // stacking.
    if (second < 0)
        return {first, -1};
    return {std::min(first, second), std::max(first, second)};
}

bool DiveProfileItem::undoLastPointChange()
{
    // An empty list reports true at once, as nothing is left to undo.
    if (mUndoList.isEmpty())
        return true;
    const PointUndoRecord record = mUndoList.takeLast();
    // An insertion is undone through deleteDivePoint, which drops the point's other records when
    // it removes the point. A move reruns the drag constraint with the recorded time and depth, so
    // the same limits, speed computation and signal apply, and the point is then put on its
    // sample. A move record whose index is out of range is simply dropped.
    if (record.kind == PointUndoRecord::added) {
        deleteDivePoint(record.point);
    } else if (mDive && record.point->mLineInfo.index >= 0 && record.point->mLineInfo.index < mDive->lines.size()) {
        DivePoint* point = record.point;
        constrainDivePoint(point->mLineInfo, record.time, record.depth);
        placeDivePoint(point, mDive->lines.at(point->mLineInfo.index));
    }
    return mUndoList.isEmpty();
}

void DiveProfileItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // The event is ignored when there is no dive or no edit mode, so it goes on to the items below
    // or to the view.
    if (!mDive || !mEditable) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::MiddleButton)
        fitAll();
    else if (event->button() == Qt::LeftButton)
        addDivePoint(event->pos());
}

void DiveProfileItem::samplesChanged()
{
    // Speeds are computed again before the points, icons and scene that show the samples are
    // refreshed.
    DiveAnalysis::calculateSpeeds(*mDive, false);
    updateDivePoints();
    rebuildIcons();
    repaintScene();
}

void DiveProfileItem::dropUndoRecordsOf(const DivePoint* point)
{
    // Compares by address only; called before a point is freed or stops being movable.
    mUndoList.removeIf([point](const PointUndoRecord& record) { return record.point == point; });
}

void DiveProfileItem::keepFirstPointReadOnly()
{
    DivePoint* first = getDivePointAtIndex(0);
    if (!first)
        return;
    first->setReadOnly(true);
    // It can no longer be dragged: its moves are no longer undone either.
    dropUndoRecordsOf(first);
}
