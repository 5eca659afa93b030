/*
 * Paints a dive profile item: its title, axes and grids, the depth fill, the curves, marks and
 * labels, the markers and the banners. A ProfilePainter is built for each paint from the item, the
 * painter and the exposed rectangle. It trims the exposed rectangle to what the device shows and
 * derives from it a cut area and a wider mark area. paint() rebuilds the shared ProfileTrace only
 * when its key changes, keeping the fill texture across rebuilds, and then draws the layers from
 * the trace in a fixed order. Each draw helper tests its bounds against the exposed rectangle, so
 * a partial pass touches only what it repaints.
 */
#include "graphics/profilepainter.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "graphics/diveprofileitem.h"
#include "graphics/profilegrid.h"
#include "graphics/profilemarks.h"
#include "graphics/profiletitle.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>

#include <cmath>

using profileclip::PolylinePiece;
using profilestyle::arial;
using profilestyle::Level;
using profilestyle::pen;

namespace {

constexpr double kMarkDiameter = 6.0;
constexpr double kYoyoDiameter = 8.0;
constexpr double kAxisOverhang = 10.0;
// Icons and labels reach this far from their anchor.
constexpr double kMarkReach = 200.0;
// What the trace keeps reaches this far beyond what the device shows, so
// that the cut ends of curves and fills are never seen.
constexpr double kCutMargin = 16.0;
// Pixels around what a pass paints that its drawing may still touch
// (antialiasing, rounding).
constexpr double kExposedMargin = 2.0;
// The widest grid label, in digits: hours, minutes and seconds.
constexpr int kWidestGridLabel = 12;

// A pixel position of a finite coordinate, held well within int.
int pixel(double v)
{
    // 2^30 leaves room for small offsets within int. NaN becomes 0, and infinities clamp to ±2^30.
    constexpr double kFar = 1 << 30;
    return std::isnan(v) ? 0 : int(std::clamp(v, -kFar, kFar));
}

QPoint truncated(double x, double y)
{
    return QPoint(pixel(x), pixel(y));
}

QRectF around(const QPointF& centre, double reach)
{
    // A square with sides of 2 × reach, centred on the point.
    return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach);
}

QRectF boundsOf(const QLineF& line, double reach)
{
    // Normalising first means a line drawn right to left or upwards still gives a box of positive
    // size before it is widened.
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
}

QString invalidReasonText(int reason)
{
    // Reasons 1 to 4 have a banner. Reason 0 and any other value give an empty text, which
    // drawInvalidBanner takes to mean no banner.
    switch (reason) {
    case 1:
        return QCoreApplication::translate("DiveProfileItem", "Invalid dive: Yoyo on one of previous dives");
    case 2:
        return QCoreApplication::translate("DiveProfileItem", "Invalid dive: Dive not allowed because of TAR > 0.8");
    case 3:
        return QCoreApplication::translate("DiveProfileItem", "Invalid dive: Too many yoyos");
    case 4:
        return QCoreApplication::translate("DiveProfileItem",
                                           "Invalid dive: Contains surface interval greater than 15mn");
    default:
        return QString();
    }
}

// The device's rectangle in item coordinates: nothing outside it can be
// seen. A widget paints through its window's backing store, whose offset the
// device transform holds but the widget's size does not: the painter's own
// transform maps the widget's rectangle.
QRectF deviceRectOf(const QPainter& painter)
{
    // With no device the rectangle is empty, so mExposed becomes empty and paint() draws nothing.
    const QPaintDevice* device = painter.device();
    if (!device)
        return QRectF();
    bool invertible = false;
    const QTransform toItem = painter.combinedTransform().inverted(&invertible);
    const QRectF rect = toItem.mapRect(QRectF(0, 0, device->width(), device->height()));
    // A transform that cannot be inverted, such as a zero scale, gives an empty rectangle, with
    // the same result.
    return invertible ? rect : QRectF();
}

} // namespace

