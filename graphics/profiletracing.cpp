// The trace of a paint pass: one walk over the dive's samples and lists,
// which reduces the curves to what the pixels show, collects the marks and
// places the labels.
#include "graphics/profilepainter.h"

#include "common/depthtext.h"
#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "graphics/diveprofileitem.h"
#include "graphics/profilemarks.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using profileclip::PolylinePiece;
using profilestyle::Level;

namespace {

constexpr double kSpeedAtStop = 0.01;  // m/min; slower is a stop
constexpr double kSameDepth = 0.01;    // m
constexpr double kCeilingCheckDuration = 30.0; // s a segment must last to count as a ceiling violation
constexpr int kFirstFamily = 1;
constexpr int kPlanFormat = 3;
// Layers of the marked pixels besides the icons' own (keyed by their image).
constexpr quintptr kAlertCircleLayer = 1;
constexpr quintptr kGasCircleLayer = 2;

const QPointF kAlertOffset(5, 5);
const QPointF kStopLabelOffset(8, 0);
const QPointF kMaxDepthLabelOffset(0, -10);
const QPointF kYoyoLabelOffset(6, 4);
const QPointF kTankIconOffset(-24, -12);

// "12m 01:30": the depth of a stop and how long it lasted.
QString stopLabel(const DiveLine& line, const DiveLine& previous)
{
    return QStringLiteral("%1m %2").arg(planDepthText(line.depth),
                                         formatTimeSecondes(nearestSeconds(line.timeSec - previous.timeSec)));
}

Level speedLevelOf(const DiveLine& line)
{
    return profilestyle::speedLevel(line.speed, DiveProfileItem::vascSpeedLimit, DiveProfileItem::vdscSpeedLimit);
}

// The polyline cut to the area, as the pieces the painting draws.
QList<PolylinePiece> cutPolyline(const QPolygonF& polyline, const QRectF& area)
{
    return profileclip::clippedPolyline(polyline, area);
}

QList<QLineF> cutLines(const QList<QLineF>& lines, const QRectF& area)
{
    QList<QLineF> kept;
    kept.reserve(lines.size());
    for (const QLineF& line : lines) {
        if (const std::optional<QLineF> cut = profileclip::clippedLine(line, area))
            kept.append(*cut);
    }
    return kept;
}

QList<profileclip::LinesByLeft> cutLevelLines(const QList<QList<QLineF>>& levels, const QRectF& area)
{
    QList<profileclip::LinesByLeft> kept;
    kept.reserve(levels.size());
    for (const QList<QLineF>& lines : levels)
        kept.append(profileclip::LinesByLeft(cutLines(lines, area)));
    return kept;
}

} // namespace

void ProfilePainter::trace()
{
    // The labels go on the board the most telling first: the warning that
    // the ascent is not over, the maximum depth, the stops, the yoyo marks'
    // numbers, and the curves' values last, which wait for room.
    profilemarks::LabelBoard labels(mItem.clipRect().right());
    traceCeiling(labels);
    traceMaxDepth(labels);
    traceDecoAscent(labels);
    traceStopLines(labels);
    traceYoyoMarks(labels);
    traceSamples(labels);
    traceCeilingTracking();
}

bool ProfilePainter::isWorthMarking(const QPointF& at) const
{
    return mMarkArea.contains(at);
}

PixelColumns ProfilePainter::pixelColumns() const
{
    const QTransform& device = mPainter.deviceTransform();
    const double scale = std::hypot(device.m11(), device.m12());
    return PixelColumns(scale > 0 ? 1.0 / scale : 1.0, mCutArea.left() - kPenReach, mCutArea.right() + kPenReach);
}

QFontMetricsF ProfilePainter::labelMetrics() const
{
    return QFontMetricsF(mPainter.font(), mPainter.device());
}

