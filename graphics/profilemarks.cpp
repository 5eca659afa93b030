/*
 * Finds where the profile's alert and gas-change marks go and what their tool tips read, and
 * places the texts written over the profile so that none lands on another. pelavixAlerts walks the
 * samples from 1 through one PelavixAlertScan, whose per-row flags keep each once-only alert to
 * its first flagged sample; gasChanges compares each sample with the one before it. LabelBoard
 * holds the boxes of the texts kept so far, so the order in which texts are offered decides which
 * win. CurveLabels offers temperature and tank labels to a shared board, keeping the last label's
 * x, each curve's last value and the measured text of the last value tried.
 */
#include "graphics/profilemarks.h"

#include "graphics/marker.h"
#include "graphics/profilestyle.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace profilemarks {

namespace {

// One row of the alert stack: the alert flag it reads and whether only its first flagged sample
// gets a mark.
struct AlertRow
{
    PelavixAlertType type;
    bool once;
};

// In the order the profile stacks them.
constexpr AlertRow kAlertRows[] = {
    {PelavixAlertType::FastAscent, false}, {PelavixAlertType::Ceiling, false},
    {PelavixAlertType::Hyperoxic, true},   {PelavixAlertType::Hypoxic, true},
    {PelavixAlertType::Narcotic, true},    {PelavixAlertType::Battery, true},
    {PelavixAlertType::Cns, true},         {PelavixAlertType::Density, true},
};

// The texts are marked for translation where they stand.
QString translated(const char* text)
{
    return QCoreApplication::translate("DiveProfileItem", text);
}

// The scan's mShown array is sized by kRowCount and indexed by this table's rows, so the two
// counts must agree.
static_assert(std::size(kAlertRows) == PelavixAlertScan::kRowCount);

QString number(double value)
{
    // The shortest form that reads back to the same double, so 1.5 reads "1.5" and 2.0 reads "2",
    // with no trailing zeros.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void PelavixAlertScan::scan(int sample, const DiveLine& line, QList<AlertMark>& marks)
{
    // A sample with no alert bits set skips all eight flag tests.
    if (line.pelavixAlerts == 0)
        return;
    for (size_t row = 0; row < std::size(kAlertRows); ++row) {
        const AlertRow& alert = kAlertRows[row];
        // A once-only row already marked is skipped; repeating rows also set mShown, but their
        // flag is never read.
        if (line.flagPelavix(alert.type) == 0 || (alert.once && mShown[row]))
            continue;
        mShown[row] = true;
        marks.append({sample, alert.type});
    }
}

QList<AlertMark> pelavixAlerts(const Dive& dive)
{
    QList<AlertMark> marks;
    PelavixAlertScan scan;
    // Starts at sample 1, as gasChanges does, so sample 0 never gets an alert mark.
    for (int i = 1; i < dive.lines.size(); ++i)
        scan.scan(i, dive.lines.at(i), marks);
    return marks;
}

QString alertText(PelavixAlertType type, const DiveLine& line)
{
    switch (type) {
    case PelavixAlertType::FastAscent:
        // The speed is shown without its sign, so an ascent and a descent at the same rate read
        // alike.
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Fast ascent: %1m/mn")).arg(number(std::abs(line.speed)));
    case PelavixAlertType::Ceiling:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Ceiling violation: %1m")).arg(number(line.depth));
    case PelavixAlertType::Hyperoxic:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Hyperoxic: %1bar")).arg(number(line.ppO2));
    case PelavixAlertType::Hypoxic:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Hypoxic: %1bar")).arg(number(line.ppO2));
    case PelavixAlertType::Narcotic:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Narcotic: %1m")).arg(number(line.depth));
    case PelavixAlertType::Battery:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Battery warning: %1mV")).arg(QString::number(line.battery));
    case PelavixAlertType::Cns:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "CNS warning: %1")).arg(number(line.cns));
    case PelavixAlertType::Density:
        return translated(QT_TRANSLATE_NOOP("DiveProfileItem", "Density warning"));
    }
    // Reached only for a value outside the listed cases, which gets an empty tool tip.
    return QString();
}

const QImage& alertImage(PelavixAlertType type)
{
    switch (type) {
    case PelavixAlertType::FastAscent:
        return Marker::mMarkAlertRR;
    case PelavixAlertType::Ceiling:
        return Marker::mMarkAlertCeil;
    case PelavixAlertType::Hyperoxic:
        return Marker::mMarkAlertO2Hyperoxic;
    case PelavixAlertType::Hypoxic:
        return Marker::mMarkAlertO2Hypoxic;
    case PelavixAlertType::Narcotic:
        return Marker::mMarkAlertN2;
    case PelavixAlertType::Battery:
        return Marker::mMarkAlertBattery;
    case PelavixAlertType::Cns:
        return Marker::mMarkAlertCNS;
    case PelavixAlertType::Density:
        return Marker::mMarkAlertDensity;
    }
    // A value outside the listed cases falls back to the density image.
    return Marker::mMarkAlertDensity;
}

QList<int> gasChanges(const Dive& dive)
{
    QList<int> samples;
    for (int i = 1; i < dive.lines.size(); ++i) {
        // A sample whose gas index is below 0 is never a change, but the next defined index is
        // compared with that undefined one: for indices 0, -1, 0, sample 2 counts as a change.
        if (isGasChange(dive.lines.at(i), dive.lines.at(i - 1)))
            samples.append(i);
    }
    return samples;
}