// mExposed and mCutArea read mDeviceRect, and mMarkArea reads mCutArea, so these members must be
// declared in that order. The cut area is the item's clip trimmed to the device and grown by 16
// px; the mark area grows that by a further 200 px, so icons and labels anchored outside can still
// be drawn.
ProfilePainter::ProfilePainter(const DiveProfileItem& item, QPainter& painter, const QStaticText& title,
                               ProfileTrace& trace, const QRectF& exposed)
    : mItem(item)
    , mPainter(painter)
    , mTitle(title)
    , mTrace(trace)
    , mDive(item.dive())
    , mMap(item.mapping())
    , mDeviceRect(deviceRectOf(painter))
    , mExposed(exposed.intersected(mDeviceRect))
    , mCutArea(item.clipRect()
                   .intersected(mDeviceRect)
                   .adjusted(-kCutMargin, -kCutMargin, kCutMargin, kCutMargin))
    , mMarkArea(mCutArea.adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach))
{
}

void ProfilePainter::paint()
{
    // When nothing exposed lies on the device, nothing is drawn, not even the title.
    if (mExposed.isEmpty())
        return;
    drawTitle();
    drawAxes();
    // The title and axes need no samples; the grids and curves need at least two samples, which
    // make one segment.
    if (!mDive || mDive->lines.size() < 2)
        return;
    // Sets the 10-point font that both grids measure and draw with, and the digit size they use,
    // so it must run before them.
    measureDigit();
    drawDepthGrid();
    drawTimeGrid();

    const ProfileTrace::Key key = traceKey();
    // The whole key is compared. The fill texture is moved out and back again so that a rebuild
    // keeps its image; updateFillTexture decides separately whether that image still fits.
    if (!mTrace.valid || !(mTrace.key == key)) {
        ProfileTrace::FillTexture fill = std::move(mTrace.fill);
        mTrace = ProfileTrace();
        mTrace.fill = std::move(fill);
        mTrace.key = key;
        trace();
        mTrace.valid = true;
    }
    // Runs on every paint because the texture has its own inputs: the cut area, the graph size,
    // the invalid reason and the device transform.
    updateFillTexture();

    mPainter.save();
    // The layers up to restore() are clipped to the item's clip rectangle; the markers, effort
    // icon and banner drawn after it are not.
    mPainter.setClipRect(mItem.clipRect(), Qt::IntersectClip);
    drawFilledProfile();
    // The sample loop, layer by layer: curve, alerts, gas changes, temperature, tank.
    drawDepthCurve();
    drawQuelmMarks();
    drawCircles(mTrace.alertCircles, pen(Qt::red, 2));
    drawCircles(mTrace.gasCircles, pen(Qt::darkGreen, 2));
    drawTemperatureCurve();
    drawTankCurve();
    drawCurveLabels();
    drawMaxDepth();
    drawPoints();
    drawYoyoMarks();
    drawDecoAscent();
    drawCeilingTracking();
    drawCeiling();
    drawStopLines();
    mPainter.restore();

    drawMarkers();
    drawEffortIcon();
    drawInvalidBanner();
}

ProfileTrace::Key ProfilePainter::traceKey() const
{
    ProfileTrace::Key key;
    key.dive = mDive;
    // The sample buffer's address and count both enter the key, so a reallocated or resized list
    // gives a new key even when the dive pointer stays the same.
    key.samples = mDive->lines.constData();
    key.sampleCount = mDive->lines.size();
    const qsizetype sizes[] = {mDive->decoLines.size(), mDive->stopLines.size(), mDive->ceilTrackingLines.size(),
                               mDive->ceilingPoints.size(), mDive->yoyoMarks.size()};
    std::copy(std::begin(sizes), std::end(sizes), std::begin(key.listSizes));
    key.dtrStartIndex = mDive->dtrStartIndex;
    key.computerModel = mDive->computerModel;
    key.format = mDive->format;
    key.invalidReason = mDive->invalidReason;
    key.mapping = mMap;
    key.clip = mItem.clipRect();
    key.shown = mItem.shownItems();
    key.editable = mItem.mEditable;
    key.ascentLimit = DiveProfileItem::vascSpeedLimit;
    key.descentLimit = DiveProfileItem::vdscSpeedLimit;
    // The trace is cut to the device rectangle, so a new device transform, such as a scroll
    // offset, must rebuild it.
    key.device = mPainter.deviceTransform();
    key.deviceRect = mDeviceRect;
    return key;
}