// A stop's label reads right of its point, or left of it where it would run
// past the graph's right edge, where a planned dive's last stop ends; it is
// left out where it would land on a label placed before it.
void ProfilePainter::labelStop(profilemarks::LabelBoard& labels, const QPointF& stop, const QString& text,
                               QList<ProfileTrace::Label>& kept) const
{
    const profilemarks::PlacedText placed = labels.beside(labelMetrics(), stop, kStopLabelOffset, text);
    if (labels.take(placed))
        kept.append({placed.at, text});
}

// The deepest sample is the last one marked so.
void ProfilePainter::traceMaxDepth(profilemarks::LabelBoard& labels)
{
    const QList<DiveLine>& lines = mDive->lines;
    if (!mItem.shownItems().maxDepth)
        return;
    for (qsizetype i = lines.size() - 1; i >= 1; --i) {
        if (!lines[i].isMaxDepth)
            continue;
        const QPointF point = mMap.point(lines[i].timeSec, lines[i].depth);
        if (!isWorthMarking(point))
            return;
        const QString text = QStringLiteral("%1m").arg(QString::number(lines[i].depth));
        const profilemarks::PlacedText placed = labels.beside(labelMetrics(), point, kMaxDepthLabelOffset, text);
        labels.reserve(placed);
        mTrace.maxDepth = ProfileTrace::MaxDepthMark{point, {placed.at, text}};
        return;
    }
}

void ProfilePainter::traceSamples(profilemarks::LabelBoard& board)
{
    const ShowItemsState& shown = mItem.shownItems();
    const QList<DiveLine>& lines = mDive->lines;
    const bool withTank = shown.tankPressure && lines.last().tankPressure != 0;
    const bool withDots = shown.points && !mItem.mEditable;
    const bool quelmAlerts = shown.alerts && mDive->computerModel == kFirstFamily;
    const bool pelavixAlerts = shown.alerts && !quelmAlerts;
    const PixelColumns columns = pixelColumns();

    // The depth curve is stroked over the filled profile's edge.
    AreaReducer outline(columns, true);
    SegmentReducer depthCurve(columns, profilestyle::kLevelCount);
    OutlineReducer temperatureCurve(columns);
    SegmentReducer tankCurve(columns, profilestyle::kLevelCount);
    DotReducer dots(columns, mCutArea.top() - kDotSize, mCutArea.bottom() + kDotSize, kDotSize);
    profilemarks::PelavixAlertScan alertScan;
    profilemarks::CurveLabels labels(mMarkArea, board, labelMetrics());
    QList<profilemarks::AlertMark> alerts;
    PixelSet marked;
    bool quelmMaxDepthShown = false;

    const ProfileMapping map = mMap; // local copies stay in registers across the calls below
    const double ascentLimit = DiveProfileItem::vascSpeedLimit;
    const double descentLimit = DiveProfileItem::vdscSpeedLimit;
    QPointF previousPoint;
    QPointF previousTemperature;
    QPointF previousTank;
    for (int i = 0; i < lines.size(); ++i) {
        const DiveLine& line = lines[i];
        const QPointF point = map.point(line.timeSec, line.depth);
        const QPointF temperature(point.x(), map.temperatureY(line.ambientTemp));
        const QPointF tank(point.x(), map.tankY(line.tankPressure));
        const qint64 column = columns.columnOf(point.x());
        outline.add(point, column);
        if (withDots)
            dots.add(point, column);
        if (i == 0) {
            depthCurve.add(point, column, Level::Normal);
        } else {
            const DiveLine& previous = lines[i - 1];
            depthCurve.add(point, column, profilestyle::speedLevel(line.speed, ascentLimit, descentLimit));
            if (quelmAlerts)
                collectQuelmMarks(i, line, previous, point, previousPoint, marked, quelmMaxDepthShown);
            if (pelavixAlerts) {
                alerts.clear();
                alertScan.scan(i, line, alerts);
                const QPointF circle = point + kAlertOffset;
                if (!alerts.isEmpty() && isWorthMarking(circle) && marked.insert(circle, kAlertCircleLayer))
                    mTrace.alertCircles.append(circle);
            }
            if (shown.gases && profilemarks::isGasChange(line, previous) && isWorthMarking(previousPoint)
                && marked.insert(previousPoint, kGasCircleLayer))
                mTrace.gasCircles.append(previousPoint);
            labels.add(previous, shown.temperature ? &previousTemperature : nullptr,
                       withTank ? &previousTank : nullptr);
        }
        if (shown.temperature)
            temperatureCurve.add(temperature, column);
        if (withTank)
            tankCurve.add(tank, column, i == 0 ? Level::Normal : profilestyle::tankLevel(lines[i - 1].tankPressure));
        previousPoint = point;
        previousTemperature = temperature;
        previousTank = tank;
    }
    // The depth curve ends at the last sample and the deco ascent starts at
    // its first line: nothing strokes the step between them.
    bool firstDecoLine = true;
    for (const DiveLine& line : mDive->decoLines) {
        const QPointF point = map.point(line.timeSec, line.depth);
        outline.add(point, !firstDecoLine);
        firstDecoLine = false;
        if (withDots)
            dots.add(point);
    }
    mTrace.outline = profileclip::clippedPolygon(outline.take(), mCutArea);
    mTrace.depthLines = cutLevelLines(depthCurve.take(), mCutArea);
    mTrace.temperatureLine = cutPolyline(temperatureCurve.take(), mCutArea);
    mTrace.tankLines = cutLevelLines(tankCurve.take(), mCutArea);
    mTrace.dots = profileclip::LinesByLeft(dots.take());
    mTrace.curveLabels = labels.labels();
}

