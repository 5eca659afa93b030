/*
 * Exercises the dive profile's painting: most slots build a dive, show it through the ShownProfile
 * fixture, render it to an image and look for colours inside small pixel regions computed with the
 * item's own time/depth mapping. The grid helpers, label placement and curve reducers are also
 * called directly with hand-traced inputs. The helpers in the anonymous namespace build the dives,
 * and each one that is painted for its colours passes through DiveAnalysis::calculateSpeeds first,
 * because segment colours come from those speeds. Data-driven slots pair a *_data slot, which
 * declares columns and rows, with a slot that QFETCHes the columns and QTESTs its result against
 * the named column. initTestCase loads the program icons before any slot runs. quelmAlertIcons
 * replaces Marker's static pictures for one render and then loads the real ones back.
 */
#include "testenvironment.h"

#include "graphics/curvereduction.h"
#include "graphics/diveprofileitem.h"
#include "graphics/profilegrid.h"
#include "graphics/profilemarks.h"
#include "profilefixtures.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <cmath>
#include <limits>
#include <memory>

using testkit::diveLine;

// Registers Dive with Qt's meta-type system, so a Dive can be held in a QVariant.
Q_DECLARE_METATYPE(Dive)

namespace {

// Quiet NaN, used as the "no scale" or invalid input in several data rows.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Speed band colours: the rows of speedColourAtSegmentMidpoint_data put an ascent at -13 m/min in
// green, from -13.5 to -15 m/min in amber and beyond -15 m/min in red.
const QColor kGreen(Qt::green);
const QColor kAmber(255, 190, 0);
const QColor kRed(Qt::red);

// Hides temperature, deco, alerts, gases, maximum depth and tank pressure, so their drawings
// cannot put colours into the regions being sampled; every other flag keeps its default.
ShowItemsState curveOnly()
{
    ShowItemsState state;
    state.temperature = state.deco = state.alerts = state.gases = state.maxDepth = state.tankPressure = false;
    return state;
}

using profilefixtures::pixelsOf;
using profilefixtures::regionHas;
using profilefixtures::ShownProfile;

// A 4 x 4 square of one colour, which makes 16 pixels per drawn icon; quelmAlertIcons divides its
// pixel counts by 16 to count icons.
QImage square(const QColor& colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Icons stand on whole pixels, where their pictures are drawn.
QPointF onPixels(const QPointF& p)
{
    // Rounds both coordinates to the nearest whole number, so an expected icon position compares
    // exactly with the item's.
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// Takes the dive by value and returns the copy with its speeds filled in, so the caller's dive is
// left unchanged.
Dive withSpeeds(Dive dive)
{
    DiveAnalysis::calculateSpeeds(dive, false);
    return dive;
}

// Samples are (seconds, metres) pairs.
Dive sampledDive(const QList<QPointF>& samples)
{
    return withSpeeds(profilefixtures::diveOf(samples));
}

// A Pelavix dive of 20 samples 10 s apart: hyperoxic on samples 3 to 5, an
// ascent of 18 m/min flagged on samples 7 to 9, gas 9 (Nx40 bailout) from
// sample 10 and gas 2 (Nx50 diluent) from sample 15.
Dive alertedDive()
{
    Dive dive;
    // Model 2's alerts become icon items; iconChildren shows model 1 painting them instead.
    dive.computerModel = 2;
    // Ten air gases, so that indices 2 and 9 exist before they are overwritten.
    for (int gas = 0; gas < 10; ++gas)
        dive.gases.append(profilefixtures::gas(21));
    dive.gases[9] = profilefixtures::gas(40, 2);
    dive.gases[2] = profilefixtures::gas(50, 1);
    // From 30 m at 60 s down to 21 m at 90 s, 3 m is ascended every 10 s, which is the 18 m/min of
    // the fast-ascent tooltip.
    const double depths[] = {0, 10, 20, 30, 30, 30, 30, 27, 24, 21, 21, 21, 21, 21, 21, 18, 12, 6, 3, 0};
    for (int i = 0; i < 20; ++i) {
        DiveLine line = diveLine(10.0 * i, depths[i]);
        // Samples 0 to 9 use gas 0, samples 10 to 14 use gas 9 and samples 15 to 19 use gas 2,
        // which gives two gas changes after the first gas.
        line.gasIndex = i < 10 ? 0 : (i < 15 ? 9 : 2);
        // 1.62 is the value that the hyperoxic tooltip prints.
        line.ppO2 = i >= 3 && i <= 5 ? 1.62 : 0.8;
        if (i >= 3 && i <= 5)
            line.pelavixAlerts |= 1u << 2;
        if (i >= 7 && i <= 9)
            line.pelavixAlerts |= 1u << 10;
        dive.lines.append(line);
    }
    return withSpeeds(dive);
}

// A 20 m dive whose computed ascent stops at 3 m from 1000 s to `stopEnd`.
Dive diveWithAStop(double stopEnd, double surfacing)
{
    // Descends to 20 m by 300 s, stays there until 900 s and rises to 6 m at 960 s, where the
    // computed ascent in decoLines takes over.
    Dive dive = sampledDive({{0, 0}, {300, 20}, {900, 20}, {960, 6}});
    dive.decoLines = testkit::diveLines({{960, 6}, {1000, 3}, {stopEnd, 3}, {surfacing, 0}});
    // Recomputes the speeds with the flag set to true now that decoLines is filled.
    DiveAnalysis::calculateSpeeds(dive, true);
    // The time axis runs to the surfacing, so a small `surfacing` puts the stop's end at the
    // graph's right edge.
    dive.maxTime = surfacing;
    return dive;
}

// Where a stop's label lies: the text's height, beside the stop on one side.
QRect stopLabelBox(const QPointF& stop, bool right)
{
    // For a stop at (500, 200) the right box spans x 504 to 590 and y 186 to 202, and the left box
    // spans x 410 to 496.
    const int x = int(stop.x());
    return QRect(QPoint(right ? x + 4 : x - 90, int(stop.y()) - 14), QPoint(right ? x + 90 : x - 4, int(stop.y()) + 2));
}

// The pixels of the stop labels' blue text.
int bluePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts strongly blue pixels (blue above 150, red and green below 100); the bool adds
            // 0 or 1.
            count += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    }
    return count;
}

// Counts its paint calls and then paints as usual, so idleViewDoesNotRepaint can see repaints.
class CountingProfileItem : public DiveProfileItem
{
public:
    // Public, so the slot can reset it after the first exposure.
    int paints = 0;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        ++paints;
        DiveProfileItem::paint(painter, option, widget);
    }
};

} // namespace

class ProfilePaintingTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot, so that icon items get pictures; iconChildren relies on
    // this when it checks that the pixmaps are not null.
    void initTestCase() { profilefixtures::setProgramIcons(); }

    void speedColourAtSegmentMidpoint_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QColor>("colour");
        // Each row sits just inside or just outside a band edge: -15.02 is red but -15.0 is amber,
        // and 30.0 is amber but 30.02 is red.
        QTest::newRow("ascent -15.02 m/min") << -15.02 << kRed;
        QTest::newRow("ascent -15.0 m/min") << -15.0 << kAmber;
        QTest::newRow("ascent -13.5 m/min") << -13.5 << kAmber;
        QTest::newRow("ascent -13.0 m/min") << -13.0 << kGreen;
        QTest::newRow("level") << 0.0 << kGreen;
        QTest::newRow("descent 27.9 m/min") << 27.9 << kGreen;
        QTest::newRow("descent 28.5 m/min") << 28.5 << kAmber;
        QTest::newRow("descent 30.0 m/min") << 30.0 << kAmber;
        QTest::newRow("descent 30.02 m/min") << 30.02 << kRed;
    }

    void speedColourAtSegmentMidpoint()
    {
        QFETCH(double, speed);
        QFETCH(QColor, colour);
        // Level at 20 m for 600 s, then one 60 s segment that changes depth by `speed` metres; one
        // minute long, it has a speed in m/min equal to the row's value.
        ShownProfile profile(sampledDive({{0, 20}, {600, 20}, {660, 20 + speed}}),
                             curveOnly());
        const QImage image = profile.render();
        // The segment's midpoint: 630 s, with half the depth change.
        const QPointF middle = profile.item->timeDepthToGraphCoordinates(630, 20 + speed / 2);
        // A 3 x 3 pixel box centred on the midpoint.
        const QRect around(middle.toPoint() - QPoint(1, 1), QSize(3, 3));
        QVERIFY(regionHas(image, around, colour));
        // The expected colour must be present and the other two must be absent, so the segment's
        // middle is drawn in one band only.
        for (const QColor& other : {kGreen, kAmber, kRed}) {
            if (other != colour)
                QVERIFY(!regionHas(image, around, other));
        }
    }

    // A three-second fast ascent among 20,000 samples falls inside one pixel
    // column, yet stays red.
    void briefFastAscentAmongManySamplesStaysRed()
    {
        Dive dive;
        for (int i = 0; i <= 20000; ++i) {
            const double t = i * 0.1;
            // Descends by 1 m every 30 s until it reaches 30 m at 900 s.
            double depth = std::min(30.0, t / 30.0);
            if (t > 1000)
                depth = 30 - std::min(1.0, (t - 1000) / 3.0);
            dive.lines.append(diveLine(t, depth));
        }
        ShownProfile profile(withSpeeds(dive), curveOnly());
        const QImage image = profile.render();
        const QPointF start = profile.item->timeDepthToGraphCoordinates(1000, 30);
        const QPointF end = profile.item->timeDepthToGraphCoordinates(1003, 29);
        // The box between the start and end of the fast part, widened by 2 pixels on every side.
        const QRect fastPart = QRectF(start, end).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
        QVERIFY(regionHas(image, fastPart, kRed));
        // The slow parts still show green.
        QVERIFY(regionHas(image, image.rect(), kGreen));
    }

    void depthGridStep_data()
    {
        QTest::addColumn<double>("shownDepth");
        QTest::addColumn<double>("step");
        // The rows show a tenth of the depth, rounded: 4.3 gives 4 and 4.5 gives 5; 4 m and 0 m
        // give 1 because a tenth rounds to 0; -30 m keeps its sign and gives -3.
        QTest::newRow("4 m: a tenth rounds to 0") << 4.0 << 1.0;
        QTest::newRow("0 m") << 0.0 << 1.0;
        QTest::newRow("43 m") << 43.0 << 4.0;
        QTest::newRow("45 m: halves away from zero") << 45.0 << 5.0;
        QTest::newRow("120 m") << 120.0 << 12.0;
        QTest::newRow("-30 m") << -30.0 << -3.0;
    }

    void depthGridStep()
    {
        QFETCH(double, shownDepth);
        // QTEST compares against the row's "step" column.
        QTEST(profilegrid::depthStep(shownDepth), "step");
    }

    // The step takes the next round step where its labels would not fit.
    void fittingDepthGridStep_data()
    {
        QTest::addColumn<double>("shownDepth");
        QTest::addColumn<double>("pixelsPerMeter");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<double>("step");
        // 60 m at 5 px/m: a 6 m step is 30 px, room for a 16 px label.
        QTest::newRow("labels fit: a tenth of the depth") << 60.0 << 5.0 << 16.0 << 6.0;
        // 60 m at 0.8 px/m: a 6 m step is only 4.8 px and 10 m is 8 px, while 20 m gives exactly
        // the 16 px a label needs.
        QTest::newRow("60 m in 48 px: 20 m") << 60.0 << 0.8 << 16.0 << 20.0;
        // 43 m in 150 px is about 3.49 px/m: a 4 m step is about 13.95 px, under 16, and 5 m is
        // about 17.4 px.
        QTest::newRow("43 m in 150 px: 5 m") << 43.0 << 150.0 / 43 << 16.0 << 5.0;
        // At 0.01 px/m a 16 px label needs 1600 m, so the step goes beyond the round steps to
        // 2000.
        QTest::newRow("beyond the round steps: thousands") << 120.0 << 0.01 << 16.0 << 2000.0;
        // Without a scale there is nothing to fit, so the step is the plain depthStep value.
        QTest::newRow("no scale: a tenth of the depth") << 60.0 << kNaN << 16.0 << 6.0;
    }

    void fittingDepthGridStep()
    {
        QFETCH(double, shownDepth);
        QFETCH(double, pixelsPerMeter);
        QFETCH(double, labelHeight);
        QTEST(profilegrid::fittingDepthStep(shownDepth, pixelsPerMeter, labelHeight), "step");
    }

    void timeGridStep_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        // The rows pin the chosen steps: 1500 s gives 180 s, 240 s gives 24 s and 2400 s gives 240
        // s; any span of zero, below zero or NaN gives 1 s.
        QTest::newRow("25 minutes: 3 minutes") << 1500.0 << 180.0;
        QTest::newRow("4 minutes: 24 s") << 240.0 << 24.0;
        QTest::newRow("40 minutes: 4 minutes") << 2400.0 << 240.0;
        QTest::newRow("3 s: 1 s") << 3.0 << 1.0;
        QTest::newRow("empty window: 1 s") << 0.0 << 1.0;
        QTest::newRow("negative window: 1 s") << -600.0 << 1.0;
        QTest::newRow("NaN: 1 s") << kNaN << 1.0;
    }

    void timeGridStep()
    {
        QFETCH(double, span);
        QTEST(profilegrid::timeStep(span), "step");
    }

    // The step takes the next round step where its labels would not fit.
    void fittingTimeGridStep_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("step");
        // 1500 s at 0.5 px/s: the 180 s step is 90 px, wider than a 50 px label.
        QTest::newRow("labels fit: the window's step") << 1500.0 << 0.5 << 50.0 << 180.0;
        // At about 0.357 px/s a 40 px label needs 112 s, so the step is 120 s.
        QTest::newRow("14 minutes in 300 px: 2 minutes") << 840.0 << 300.0 / 840 << 40.0 << 120.0;
        // At about 0.0952 px/s a 75 px label needs 787.5 s, so the step is 900 s.
        QTest::newRow("70 minutes in 400 px: 15 minutes") << 4200.0 << 400.0 / 4200 << 75.0 << 900.0;
        // At about 0.417 px/s a 45 px label needs 108 s, so the step is 120 s.
        QTest::newRow("4 minutes in 100 px: 2 minutes") << 240.0 << 100.0 / 240 << 45.0 << 120.0;
        // At 1e-4 px/s a 50 px label needs 500,000 s, about 5.8 days, so the step is 6 whole days.
        QTest::newRow("beyond a day: whole days") << 1e6 << 1e-4 << 50.0 << 6 * 86400.0;
        QTest::newRow("no scale: the window's step") << 1500.0 << kNaN << 50.0 << 180.0;
    }

    void fittingTimeGridStep()
    {
        QFETCH(double, span);
        QFETCH(double, pixelsPerSecond);
        QFETCH(double, labelWidth);
        QTEST(profilegrid::fittingTimeStep(span, pixelsPerSecond, labelWidth), "step");
    }

    void firstGridTime()
    {
        // The three values show the first line rounded up to a whole minute, while a time already
        // on a minute, or 0, stays put.
        QCOMPARE(profilegrid::firstTime(0), 0.0);
        QCOMPARE(profilegrid::firstTime(61), 120.0);
        QCOMPARE(profilegrid::firstTime(300), 300.0);
    }

    // The loop runs at least once and never for ever; a paint walks only
    // the lines between `from` and `to`.
    void gridLinePositions_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("edge");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<int>("count");
        // An infinite strip bound, which stands for no bound at all.
        const double all = std::numeric_limits<double>::infinity();
        // Lines at 10, 20, 30, 40 and 50: the edge itself still gets a line.
        QTest::newRow("lines up to the edge") << 10.0 << 10.0 << 50.0 << -all << all << qint64(0) << 5;
        // The first line is drawn even when it lies past the edge.
        QTest::newRow("the first line past the edge") << 10.0 << 10.0 << 5.0 << -all << all << qint64(0) << 1;
        // A step of zero, below zero or NaN, or a NaN first line, gives no lines, so the loop
        // cannot run for ever.
        QTest::newRow("zero step") << 10.0 << 0.0 << 50.0 << -all << all << qint64(0) << 0;
        QTest::newRow("negative step") << 10.0 << -1.0 << 50.0 << -all << all << qint64(0) << 0;
        QTest::newRow("NaN step") << 10.0 << kNaN << 50.0 << -all << all << qint64(0) << 0;
        QTest::newRow("NaN first line") << kNaN << 10.0 << 50.0 << -all << all << qint64(0) << 0;
        QTest::newRow("NaN edge") << 10.0 << 10.0 << kNaN << -all << all << qint64(0) << 1;
        // 900 units of a 1e-9 step would be 9e11 lines; the count stops at 4096.
        QTest::newRow("a step far below a pixel") << 0.0 << 1e-9 << 900.0 << -all << all << qint64(0) << 4096;
        // The strip from 95 to 125 holds the lines at 100, 110 and 120, and the line at 100 has
        // index 9 because 10 + 9 * 10 = 100.
        QTest::newRow("a strip of the grid") << 10.0 << 10.0 << 500.0 << 95.0 << 125.0 << qint64(9) << 3;
        QTest::newRow("a strip past the edge") << 10.0 << 10.0 << 50.0 << 95.0 << 125.0 << qint64(9) << 0;
        QTest::newRow("a strip before the first line") << 10.0 << 10.0 << 50.0 << -30.0 << 5.0 << qint64(0) << 0;
        // 100 / 1e-9 puts the first line in the strip at index 1e11, and the count again stops at
        // 4096.
        QTest::newRow("a strip far along a tiny step") << 0.0 << 1e-9 << 900.0 << 100.0 << 100.5
                                                       << qint64(100000000000) << 4096;
        // Near 1e300 a step of 1 is lost in rounding, and this strip gets no lines.
        QTest::newRow("a strip of an endless grid") << 0.0 << 1.0 << all << 1e300 << 1e300 + 5 << qint64(0) << 0;
        // Adding a step no longer moves a line: the few lines at the same place.
        QTest::newRow("a step lost in the first line") << 1e300 << 1.0 << 1e300 << 0.0 << 2e300 << qint64(0) << 3;
    }

    void gridLinePositions()
    {
        QFETCH(double, first);
        QFETCH(double, step);
        QFETCH(double, edge);
        QFETCH(double, from);
        QFETCH(double, to);
        const profilegrid::GridLines lines = profilegrid::visibleLines(first, step, edge, from, to);
        QTEST(int(lines.count()), "count");
        // Only a non-empty result has a begin and lines to check.
        if (lines.count() > 0) {
            QTEST(lines.begin, "begin");
            // Within the strip; past the first line, within the edge too.
            QVERIFY(lines.at(lines.begin) >= from && lines.at(lines.end - 1) <= to);
            // end == 1 means only the first line was drawn, and that line may lie past the edge.
            QVERIFY(lines.end == 1 || lines.at(lines.end - 1) <= edge);
        }
    }

    // Tiny, empty and never-resized items with a deco dive: every paint returns.
    void degenerateItemPaintsAndReturns_data()
    {
        QTest::addColumn<QRectF>("rect"); // null: never resized
        QTest::newRow("zero size") << QRectF(0, 0, 0, 0);
        QTest::newRow("5 x 5") << QRectF(0, 0, 5, 5);
        QTest::newRow("smaller than the margins") << QRectF(0, 0, 60, 60);
        // Just over 120 px high, which leaves the graph a thousandth of a pixel once the bottom
        // reserve is taken.
        QTest::newRow("the bottom reserve only") << QRectF(0, 0, 690, 120.001);
        QTest::newRow("one pixel wide") << QRectF(0, 0, 1, 900);
        QTest::newRow("never resized") << QRectF();
    }

    void degenerateItemPaintsAndReturns()
    {
        QFETCH(QRectF, rect);
        // The scene deletes the item when the scene is destroyed.
        QGraphicsScene scene(0, 0, 200, 100);
        auto* item = new DiveProfileItem;
        scene.addItem(item);
        if (!rect.isNull())
            item->resize(rect);
        Dive dive = profilefixtures::decoDive();
        ShowItemsState all;
        // Points shown too, on top of every default item.
        all.points = true;
        item->showItems(all);
        item->setDiveProfile(&dive);
        // Both axes are zoomed before painting, so the degenerate sizes are also painted with
        // zoomed scales.
        item->zoom(DiveProfileItem::Axis::Time, 3.0, 100);
        item->zoom(DiveProfileItem::Axis::Depth, 2.0, 100);
        profilefixtures::render(scene);
        // After painting, every scale must be finite and above zero, even when the item has no
        // room at all.
        for (double scale : {item->pixelsPerSecond(), item->pixelsPerMeter(), item->pixelsPerDegree(),
                             item->pixelsPerBar()})
            QVERIFY(std::isfinite(scale) && scale > 0);
    }

    void iconChildren_data()
    {
        QTest::addColumn<int>("computerModel");
        QTest::addColumn<bool>("alerts");
        QTest::addColumn<bool>("gases");
        QTest::addColumn<QStringList>("toolTips");
        const QString air = QStringLiteral("Air (Open Circuit)");
        const QString bailout = QStringLiteral("Nx40 (Bailout)");
        const QString diluent = QStringLiteral("Nx50 (Diluent)");
        const QString hyperoxic = QStringLiteral("Hyperoxic: 1.62bar");
        const QString fast = QStringLiteral("Fast ascent: 18m/mn");
        // The order follows the dive: air from the start, one hyperoxic icon for samples 3 to 5,
        // one fast-ascent icon on each of samples 7, 8 and 9, then the bailout at sample 10 and
        // the diluent at sample 15.
        QTest::newRow("Pelavix, all shown") << 2 << true << true
                                            << QStringList{air, hyperoxic, fast, fast, fast, bailout, diluent};
        QTest::newRow("alerts hidden") << 2 << false << true << QStringList{air, bailout, diluent};
        QTest::newRow("gases hidden") << 2 << true << false << QStringList{hyperoxic, fast, fast, fast};
        // Model 1 paints its alerts instead of making items of them, so only the gas icons are
        // items.
        QTest::newRow("first family: alerts are painted") << 1 << true << true << QStringList{air, bailout, diluent};
    }

    void iconChildren()
    {
        QFETCH(int, computerModel);
        QFETCH(bool, alerts);
        QFETCH(bool, gases);
        QFETCH(QStringList, toolTips);
        Dive dive = alertedDive();
        dive.computerModel = computerModel;
        ShowItemsState state;
        state.alerts = alerts;
        state.gases = gases;
        ShownProfile profile(dive, state);
        profile.render();

        const QList<QGraphicsPixmapItem*> icons = profile.item->icons();
        QStringList shown;
        for (QGraphicsPixmapItem* icon : icons) {
            // Each icon is a visible child of the profile item.
            QCOMPARE(icon->parentItem(), profile.item);
            QVERIFY(icon->isVisible());
            shown << icon->toolTip();
            // Gas 9 has no icon among the eight; every other icon has its picture.
            QCOMPARE(icon->pixmap().isNull(), icon->toolTip() == QStringLiteral("Nx40 (Bailout)"));
        }
        QCOMPARE(shown, toolTips);
        // The item has no children other than its icons.
        QCOMPARE(profile.item->childItems().size(), icons.size());

        // Painting again neither deletes nor adds icons.
        profile.render();
        // The same pointers after a second render: icons are reused, not rebuilt.
        QCOMPARE(profile.item->icons(), icons);
    }

    void iconsFollowTheScales()
    {
        ShownProfile profile(alertedDive(), ShowItemsState());
        DiveProfileItem& item = *profile.item;
        // The hyperoxic icon of sample 3 (30 s, 30 m).
        const auto hyperoxic = [&item] { return item.icons().at(1); };
        const QPointF before = hyperoxic()->pos();
        item.zoom(DiveProfileItem::Axis::Depth, 2.0, 0);
        // An icon stands 5 px right of and 5 px below its sample's point, rounded to whole pixels,
        // at the new depth scale.
        QCOMPARE(hyperoxic()->pos(), onPixels(item.timeDepthToGraphCoordinates(30, 30) + QPointF(5, 5)));
        QVERIFY(hyperoxic()->pos() != before);

        // Doubles the time scale around the x of 190.5 s; the window then starts at 95 s.
        item.zoom(DiveProfileItem::Axis::Time, 2.0, item.timeDepthToGraphCoordinates(190.5, 0).x());
        QCOMPARE(item.startTime(), 95.0);
        QCOMPARE(hyperoxic()->pos(), onPixels(item.timeDepthToGraphCoordinates(30, 30) + QPointF(5, 5)));
        // At 30 s the icon lies before the window: it is moved and hidden, not deleted.
        QVERIFY(!hyperoxic()->isVisible()); // left of the shown window
        // The last icon, the diluent change at 150 s, stays in the window.
        QVERIFY(item.icons().last()->isVisible());
    }

    // Alerts that share a pixel show one icon; zooming in parts them, and
    // zooming out merges them again.
    void zoomPartsAndMergesIcons()
    {
        QList<QPointF> samples;
        for (int t = 0; t <= 2000; ++t)
            samples.append({double(t), t < 1000 ? 30.0 : 30.0 - (t - 1000) * 0.03});
        Dive dive = profilefixtures::diveOf(samples);
        dive.computerModel = 2;
        for (int i = 1200; i < 1240; ++i)
            dive.lines[i].pelavixAlerts |= 1u << 10; // fast ascent
        ShowItemsState state;
        // Gases hidden, so every icon is an alert icon.
        state.gases = false;
        ShownProfile profile(withSpeeds(dive), state);
        DiveProfileItem& item = *profile.item;
        const qsizetype fitted = item.icons().size();
        // In the fitted view the 40 flagged seconds share pixels, so there are fewer than 40 icons
        // but at least one; the message prints the count on failure.
        QVERIFY2(fitted > 0 && fitted < 40, qPrintable(QString::number(fitted)));

        // Zooms 20 times around 1220 s, the middle of the flagged run, so each flagged sample gets
        // its own icon.
        item.zoom(DiveProfileItem::Axis::Time, 20.0, item.timeDepthToGraphCoordinates(1220, 0).x());
        QCOMPARE(item.icons().size(), 40);
        for (qsizetype k = 0; k < 40; ++k) {
            QVERIFY(item.icons()[k]->isVisible());
            QCOMPARE(item.icons()[k]->pos(),
                     onPixels(item.timeDepthToGraphCoordinates(1200 + k, dive.lines[1200 + k].depth) + QPointF(5, 5)));
        }

        // Zooming back out to the whole dive gives the first count again, and the child count
        // matches it, so merged icons are deleted rather than only hidden.
        item.fitAll();
        QCOMPARE(item.icons().size(), fitted);
        QCOMPARE(item.childItems().size(), fitted);
    }

    // A gas written into a sample in place: the next paint circles the new
    // changes and their icons stand there.
    void gasEditShowsOnTheNextPaint()
    {
        ShowItemsState state = curveOnly();
        state.gases = true;
        ShownProfile profile(alertedDive(), state, true);
        const auto toolTips = [&profile] {
            QStringList shown;
            for (const QGraphicsPixmapItem* icon : profile.item->icons())
                shown << icon->toolTip();
            return shown;
        };
        const QString air = QStringLiteral("Air (Open Circuit)");
        const QString bailout = QStringLiteral("Nx40 (Bailout)");
        const QString diluent = QStringLiteral("Nx50 (Diluent)");
        // Sample 11 (110 s, 21 m) comes before the new change to the diluent.
        const QPointF before = profile.item->timeDepthToGraphCoordinates(110, 21);
        // A 10 x 10 box centred on sample 11, where a gas change circle would be drawn.
        const QRect circle = QRectF(before - QPointF(5, 5), QSizeF(10, 10)).toAlignedRect();
        const QColor gasCircle(Qt::darkGreen);
        // The changes are at samples 10 and 15 at first, so there is no circle yet.
        QVERIFY(!regionHas(profile.render(), circle, gasCircle));
        QCOMPARE(toolTips(), (QStringList{air, bailout, diluent}));

        // Sample 12 switches from gas 9 to gas 2 and sample 13 switches back to gas 9, which gives
        // changes at samples 10, 12, 13 and 15: bailout, diluent, bailout, diluent after the air.
        profile.item->modifyGasOfDivePoint(12, 2);
        QVERIFY(regionHas(profile.render(), circle, gasCircle));
        QCOMPARE(toolTips(), (QStringList{air, bailout, diluent, bailout, diluent}));
    }

    // Nothing that a paint does asks for another paint.
    void idleViewDoesNotRepaint()
    {
        auto* item = new CountingProfileItem;
        // The fixture is given the counting item in place of a plain one.
        ShownProfile profile(alertedDive(), ShowItemsState(), false, QSizeF(690, 320), item);
        QGraphicsView view(&profile.scene);
        view.resize(700, 330);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Waits for the first paint and then resets the counter, so only paints made while idle
        // are counted.
        QTRY_VERIFY(item->paints >= 1);
        item->paints = 0;
        QTest::qWait(200);
        // Up to two late paints are allowed; a paint that asked for another paint would keep the
        // count rising for 200 ms.
        QVERIFY2(item->paints <= 2, qPrintable(QString::number(item->paints)));
    }

    void tankCurveNeedsTheLastPressure_data()
    {
        QTest::addColumn<int>("lastPressure");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("last sample at 150 bar") << 150 << true;
        QTest::newRow("last sample at 0 bar") << 0 << false;
    }

    void tankCurveNeedsTheLastPressure()
    {
        QFETCH(int, lastPressure);
        QFETCH(bool, drawn);
        Dive dive = sampledDive({{0, 0}, {300, 20}, {900, 20}, {1200, 0}});
        for (DiveLine& line : dive.lines)
            line.tankPressure = 180;
        dive.lines.last().tankPressure = quint16(lastPressure);
        ShowItemsState state = curveOnly();
        state.tankPressure = true;
        ShownProfile profile(dive, state);
        // The tank curve's dark green appears inside the graph only when the last sample has a
        // pressure above zero.
        QCOMPARE(regionHas(profile.render(), profile.item->graphRect().toRect(), QColor(Qt::darkGreen)), drawn);
    }

    void invalidDiveBanner_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("banner");
        QTest::newRow("valid") << 0 << false;
        QTest::newRow("too many yoyos") << 3 << true;
        QTest::newRow("surface interval") << 4 << true;
        // Reason 5 gets no red banner; the row's name puts a red background on it instead.
        QTest::newRow("reason 5: red background only") << 5 << false;
    }

    void invalidDiveBanner()
    {
        QFETCH(int, reason);
        QFETCH(bool, banner);
        Dive dive = sampledDive({{0, 0}, {300, 20}, {900, 20}, {1200, 0}});
        dive.invalidReason = reason;
        ShownProfile profile(dive, curveOnly());
        const QImage image = profile.render();
        // The banner is looked for as red in a 400 x 25 strip at the bottom left; the slow curve
        // of this dive stays green, so no red there comes from the curve.
        QCOMPARE(regionHas(image, QRect(0, image.height() - 25, 400, 25), kRed), banner);
    }

    // A stop label reads right of its stop, unless it would run past the
    // graph's right edge: a planned dive's last stop ends there.
    void stopLabelStaysInsideTheGraph_data()
    {
        QTest::addColumn<double>("surfacing");
        QTest::addColumn<bool>("leftOfTheStop");
        // With surfacing at 9000 s the stop's end at 4600 s lies mid-graph; at 4630 s it lies at
        // the right edge.
        QTest::newRow("stop ends mid-graph") << 9000.0 << false;
        QTest::newRow("stop ends at the right edge") << 4630.0 << true;
    }

    void stopLabelStaysInsideTheGraph()
    {
        QFETCH(double, surfacing);
        QFETCH(bool, leftOfTheStop);
        ShownProfile profile(diveWithAStop(4600, surfacing), curveOnly());
        const QImage image = profile.render();
        // The point where the 3 m stop ends.
        const QPointF stop = profile.item->mapping().point(4600, 3);
        // Exactly one of the two boxes holds blue text, on the side the row expects.
        QCOMPARE(bluePixels(image.copy(stopLabelBox(stop, false))) > 0, leftOfTheStop);
        QCOMPARE(bluePixels(image.copy(stopLabelBox(stop, true))) > 0, !leftOfTheStop);
    }

    // The engine's stop times carry float noise: a stop ending a hair before
    // a whole second reads that second, as the run table gives it.
    void stopLabelRoundsToTheNearestSecond()
    {
        // The stops last from 1000 s to 1603.9999 s and to 1604 s.
        ShownProfile noisy(diveWithAStop(1603.9999, 3000), curveOnly());
        ShownProfile exact(diveWithAStop(1604, 3000), curveOnly());
        const QRect box = stopLabelBox(exact.item->mapping().point(1604, 3), true);
        // The exact dive has blue text in the box, so the comparison below is not between two
        // empty patches.
        QVERIFY(bluePixels(exact.render().copy(box)) > 0);
        // The two patches must match pixel for pixel, so the noisy end prints exactly like the
        // whole second.
        QCOMPARE(noisy.render().copy(box), exact.render().copy(box));
    }

    void fewSamplesDrawOnlyAxesAndTitle_data()
    {
        QTest::addColumn<QList<QPointF>>("samples");
        QTest::addColumn<bool>("curve");
        QTest::newRow("one sample") << QList<QPointF>{{0, 10}} << false;
        // 10 m in 600 s is 1 m/min, which is drawn green.
        QTest::newRow("two samples: one segment") << QList<QPointF>{{0, 0}, {600, 10}} << true;
    }

    void fewSamplesDrawOnlyAxesAndTitle()
    {
        QFETCH(QList<QPointF>, samples);
        QFETCH(bool, curve);
        ShownProfile profile(sampledDive(samples), ShowItemsState());
        const QImage image = profile.render();
        QCOMPARE(regionHas(image, image.rect(), kGreen), curve);
        // Both rows still draw the light grey axes.
        QVERIFY(regionHas(image, image.rect(), QColor(Qt::lightGray))); // the axes
    }

    // The first family's alert icons are painted, not made into items: each
    // gets a square of its own colour here, and the squares are counted.
    void quelmAlertIcons_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("alerts");
        QTest::addColumn<QList<int>>("maxDepthFlags");
        QTest::addColumn<QList<int>>("fastAscentFlags");
        QTest::addColumn<int>("maxDepthIcons");
        QTest::addColumn<int>("fastAscentIcons");
        QTest::addColumn<int>("ceilingIcons");
        // One alert per sample: a second one on a sample draws its circle over the first icon.
        const QList<int> runs = {0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0};
        const QList<int> fast = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0};
        // A log dive, format 2, gets 2 maximum-depth icons, one per run; a plan, format 3, gets 5,
        // one per flagged sample. The 3 fast-ascent icons stay the same in both, even for the
        // adjacent samples 7 and 8.
        QTest::newRow("log dive: one icon per run of maximum-depth flags") << 2 << true << runs << fast << 2 << 3 << 1;
        QTest::newRow("plan: every flagged sample") << 3 << true << runs << fast << 5 << 3 << 1;
        QTest::newRow("alerts hidden") << 2 << false << runs << fast << 0 << 0 << 0;
    }

    void quelmAlertIcons()
    {
        QFETCH(int, format);
        QFETCH(bool, alerts);
        QFETCH(QList<int>, maxDepthFlags);
        QFETCH(QList<int>, fastAscentFlags);
        QFETCH(int, maxDepthIcons);
        QFETCH(int, fastAscentIcons);
        QFETCH(int, ceilingIcons);
        // Samples a minute apart; sample 9 stays above the ceiling that sample 8 had.
        Dive dive = sampledDive({{0, 20}, {60, 20}, {120, 20}, {180, 20}, {240, 20}, {300, 20}, {360, 20}, {420, 20},
                                 {480, 5}, {540, 4}, {600, 0}});
        // Model 1, the family whose alert icons are painted.
        dive.computerModel = 1;
        dive.format = format;
        // Sample 8 at 5 m lies above its 6 m ceiling and gives the one ceiling icon.
        dive.lines[8].decoCeiling = 6;
        for (int i = 0; i < dive.lines.size(); ++i) {
            dive.lines[i].setAlertFlag(QuelmAlertType::Pmax, quint8(maxDepthFlags[i]));
            dive.lines[i].setAlertFlag(QuelmAlertType::RR, quint8(fastAscentFlags[i]));
        }
        ShowItemsState state = curveOnly();
        state.alerts = alerts;
        ShownProfile profile(dive, state);
        // Colours that nothing else in the profile draws.
        const QColor fastColour(255, 0, 255), maxDepthColour(0, 255, 255), ceilingColour(128, 0, 128);
        // The static pictures must be swapped before the render.
        Marker::mMarkAlertRR = square(fastColour);
        Marker::mMarkAlertPmax = square(maxDepthColour);
        Marker::mMarkAlertCeil = square(ceilingColour);
        const QImage image = profile.render();
        // The real pictures are loaded back right after the render and before any compare, so a
        // failed compare cannot leave the squares in place for later slots.
        Marker::loadPictures();
        // Each 4 x 4 square counts as 16 pixels, which assumes the squares do not overlap.
        QCOMPARE(pixelsOf(image, maxDepthColour) / 16, maxDepthIcons);
        QCOMPARE(pixelsOf(image, fastColour) / 16, fastAscentIcons);
        QCOMPARE(pixelsOf(image, ceilingColour) / 16, ceilingIcons);
        // None of these icons is an item.
        QVERIFY(profile.item->icons().isEmpty());
    }

    void curveLabels_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QList<double>>("temperatures"); // empty: the curve is hidden
        QTest::addColumn<QList<double>>("tanks");        // empty: the curve is hidden
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("changes 30 px apart: the first only")
            << QList<double>{100, 130, 200} << QList<double>{20, 18, 18} << QList<double>{} << QStringList{"20°C", "18°C"};
        QTest::newRow("the same whole degree is not labelled again")
            << QList<double>{100, 200, 300} << QList<double>{20, 20.4, 20.5} << QList<double>{}
            << QStringList{"20°C", "21°C"};
        QTest::newRow("a tank label right after a temperature label waits")
            << QList<double>{100, 160} << QList<double>{20, 20} << QList<double>{200, 200}
            << QStringList{"20°C", "200b"};
        QTest::newRow("the tank alone") << QList<double>{100, 120, 140, 300} << QList<double>{}
                                        << QList<double>{200, 199, 199, 198} << QStringList{"200b", "198b"};
        QTest::newRow("out of sight: counted, not kept")
            << QList<double>{-100, -40, 20} << QList<double>{20, 18, 16} << QList<double>{} << QStringList{"16°C"};
        // The right edge lies at 1000: a label there reads left of its point.
        QTest::newRow("read left at the right edge, too near the one before: waits")
            << QList<double>{920, 975, 990} << QList<double>{} << QList<double>{150, 149, 148}
            << QStringList{"150b"};
        QTest::newRow("read left at the right edge, far from the one before")
            << QList<double>{850, 990} << QList<double>{} << QList<double>{150, 149} << QStringList{"150b", "149b"};
        QTest::newRow("on a text of the board: waits for the next segment")
            << QList<double>{300, 360, 400} << QList<double>{20, 18, 18} << QList<double>{} << QStringList{"20°C", "18°C"};
    }

    void curveLabels()
    {
        QFETCH(QList<double>, xs);
        QFETCH(QList<double>, temperatures);
        QFETCH(QList<double>, tanks);
        // The board's right edge is at 1000.
        profilemarks::LabelBoard board(1000);
        const QFontMetricsF metrics(profilestyle::arial(10));
        // A text of the board over the point at x 360, where a label would read.
        board.reserve(profilemarks::LabelBoard::at(metrics, QPointF(362, 300), QStringLiteral("15m")));
        profilemarks::CurveLabels labels(QRectF(0, 0, 1000, 500), board, metrics);
        for (qsizetype k = 0; k < xs.size(); ++k) {
            DiveLine start;
            // A hidden curve gets 0 here and a null point below; add() takes the null point as
            // "this curve is not shown".
            start.ambientTemp = temperatures.isEmpty() ? 0 : temperatures[k];
            start.tankPressure = tanks.isEmpty() ? 0 : quint16(tanks[k]);
            const QPointF temperatureAt(xs[k], 300);
            const QPointF tankAt(xs[k], 100);
            labels.add(start, temperatures.isEmpty() ? nullptr : &temperatureAt, tanks.isEmpty() ? nullptr : &tankAt);
        }
        QStringList texts;
        for (const profilemarks::CurveLabel& label : labels.labels()) {
            texts << label.text;
            // Whole within the right edge.
            QVERIFY(label.at.x() + metrics.horizontalAdvance(label.text) <= 1000);
        }
        QTEST(texts, "labels");
    }

    // A stroked polyline keeps per pixel column the first, the highest, the
    // lowest and the last point; everything left or right of the view is one column.
    void outlineReduction()
    {
        // Columns one unit wide across a view from 0 to 10, as the expected points show.
        OutlineReducer outline(PixelColumns(1.0, 0.0, 10.0));
        for (const QPointF& p : QPolygonF{{0.1, 5}, {0.15, 6}, {0.2, 1}, {0.3, 9}, {0.35, 7}, {0.4, 4}, {1.5, 3},
                                          {12, 2}, {13, 8}, {14, 1}, {15, 5}, {16, 4}, {17, kNaN}})
            outline.add(p);
        // The highest and the lowest keep their order of arrival.
        QCOMPARE(outline.take(), (QPolygonF{{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 4}, {1.5, 3},
                                            {12, 2}, {13, 8}, {14, 1}, {16, 4}}));
    }

    void areaReduction_data()
    {
        QTest::addColumn<bool>("strokedEdge");
        QTest::addColumn<QPolygonF>("points");
        // -1 means that every step is stroked.
        QTest::addColumn<int>("unstrokedStep"); // the point that no stroke reaches from the one before
        QTest::addColumn<QPolygonF>("outline");
        const QPolygonF threeColumns = {{0.1, 5}, {0.5, 1}, {0.9, 9}, {1.1, 4}, {1.5, 8},
                                        {1.9, 2}, {2.1, 6}, {2.5, 3}, {2.9, 7}, {4.5, 5}};
        // Each of columns 0, 1 and 2 keeps its first and last point, and (4.5, 5) stands alone.
        QTest::newRow("first and last per column") << false << threeColumns << -1
                                                   << QPolygonF{{0.1, 5}, {0.9, 9}, {1.1, 4}, {1.9, 2}, {2.1, 6},
                                                                {2.9, 7}, {4.5, 5}};
        // Under a stroke, level 5 is carried through the points from 0.1 to 2.1, and the column 2
        // end (2.9, 7) is kept.
        QTest::newRow("under a stroke: one level through the run")
            << true << threeColumns << -1
            << QPolygonF{{0.1, 5}, {0.9, 5}, {1.1, 5}, {1.9, 5}, {2.1, 5}, {2.9, 7}, {4.5, 5}};
        // The level of column 0, which is 1, does not carry into column 1, so 6 and 8 are kept
        // there.
        QTest::newRow("under a stroke: the level stays within each column")
            << true << QPolygonF{{0.1, 1}, {0.9, 2}, {1.1, 6}, {1.9, 8}} << -1
            << QPolygonF{{0.1, 1}, {0.9, 1}, {1.1, 6}, {1.9, 8}};
        // With the step into point 3 unstroked, the output keeps the first and last point of each
        // column.
        QTest::newRow("under a stroke: an unstroked step keeps both ends")
            << true << QPolygonF{{0.1, 5}, {0.5, 1}, {0.9, 9}, {1.1, 4}, {1.9, 2}, {2.1, 6}, {2.9, 7}} << 3
            << QPolygonF{{0.1, 5}, {0.9, 9}, {1.1, 4}, {1.9, 2}, {2.1, 6}, {2.9, 7}};
        QTest::newRow("single points stay exact") << true << QPolygonF{{0.5, 1}, {2.5, 9}, {3.5, 4}} << -1
                                                  << QPolygonF{{0.5, 1}, {2.5, 9}, {3.5, 4}};
    }

    void areaReduction()
    {
        QFETCH(bool, strokedEdge);
        QFETCH(QPolygonF, points);
        QFETCH(int, unstrokedStep);
        AreaReducer area(PixelColumns(1.0, 0.0, 10.0), strokedEdge);
        for (qsizetype k = 0; k < points.size(); ++k)
            area.add(points[k], k != unstrokedStep);
        QTEST(area.take(), "outline");
    }

    void segmentReduction()
    {
        // Three segments inside column 0 (levels 0, 2, 0), one crossing to
        // column 3 (level 1), one crossing out of the view (level 0) and one
        // wholly right of it.
        SegmentReducer segments(PixelColumns(1.0, 0.0, 10.0), 3);
        const QPolygonF points = {{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 4}, {3.5, 4}, {12, 4}, {13, 6}};
        const QList<quint8> levels = {0, 0, 2, 0, 1, 0, 2};
        for (qsizetype k = 0; k < points.size(); ++k)
            segments.add(points[k], levels[k]);
        const QList<QList<QLineF>> lines = segments.take();
        QCOMPARE(lines.size(), 3);
        // The level-0 pieces inside column 0 come out as the one line between its extreme points
        // (0.2, 1) and (0.3, 9), after the crossing segment from 3.5 to 12. The segment from 12 to
        // 13, wholly right of the view, is gone.
        QCOMPARE(lines[0], (QList<QLineF>{QLineF(QPointF(3.5, 4), QPointF(12, 4)),
                                          QLineF(QPointF(0.2, 1), QPointF(0.3, 9))}));
        QCOMPARE(lines[1], (QList<QLineF>{QLineF(QPointF(0.4, 4), QPointF(3.5, 4))}));
        QCOMPARE(lines[2], (QList<QLineF>{QLineF(QPointF(0.2, 1), QPointF(0.3, 9))}));
    }

    void dotReduction_data()
    {
        QTest::addColumn<QPolygonF>("dots");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("touching dots: one run") << QPolygonF{{0.1, 5}, {0.2, 8}, {0.3, 6}, {0.4, 11}}
                                                << QList<QLineF>{QLineF(0.1, 5, 0.1, 11)};
        QTest::newRow("dots apart: one run each")
            << QPolygonF{{0.1, 5}, {0.2, 15}, {0.3, 7}, {1.5, 3}}
            << QList<QLineF>{QLineF(0.1, 5, 0.1, 7), QLineF(0.1, 15, 0.1, 15), QLineF(1.5, 3, 1.5, 3)};
        // Dropped: x 12 right of the view, y 40 above 20, y -9 below 0 and a NaN x.
        QTest::newRow("out of sight: none") << QPolygonF{{12, 5}, {2, 40}, {3, -9}, {kNaN, 5}} << QList<QLineF>{};
    }

    void dotReduction()
    {
        QFETCH(QPolygonF, dots);
        DotReducer reducer(PixelColumns(1.0, 0.0, 10.0), 0, 20, 4);
        for (const QPointF& p : dots)
            reducer.add(p);
        QTEST(reducer.take(), "lines");
    }

    void markedPixels()
    {
        PixelSet marked;
        // insert is true only for a pixel not yet marked in that layer; 10.2, 5.1 and 9.8, 4.9
        // both round to (10, 5).
        QVERIFY(marked.insert(QPointF(10.2, 5.1)));
        QVERIFY(!marked.insert(QPointF(9.8, 4.9)));   // the same pixel
        // The second argument is the layer, and a layer of its own takes the same pixel again.
        QVERIFY(marked.insert(QPointF(9.8, 4.9), 1)); // another layer
        QVERIFY(marked.insert(QPointF(11.2, 5.1)));
        // Refused: 1e12 lies far beyond any screen.
        QVERIFY(!marked.insert(QPointF(1e12, 5)));    // far off any screen
    }
};

MAREVANE_TEST_MAIN(ProfilePaintingTest)
#include "tst_profilepainting.moc"