// --- Drawing what reaches the exposed rectangle ---

bool ProfilePainter::reaches(const QRectF& bounds) const
{
    // The 2 px margin covers antialiasing and rounding at the edge of the exposed rectangle.
    return bounds.intersects(mExposed.adjusted(-kExposedMargin, -kExposedMargin, kExposedMargin, kExposedMargin));
}

void ProfilePainter::drawTitle()
{
    if (!mDive)
        return;
    const QPointF at(0, profiletitle::kTop);
    if (!reaches(QRectF(at, mTitle.size())))
        return;
    mPainter.setFont(arial(12));
    mPainter.drawStaticText(at, mTitle);
}

void ProfilePainter::drawAxes()
{
    const QRectF& graph = mItem.graphRect();
    const double right = graph.right() + kAxisOverhang;
    const double bottom = mItem.graphBottom();
    mPainter.setPen(pen(Qt::lightGray, 2));
    // Each axis cut to what the device shows, in whole pixels.
    const QRectF area = mDeviceRect.adjusted(-kCutMargin, -kCutMargin, kCutMargin, kCutMargin);
    const QLineF axes[] = {QLineF(graph.left(), graph.top(), right, graph.top()),
                           QLineF(graph.left(), bottom, right, bottom),
                           QLineF(graph.left(), graph.top() - kAxisOverhang, graph.left(), bottom)};
    for (const QLineF& axis : axes) {
        const std::optional<QLineF> cut = profileclip::clippedLine(axis, area);
        if (cut && reaches(boundsOf(*cut, kPenReach)))
            mPainter.drawLine(truncated(cut->x1(), cut->y1()), truncated(cut->x2(), cut->y2()));
    }
}

void ProfilePainter::measureDigit()
{
    mPainter.setFont(arial(10));
    // Measured on the paint device, so a device with a different resolution gets its own pixel
    // sizes.
    const QRect digit = QFontMetrics(mPainter.font(), mPainter.device()).boundingRect(QLatin1Char('0'));
    mDigitWidth = digit.width();
    mDigitHeight = digit.height();
}

void ProfilePainter::drawDepthGrid()
{
    const QRectF& graph = mItem.graphRect();
    // The labels stand apart by a line of text at least, and a pixel that
    // their whole-pixel places may take.
    const double labelHeight = QFontMetricsF(mPainter.font(), mPainter.device()).height() + 1;
    // For example, a shown depth of 40 m gives a 4 m step, only 12 px apart at 3 px/m. With a
    // label height of 17, the steps 5 (15 px) is too close, so 10 m (30 px) is used.
    const double step = profilegrid::fittingDepthStep(mItem.shownMaxDepth(), mItem.pixelsPerMeter(), labelHeight);
    const double stepPixels = step * mItem.pixelsPerMeter();
    // The rows whose line or label can reach the exposed rectangle.
    const profilegrid::GridLines rows =
        profilegrid::visibleLines(graph.top() + stepPixels, stepPixels, mItem.graphBottom(),
                                  mExposed.top() - 2 * mDigitHeight, mExposed.bottom() + 2 * mDigitHeight);
    const QPen linePen = pen(Qt::lightGray, 1);
    const QPen labelPen = pen(Qt::darkGray, 1);
    for (qint64 k = rows.begin; k < rows.end; ++k) {
        const double y = rows.at(k);
        mPainter.setPen(linePen);
        if (const std::optional<QLineF> line = profileclip::clippedLine(QLineF(graph.left(), y, graph.right(), y), mCutArea))
            mPainter.drawLine(*line);
        // Row k lies k + 1 steps below the top, so it reads (k + 1) × step: k = 0 with a 10 m step
        // reads "10.0".
        const QString label = QString::number(double(k + 1) * step, 'f', 1);
        mPainter.setPen(labelPen);
        // Right-aligned by about 1.5 digit widths per character left of the axis, with the
        // baseline half a digit below the line so the label centres on it.
        mPainter.drawText(truncated(graph.left() - 1.5 * mDigitWidth * label.size(), y + 0.5 * mDigitHeight), label);
    }
}

