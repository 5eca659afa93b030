#pragma once

#include "divemodel/dive.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The alert and gas marks of a profile, as the painting draws their circles
// and the profile item builds their icons from them.
namespace profilemarks {

// An alert of the Pelavix family's sample `sample`.
struct AlertMark
{
    int sample = 0;
    PelavixAlertType type = PelavixAlertType::FastAscent;
};

// The Pelavix alerts of a dive, sample by sample and, within a sample, in
// the order the profile shows them. Fast ascents and ceiling violations are
// marked on every flagged sample, the other alerts on the first one only.
class PelavixAlertScan
{
public:
    static constexpr int kRowCount = 8;

    // Appends the alerts of sample `sample`; samples come in order from 1.
    void scan(int sample, const DiveLine& line, QList<AlertMark>& marks);

private:
    bool mShown[kRowCount] = {}; // the once-only alerts already marked
};

QList<AlertMark> pelavixAlerts(const Dive& dive);

// The tool tip of an alert: its translated text with the sample's value.
QString alertText(PelavixAlertType type, const DiveLine& line);
const QImage& alertImage(PelavixAlertType type);

// Whether a sample switches to a gas: its gas index is defined and differs from the previous sample's.
inline bool isGasChange(const DiveLine& line, const DiveLine& previous)
{
    return line.gasIndex >= 0 && line.gasIndex != previous.gasIndex;
}

// Samples i (from 1) that switch gas.
QList<int> gasChanges(const Dive& dive);

// The gas's name and its use, " (Diluent)", " (Bailout)" or " (Open Circuit)".
QString gasToolTip(const Dive& dive, int gasIndex);

// A text written over the profile: where its baseline starts and the box
// it takes, from its font's ascent above the baseline to its descent below,
// across its advance.
struct PlacedText
{
    QPointF at;
    QRectF box;
};

// The texts written over a profile, so that none lands on another: each is
// placed against the ones placed before it, the most telling first.
class LabelBoard
{
public:
    // Labels read left of their point where they would run past `rightEdge`.
    explicit LabelBoard(double rightEdge);

    // `text` with its baseline starting at `at`; or a text of advance `width`.
    static PlacedText at(const QFontMetricsF& metrics, const QPointF& at, const QString& text);
    static PlacedText at(const QFontMetricsF& metrics, const QPointF& at, double width);
    // `text` read from `point`: its baseline starts `offset` away, or as far
    // to the point's left where it would run past the right edge; or a text
    // of advance `width`.
    PlacedText beside(const QFontMetricsF& metrics, const QPointF& point, const QPointF& offset,
                      const QString& text) const;
    PlacedText beside(const QFontMetricsF& metrics, const QPointF& point, const QPointF& offset, double width) const;
    // Keeps the text when it lands on none kept before; whether it did.
    bool take(const PlacedText& text);
    // Keeps the text wherever it lands: one that must show.
    void reserve(const PlacedText& text);

private:
    double mRightEdge;
    QList<QRectF> mBoxes;
};

// A label of the temperature or the tank curve.
struct CurveLabel
{
    QPointF at; // where its baseline starts
    QString text;
    QColor colour;
};

// Where a curve label reads from its point, up and to the right.
inline constexpr QPointF kCurveLabelOffset(5, -5);

// The labels of the temperature and the tank curve, segment by segment. A
// segment's start gets a label when its value (the temperature rounded to
// whole degrees, the tank pressure) differs from that curve's last label,
// and the label, as it reads once placed on the board, starts more than
// 50 px right of the last label of either curve, so that their labels never
// crowd, and lands on no text of the board. A label that does not fit waits
// for a later segment. Labels whose point falls outside `visible` are
// counted but neither placed nor kept.
class CurveLabels
{
public:
    CurveLabels(const QRectF& visible, LabelBoard& board, const QFontMetricsF& metrics);

    // The start of a segment: its sample and its points on the curves shown
    // (null for a curve not shown).
    void add(const DiveLine& start, const QPointF* temperatureAt, const QPointF* tankAt);
    const QList<CurveLabel>& labels() const { return mLabels; }

private:
    // A curve's label for a value, and its advance.
    struct MeasuredText
    {
        double value = 0;
        QString text;
        double width = 0;
    };

    // Whether a label at the point could start far enough from the last one.
    bool mayLabel(const QPointF& point) const;
    // The label for `value`, `format` making its text: a label that does not
    // fit is tried again at every following sample until one does, mostly
    // for the same value, so the last one is kept measured in `last`.
    template <typename Format>
    const MeasuredText& measured(std::optional<MeasuredText>& last, double value, Format format) const;
    // Whether the label was kept (or counted, out of sight).
    bool keep(const QPointF& point, const MeasuredText& label, const QColor& colour);

    QRectF mVisible;
    LabelBoard& mBoard;
    QFontMetricsF mMetrics;
    QList<CurveLabel> mLabels;
    double mLastX = -9999; // where the last label starts
    double mLastTemperature = -100;
    double mLastTank = -1;
    std::optional<MeasuredText> mTemperatureText;
    std::optional<MeasuredText> mTankText;
};

} // namespace profilemarks