void ProfilePainter::collectQuelmMarks(int i, const DiveLine& line, const DiveLine& previous, const QPointF& point,
                                       const QPointF& previousPoint, PixelSet& marked, bool& maxDepthShown)
{
    // Stacked alerts step down and right from the sample.
    QPointF at = point;
    const auto mark = [&](const QImage& image) {
        const QPointF circle = at;
        at += kAlertOffset;
        if (isWorthMarking(circle) && marked.insert(circle, quintptr(&image)))
            mTrace.quelmMarks.append({true, circle, speedLevelOf(line), at, &image});
    };
    if (line.flagQuelm(QuelmAlertType::RR))
        mark(Marker::mMarkAlertRR);
    // In a log dive one icon per run of flagged samples; a plan shows every one.
    const bool isPlan = mDive->format == kPlanFormat;
    const bool maxDepth = line.flagQuelm(QuelmAlertType::Pmax) != 0;
    if (!isPlan && !maxDepth)
        maxDepthShown = false;
    if (maxDepth && (isPlan || !maxDepthShown)) {
        mark(Marker::mMarkAlertPmax);
        maxDepthShown = true;
    }
    const double ceiling = previous.decoCeiling;
    const bool aboveCeiling = previous.depth < ceiling && ceiling > 0
        && line.timeSec - previous.timeSec >= kCeilingCheckDuration && line.depth < ceiling;
    if (aboveCeiling || line.flagQuelm(QuelmAlertType::RA) == 3)
        mark(Marker::mMarkAlertCeil);
    if (i == mDive->dtrStartIndex && isWorthMarking(previousPoint))
        mTrace.quelmMarks.append({false, QPointF(), Level::Normal, previousPoint, &Marker::mMarkDTR});
}

void ProfilePainter::traceYoyoMarks(profilemarks::LabelBoard& labels)
{
    const QFontMetricsF metrics(yoyoFont(), mPainter.device());
    int k = 0;
    for (const CeilPoint& mark : mDive->yoyoMarks) {
        ++k;
        const QPointF at = mMap.point(mark.time, mark.depth);
        if (!isWorthMarking(at))
            continue;
        const QString number = QStringLiteral("Y%1").arg(k);
        const profilemarks::PlacedText placed = labels.beside(metrics, at, kYoyoLabelOffset, number);
        mTrace.yoyoMarks.append({at, mark.value, labels.take(placed) ? std::optional(ProfileTrace::Label{placed.at, number})
                                                                      : std::nullopt});
    }
}