void ProfilePainter::drawTimeGrid()
{
    const QRectF& graph = mItem.graphRect();
    const double start = mItem.startTime();
    const double pps = mItem.pixelsPerSecond();
    // The labels stand apart by two digits at least; the window's end has the widest.
    const QFontMetricsF metrics(mPainter.font(), mPainter.device());
    const double labelWidth =
        metrics.horizontalAdvance(formatTimeSecondes(wholeSeconds(mItem.endTime()))) + 2 * mDigitWidth;
    const double step = profilegrid::fittingTimeStep(mItem.endTime() - start, pps, labelWidth);
    // For example, a start of 75 s gives the first column at 120 s, (120 − 75) × pps right of the
    // graph's left edge.
    const double first = profilegrid::firstTime(start);
    // The columns whose line or centred label can reach the exposed rectangle.
    const double labelReach = mDigitWidth * kWidestGridLabel;
    const profilegrid::GridLines columns =
        profilegrid::visibleLines(graph.left() + (first - start) * pps, step * pps, graph.right(),
                                  mExposed.left() - labelReach, mExposed.right() + labelReach);
    const double bottom = mItem.graphBottom();
    const QPen linePen = pen(Qt::lightGray, 1);
    const QPen labelPen = pen(Qt::darkGray, 1);
    for (qint64 k = columns.begin; k < columns.end; ++k) {
        const double x = columns.at(k);
        mPainter.setPen(linePen);
        if (const std::optional<QLineF> line = profileclip::clippedLine(QLineF(x, graph.top(), x, bottom), mCutArea))
            mPainter.drawLine(*line);
        const QString label = formatTimeSecondes(wholeSeconds(first + double(k) * step));
        mPainter.setPen(labelPen);
        // Centred on the line at half a digit width per character, and set one and a half digit
        // heights below the bottom axis.
        mPainter.drawText(truncated(x - 0.5 * mDigitWidth * label.size(), bottom + 1.5 * mDigitHeight), label);
    }
}

QBrush ProfilePainter::profileGradient() const
{
    const QRectF& graph = mItem.graphRect();
    QLinearGradient gradient(QPointF(0, 0), QPointF(graph.width(), graph.height()));
    gradient.setColorAt(0, Qt::white);
    // An invalid dive tints the fill red instead of blue.
    gradient.setColorAt(1, mDive->invalidReason != 0 ? QColor(255, 10, 10, 128) : QColor(150, 150, 218, 128));
    return gradient;
}

void ProfilePainter::updateFillTexture()
{
    // A gradient drawn directly steps its colours along each run of pixels
    // from where the run starts, so a pass that paints part of the item
    // rounds them otherwise than a whole paint. Painted once into an image on
    // the device's pixels, the gradient gives every pass the same colours.
    ProfileTrace::FillTexture& fill = mTrace.fill;
    const QTransform& device = mPainter.deviceTransform();
    // Only a translation by whole pixels maps texture pixels one to one onto device pixels. Any
    // scale, rotation or fractional offset drops the texture, and drawFilledProfile then falls
    // back to the gradient.
    const bool onDevicePixels = device.type() <= QTransform::TxTranslate && device.dx() == std::trunc(device.dx())
        && device.dy() == std::trunc(device.dy());
    // The cut area reaches beyond the device by its margin, so it is trimmed again so the image
    // covers only pixels that can show.
    const QRect area = mCutArea.intersected(mDeviceRect).toAlignedRect();
    if (!onDevicePixels || area.isEmpty()) {
        fill = ProfileTrace::FillTexture();
        return;
    }
    const QSizeF graph = mItem.graphRect().size();
    // The image is reused while the area and all of profileGradient's inputs are unchanged: the
    // graph size and the invalid reason.
    if (!fill.image.isNull() && fill.area == area && fill.graph == graph && fill.invalidReason == mDive->invalidReason)
        return;
    fill.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter texture(&fill.image);
    // Source mode writes the translucent gradient over the image's uninitialised pixels instead of
    // blending onto them.
    texture.setCompositionMode(QPainter::CompositionMode_Source);
    // Shifted so that item coordinates land at the right place in the image.
    texture.translate(-area.topLeft());
    texture.fillRect(area, profileGradient());
    fill.area = area;
    fill.graph = graph;
    fill.invalidReason = mDive->invalidReason;
}