QString gasToolTip(const Dive& dive, int gasIndex)
{
    const DiveGas& gas = dive.gasAt(gasIndex);
    // Class 1 reads as diluent and class 2 as bailout; every other value, unknown ones included,
    // reads as open circuit.
    switch (gas.legacyGasClass()) {
    case 1:
        return gas.getName() + translated(QT_TRANSLATE_NOOP("DiveProfileItem", " (Diluent)"));
    case 2:
        return gas.getName() + translated(QT_TRANSLATE_NOOP("DiveProfileItem", " (Bailout)"));
    default:
        return gas.getName() + translated(QT_TRANSLATE_NOOP("DiveProfileItem", " (Open Circuit)"));
    }
}

LabelBoard::LabelBoard(double rightEdge)
    : mRightEdge(rightEdge)
{
}

PlacedText LabelBoard::at(const QFontMetricsF& metrics, const QPointF& at, const QString& text)
{
    return LabelBoard::at(metrics, at, metrics.horizontalAdvance(text));
}

PlacedText LabelBoard::at(const QFontMetricsF& metrics, const QPointF& at, double width)
{
    // For example, a baseline at y = 100 with an ascent of 9 and a descent of 3 gives a box
    // running from y = 91 to y = 103.
    const QRectF box(at.x(), at.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    return {at, box};
}

PlacedText LabelBoard::beside(const QFontMetricsF& metrics, const QPointF& point, const QPointF& offset,
                              const QString& text) const
{
    return beside(metrics, point, offset, metrics.horizontalAdvance(text));
}

PlacedText LabelBoard::beside(const QFontMetricsF& metrics, const QPointF& point, const QPointF& offset,
                              double width) const
{
    QPointF start = point + offset;
    // The text is mirrored about the point: with point x 500, offset 5, width 40 and right edge
    // 520, it would start at 505 and end at 545, so it moves to start at 500 − 5 − 40 = 455, with
    // its y offset unchanged.
    if (start.x() + width > mRightEdge)
        start.setX(point.x() - offset.x() - width);
    return at(metrics, start, width);
}

bool LabelBoard::take(const PlacedText& text)
{
    // The text is refused if it overlaps any box kept so far; only a text that is kept adds its
    // box.
    const bool free = std::none_of(mBoxes.cbegin(), mBoxes.cend(),
                                   [&text](const QRectF& box) { return box.intersects(text.box); });
    if (free)
        mBoxes.append(text.box);
    return free;
}

void LabelBoard::reserve(const PlacedText& text)
{
    // The box is added without any test, so it may overlap earlier texts, but every later take()
    // keeps clear of it.
    mBoxes.append(text.box);
}

CurveLabels::CurveLabels(const QRectF& visible, LabelBoard& board, const QFontMetricsF& metrics)
    : mVisible(visible)
    , mBoard(board)
    , mMetrics(metrics)
{
}

namespace {

constexpr double kCurveLabelSpacing = 50.0; // px

} // namespace

bool CurveLabels::mayLabel(const QPointF& point) const
{
    // No placement can start further right than point.x + 5, since a flipped label starts left of
    // its point. A point that fails this test can never be labelled, so it is rejected before any
    // text is made or measured.
    return point.x() + kCurveLabelOffset.x() > mLastX + kCurveLabelSpacing;
}

template <typename Format>
const CurveLabels::MeasuredText& CurveLabels::measured(std::optional<MeasuredText>& last, double value,
                                                       Format format) const
{
    // Only a new value builds and measures a text; repeated tries at the same value reuse the last
    // one.
    if (!last || last->value != value) {
        QString text = format();
        const double width = mMetrics.horizontalAdvance(text);
        last = MeasuredText{value, std::move(text), width};
    }
    return *last;
}

bool CurveLabels::keep(const QPointF& point, const MeasuredText& label, const QColor& colour)
{
    // Out of view, mLastX advances as if the label had been placed, so the spacing carries across
    // the visible edge. Nothing is put on the board or in the list.
    if (!mVisible.contains(point)) {
        mLastX = point.x() + kCurveLabelOffset.x();
        return true;
    }
    const PlacedText placed = mBoard.beside(mMetrics, point, kCurveLabelOffset, label.width);
    // The spacing is checked on the placed start, which may have flipped left of the point near
    // the right edge. take() runs only after the spacing test passes, so a label refused for
    // spacing reserves no box.
    if (placed.at.x() <= mLastX + kCurveLabelSpacing || !mBoard.take(placed))
        return false;
    mLabels.append({placed.at, label.text, colour});
    // mLastX is shared by both curves, so a temperature label also holds back a tank label, and
    // the reverse.
    mLastX = placed.at.x();
    return true;
}

void CurveLabels::add(const DiveLine& start, const QPointF* temperatureAt, const QPointF* tankAt)
{
    // The cheap tests first: most segments end there, without a text.
    if (temperatureAt && mayLabel(*temperatureAt)) {
        // Rounding before the comparison makes 20.4 and 19.6 both read 20, so they give no new
        // label.
        const double rounded = std::round(start.ambientTemp);
        if (rounded != mLastTemperature
            && keep(*temperatureAt,
                    measured(mTemperatureText, rounded, [rounded] { return QStringLiteral("%1°C").arg(rounded); }),
                    Qt::blue))
            mLastTemperature = rounded;
    }
    if (tankAt && mayLabel(*tankAt) && start.tankPressure != mLastTank) {
        const quint16 pressure = start.tankPressure;
        if (keep(*tankAt, measured(mTankText, pressure, [pressure] { return QStringLiteral("%1b").arg(pressure); }),
                 profilestyle::tankColour(profilestyle::tankLevel(pressure))))
            mLastTank = pressure;
    }
}

} // namespace profilemarks