void ProfilePainter::traceDecoAscent(profilemarks::LabelBoard& labels)
{
    const QList<DiveLine>& deco = mDive->decoLines;
    const PixelColumns columns = pixelColumns();
    OutlineReducer path(columns);
    int runningGas = mDive->lines.last().gasIndex;
    for (qsizetype j = 0; j < deco.size(); ++j) {
        const QPointF at = mMap.point(deco[j].timeSec, deco[j].depth);
        path.add(at);
        if (deco[j].gasIndex >= 0 && deco[j].gasIndex != runningGas) {
            if (isWorthMarking(at))
                mTrace.decoTanks.append(at + kTankIconOffset);
            runningGas = deco[j].gasIndex;
        }
        if (j > 0 && std::abs(deco[j].speed) < kSpeedAtStop) {
            mTrace.decoStopLabelled = true;
            if (isWorthMarking(at))
                labelStop(labels, at, stopLabel(deco[j], deco[j - 1]), mTrace.decoLabels);
        }
    }
    mTrace.decoPath = cutPolyline(path.take(), mCutArea);
}

void ProfilePainter::traceCeilingTracking()
{
    OutlineReducer path(pixelColumns());
    for (const DiveLine& line : mDive->ceilTrackingLines)
        path.add(mMap.point(line.timeSec, line.depth));
    mTrace.ceilingTracking = cutPolyline(path.take(), mCutArea);
}

void ProfilePainter::traceCeiling(profilemarks::LabelBoard& labels)
{
    const QList<CeilPoint>& ceiling = mDive->ceilingPoints;
    if (!mItem.shownItems().deco || ceiling.isEmpty())
        return;
    const double top = mItem.graphRect().top();
    const QPointF first = mMap.point(ceiling.first().time, ceiling.first().depth);
    const QPointF last = mMap.point(ceiling.last().time, ceiling.last().depth);
    AreaReducer outline(pixelColumns(), false);
    outline.add(QPointF(first.x(), top));
    for (const CeilPoint& point : ceiling)
        outline.add(mMap.point(point.time, point.depth));
    outline.add(QPointF(last.x(), top));
    mTrace.ceiling = profileclip::clippedPolygon(outline.take(), mCutArea);
    // The warning ends where the ceiling does, and must show.
    if (mDive->decoNotTerminated && isWorthMarking(last)) {
        const QString text = QCoreApplication::translate("DiveProfileItem", "Deco not terminated");
        const QPointF at = last + QPointF(-mDigitWidth * text.size(), mDigitHeight);
        const profilemarks::PlacedText placed = profilemarks::LabelBoard::at(labelMetrics(), at, text);
        labels.reserve(placed);
        mTrace.decoNotTerminated = ProfileTrace::Label{placed.at, text};
    }
}

void ProfilePainter::traceStopLines(profilemarks::LabelBoard& labels)
{
    const QList<DiveLine>& stops = mDive->stopLines;
    if (!mItem.shownItems().deco || stops.isEmpty())
        return;
    // The dashes follow the whole path, cut to what can be seen: however
    // long the path, the dash pattern is walked only there.
    QPolygonF points;
    points.reserve(stops.size());
    for (const DiveLine& line : stops)
        points.append(mMap.point(line.timeSec, line.depth));
    mTrace.stopPath = cutPolyline(points, mCutArea);
    for (qsizetype j = 1; j < stops.size(); ++j) {
        if (stops[j].depth >= kSameDepth && std::abs(stops[j].depth - stops[j - 1].depth) <= kSameDepth
            && isWorthMarking(points[j]))
            labelStop(labels, points[j], stopLabel(stops[j], stops[j - 1]), mTrace.stopLabels);
    }
}