void ProfilePainter::drawFilledProfile()
{
    QBrush brush = profileGradient();
    if (!mTrace.fill.image.isNull()) {
        brush = QBrush(mTrace.fill.image);
        // The brush transform puts the image back at its area's place in item coordinates.
        brush.setTransform(QTransform::fromTranslate(mTrace.fill.area.x(), mTrace.fill.area.y()));
    }
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(brush);
    if (reaches(mTrace.outline.boundingRect()))
        mPainter.drawPolygon(mTrace.outline, Qt::OddEvenFill);
}

void ProfilePainter::drawLines(const profileclip::LinesByLeft& lines, double reach)
{
    const QRectF area = mExposed.adjusted(-kExposedMargin, -kExposedMargin, kExposedMargin, kExposedMargin);
    lines.forEachReaching(area, reach, [this](const QLineF& line) { mPainter.drawLine(line); });
}

void ProfilePainter::drawLevelLines(const QList<profileclip::LinesByLeft>& lines, QPen linePen,
                                   QColor (*colourOf)(Level))
{
    for (int level = 0; level < lines.size(); ++level) {
        if (lines[level].isEmpty())
            continue;
        // The list index is cast to Level, so the lists must be ordered by Level's values.
        linePen.setColor(colourOf(Level(level)));
        mPainter.setPen(linePen);
        drawLines(lines[level], kPenReach);
    }
}

void ProfilePainter::drawDepthCurve()
{
    drawLevelLines(mTrace.depthLines, pen(Qt::green, 2), profilestyle::speedColour);
}

void ProfilePainter::drawCircle(const QPointF& centre, double diameter)
{
    if (reaches(around(centre, diameter / 2 + kPenReach)))
        mPainter.drawEllipse(centre, diameter / 2, diameter / 2);
}

void ProfilePainter::drawImage(const QPointF& at, const QImage& image)
{
    if (reaches(QRectF(at, QSizeF(image.size())).adjusted(-1, -1, 1, 1)))
        mPainter.drawImage(at, image);
}

void ProfilePainter::drawText(const QPointF& at, const QString& text)
{
    const QRectF bounds = QRectF(mPainter.fontMetrics().boundingRect(text)).translated(at);
    if (reaches(bounds.adjusted(-2, -2, 2, 2)))
        mPainter.drawText(at, text);
}

void ProfilePainter::drawPolyline(const QList<PolylinePiece>& pieces, double reach)
{
    // Runs of segments that reach the rectangle; a run's cut ends lie at
    // least `reach` away from it, so its caps never show.
    const QRectF area = mExposed.adjusted(-kExposedMargin - reach, -kExposedMargin - reach, kExposedMargin + reach,
                                          kExposedMargin + reach);
    const auto segmentReaches = [&area](const QPointF& a, const QPointF& b) {
        // A test on the segment's bounding box: a segment passing diagonally near a corner counts
        // as reaching even when it misses.
        return std::max(a.x(), b.x()) >= area.left() && std::min(a.x(), b.x()) <= area.right()
            && std::max(a.y(), b.y()) >= area.top() && std::min(a.y(), b.y()) <= area.bottom();
    };
    for (const PolylinePiece& piece : pieces) {
        const QPolygonF& points = piece.points;
        qsizetype runStart = -1;
        for (qsizetype k = 1; k <= points.size(); ++k) {
            // The pass at k == size is never in a run, so it flushes the last one. For example,
            // with only segments 1–2 and 2–3 reaching, the run starts at 1 and, at k = 4, three
            // points are drawn: 1, 2 and 3.
            const bool inRun = k < points.size() && segmentReaches(points[k - 1], points[k]);
            if (inRun && runStart < 0)
                runStart = k - 1;
            if (!inRun && runStart >= 0) {
                mPainter.drawPolyline(points.constData() + runStart, int(k - runStart));
                runStart = -1;
            }
        }
    }
}

void ProfilePainter::drawQuelmMarks()
{
    for (const ProfileTrace::QuelmMark& mark : mTrace.quelmMarks) {
        if (mark.circled) {
            mPainter.setPen(pen(profilestyle::speedColour(mark.level), 2));
            drawCircle(mark.circle, kMarkDiameter);
        }
        // The image is drawn whether or not the mark is circled.
        drawImage(mark.imageAt, *mark.image);
    }
}

void ProfilePainter::drawCircles(const QList<QPointF>& centres, const QPen& circlePen)
{
    if (centres.isEmpty())
        return;
    mPainter.setPen(circlePen);
    for (const QPointF& centre : centres)
        drawCircle(centre, kMarkDiameter);
}

void ProfilePainter::drawTemperatureCurve()
{
    if (mTrace.temperatureLine.isEmpty())
        return;
    mPainter.setPen(QPen(Qt::blue));
    drawPolyline(mTrace.temperatureLine, 1.0);
}

void ProfilePainter::drawTankCurve()
{
    drawLevelLines(mTrace.tankLines, QPen(), profilestyle::tankColour);
}

void ProfilePainter::drawCurveLabels()
{
    for (const profilemarks::CurveLabel& label : mTrace.curveLabels) {
        mPainter.setPen(QPen(label.colour));
        drawText(label.at, label.text);
    }
}

void ProfilePainter::drawMaxDepth()
{
    if (!mTrace.maxDepth)
        return;
    mPainter.setPen(pen(Qt::darkRed, 2));
    drawCircle(mTrace.maxDepth->at, kMarkDiameter);
    drawText(mTrace.maxDepth->label.at, mTrace.maxDepth->label.text);
}

void ProfilePainter::drawPoints()
{
    // Sample dots are hidden while the item is editable.
    if (!mItem.shownItems().points || mItem.mEditable)
        return;
    mPainter.setPen(pen(Qt::blue, kDotSize));
    drawLines(mTrace.dots, kDotSize);
}

void ProfilePainter::drawYoyoMarks()
{
    // save() and restore() keep the yoyo font and brush from carrying into later layers.
    mPainter.save();
    mPainter.setFont(yoyoFont());
    for (const ProfileTrace::YoyoMark& mark : mTrace.yoyoMarks) {
        const QColor colour = profilestyle::yoyoColour(mark.level);
        mPainter.setPen(QPen(colour));
        mPainter.setBrush(colour);
        drawCircle(mark.at, kYoyoDiameter);
        if (mark.number)
            drawText(mark.number->at, mark.number->text);
    }
    mPainter.restore();
}

void ProfilePainter::drawDecoAscent()
{
    mPainter.setPen(pen(Qt::cyan, 2));
    drawPolyline(mTrace.decoPath, kPenReach);
    for (const QPointF& at : std::as_const(mTrace.decoTanks))
        drawImage(at, Marker::mMarkOxygenTank);
    // The pen of the stop labels stays for the ceiling tracking path, whether
    // or not a label reaches what this pass paints.
    if (mTrace.decoStopLabelled)
        mPainter.setPen(QPen(Qt::blue));
    // Each label is drawn only if it reaches the exposed area, with whatever pen the lines above
    // left set.
    for (const ProfileTrace::Label& label : std::as_const(mTrace.decoLabels))
        drawText(label.at, label.text);
}

void ProfilePainter::drawCeilingTracking()
{
    drawPolyline(mTrace.ceilingTracking, kPenReach);
}

void ProfilePainter::drawCeiling()
{
    if (!mItem.shownItems().deco || mDive->ceilingPoints.isEmpty())
        return;
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(QColor(240, 155, 90, 128));
    if (reaches(mTrace.ceiling.boundingRect()))
        mPainter.drawPolygon(mTrace.ceiling);
    if (const std::optional<ProfileTrace::Label>& warning = mTrace.decoNotTerminated) {
        mPainter.setPen(QPen(Qt::red));
        drawText(warning->at, warning->text);
    }
}

void ProfilePainter::drawStopLines()
{
    if (!mItem.shownItems().deco || mDive->stopLines.isEmpty())
        return;
    const QColor orange(230, 120, 0);
    mPainter.setBrush(Qt::NoBrush);
    // Each piece is drawn whole, its dashes going on where the path left
    // them, so that every pass draws the same dashes.
    QPen dashed = pen(orange, 2, Qt::DashLine);
    const double pattern = [&dashed] {
        double length = 0;
        for (const double dash : dashed.dashPattern())
            length += dash;
        return length;
    }();
    for (const PolylinePiece& piece : std::as_const(mTrace.stopPath)) {
        // The offset counts in pen widths. startsAt taken modulo the pattern length carries on the
        // dashes where the previous piece left them: width 2 and a pattern of 6 at startsAt 20
        // give 10 mod 6 = 4.
        const double offset = std::fmod(piece.startsAt / dashed.widthF(), pattern);
        // A zero width or empty pattern gives NaN or infinity, which falls back to an offset of 0.
        dashed.setDashOffset(std::isfinite(offset) ? offset : 0.0);
        mPainter.setPen(dashed);
        if (reaches(piece.points.boundingRect().adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach)))
            mPainter.drawPolyline(piece.points);
    }
    mPainter.setPen(QPen(orange));
    for (const ProfileTrace::Label& label : std::as_const(mTrace.stopLabels))
        drawText(label.at, label.text);
}

void ProfilePainter::drawMarkers()
{
    const bool alerts = mItem.shownItems().alerts;
    for (const Marker& marker : mItem.markers()) {
        // The alert markers are taken to be the MarkerType values from AlertCeil to Alert24H in
        // declaration order.
        const bool isAlert = marker.mType >= MarkerType::AlertCeil && marker.mType <= MarkerType::Alert24H;
        if (!marker.mActive || (isAlert && !alerts) || !marker.mImage)
            continue;
        const QPointF topLeft = mItem.markerTopLeft(marker);
        if (!isWorthMarking(topLeft))
            continue;
        // The top-left is truncated to whole pixels, so the icon lands on a pixel boundary.
        drawImage(truncated(topLeft.x(), topLeft.y()), *marker.mImage);
    }
}

void ProfilePainter::drawEffortIcon()
{
    // Without a dive, the icon's place comes from an empty title line.
    const QRect at = profiletitle::effortIconRect(mDive ? mItem.titleLayout().line : QRectF());
    if (mItem.mEffortMode && reaches(at))
        DiveProfileItem::effortIcon.paint(&mPainter, at, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

void ProfilePainter::drawInvalidBanner()
{
    // Reached only after paint() has checked for a dive with at least two samples, so mDive is set
    // here.
    const QString text = invalidReasonText(mDive->invalidReason);
    if (text.isEmpty())
        return;
    const QRectF bounds = mItem.boundingRect();
    mPainter.setFont(arial(12));
    mPainter.setPen(QPen(Qt::red));
    // The baseline starts 5 px in from the bounds' bottom-left corner.
    drawText(QPointF(bounds.left() + 5, bounds.bottom() - 5), text);
}
