/*
 * Qt data-driven tests of DiveProfileItem: how it places its graph inside fixed margins, fits
 * time, depth, temperature and tank scales to a dive, zooms and pans, maps between dive values and
 * scene coordinates, and builds its rich-text title. Most tests resize an item to kItemRect before
 * handing it a dive built by diveOf, then read back scales, times or coordinates. Degenerate input
 * (zero or invalid zoom factors, non-finite pans, flat or single-sample dives, items smaller than
 * their margins) is expected to leave finite positive scales, with 1 where nothing can be fitted.
 * Title tests compare exact HTML strings assembled by titlePiece and titleOf, and check the fitted
 * layout's geometry against the item width.
 */
#include "testenvironment.h"

#include "graphics/diveprofileitem.h"
#include "graphics/profilenumbers.h"
#include "profilefixtures.h"

#include <QGraphicsScene>

#include <cmath>
#include <limits>

using testkit::diveLine;

// Registering Dive and Axis as metatypes lets them serve as QTest columns and be read back through
// QFETCH.
Q_DECLARE_METATYPE(Dive)
Q_DECLARE_METATYPE(DiveProfileItem::Axis)

using profilefixtures::diveOf;
using profilenumbers::isFinitePositive;

namespace {

// NaN and infinity are fed to zoom and pan to check that non-finite input leaves the view
// unchanged.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An item whose graph area is 600 x 240 (the margins take 90 x 80).
const QRectF kItemRect(0, 0, 690, 320);

// The dive is taken by value, so the caller's copy is untouched; only the first and last lines
// change, which sets the range the fit sees, e.g. 25 to 15 degrees and 200 to 100 bar.
Dive withTemperaturesAndTanks(Dive dive, double warm, double cold, int fullTank, int lowTank)
{
    dive.lines.first().ambientTemp = warm;
    dive.lines.last().ambientTemp = cold;
    dive.lines.first().tankPressure = quint16(fullTank);
    dive.lines.last().tankPressure = quint16(lowTank);
    return dive;
}

// The span styles must match the item's output character for character, because the tests compare
// whole strings.
QString titlePiece(const QString& label, const QString& value)
{
    return QStringLiteral("<span style=\" font-size:12pt; color:#5a5a5a;\">") + label
        + QStringLiteral("</span><span style=\" font-size:12pt; font-weight:700;\">") + value
        + QStringLiteral("</span>");
}

// Pieces are joined with no separator, since each label already carries its own " - " and spacing.
QString titleOf(const QStringList& pieces)
{
    return QStringLiteral("<html><head/><body><p>") + pieces.join(QString()) + QStringLiteral("</p></body></html>");
}

} // namespace

class ProfileItemTest : public QObject
{
    Q_OBJECT

private:
    // Even after a refused or clamped zoom, all four scales must stay finite and positive, or
    // later coordinate mapping would yield NaN or infinite positions.
    static void verifyScalesUsable(const DiveProfileItem& item)
    {
        QVERIFY(isFinitePositive(item.pixelsPerSecond()));
        QVERIFY(isFinitePositive(item.pixelsPerMeter()));
        QVERIFY(isFinitePositive(item.pixelsPerDegree()));
        QVERIFY(isFinitePositive(item.pixelsPerBar()));
    }

private slots:
    // Before any resize the item reports a 200 x 100 rect; the expected graph rect shows margins
    // of 50 left, 30 top, 40 right and 50 bottom, so 690 x 320 leaves 600 x 240.
    void graphArea()
    {
        DiveProfileItem item;
        QCOMPARE(item.boundingRect(), QRectF(0, 0, 200, 100));
        item.resize(QRectF(10, 20, 690, 320));
        QCOMPARE(item.boundingRect(), QRectF(10, 20, 690, 320));
        QCOMPARE(item.graphRect(), QRectF(60, 50, 600, 240));
        QCOMPARE(item.graphBottom(), 290.0);
    }

    void fit_data()
    {
        QTest::addColumn<Dive>("dive");
        QTest::addColumn<QRectF>("rect"); // null: never resized
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<double>("pixelsPerMeter");
        QTest::addColumn<double>("pixelsPerDegree");
        QTest::addColumn<double>("pixelsPerBar");
        QTest::addColumn<double>("shownDepth");

        const QList<QPointF> samples = {{0, 0}, {600, 29.2}, {1200, 0}};
        // 240 / 3.2 gives 75 px; a narrow range is fitted as if it spanned 5 units (75 / 5 = 15 px
        // per degree or bar), a wider one by its real span, e.g. 10 degrees gives 7.5 px and 100
        // bar gives 0.75 px.
        const double curveShare = 240 / 3.2;
        // With two deco lines the whole 600 px covers 1300 s; a third line keeps 55 px free, so
        // 545 px cover the same 1300 s.
        QTest::newRow("two deco lines: the whole width")
            << diveOf(samples, {{1250, 3}, {1300, 0}}) << kItemRect << 600.0 / 1300 << 200.0 / 30
            << curveShare / 5 << curveShare / 5 << 30.0;
        QTest::newRow("three deco lines: 55 px kept free")
            << diveOf(samples, {{1250, 3}, {1280, 3}, {1300, 0}}) << kItemRect << 545.0 / 1300 << 200.0 / 30
            << curveShare / 5 << curveShare / 5 << 30.0;
        // The depth row is the same in every case: 29.2 m is shown as 30 m and fitted into 200 of
        // the 240 px, 200 / 30 px per metre, while 1200 s over 600 px gives 0.5 px per second.
        QTest::newRow("narrow temperature and tank ranges")
            << withTemperaturesAndTanks(diveOf(samples), 20, 18, 200, 197) << kItemRect << 0.5 << 200.0 / 30
            << curveShare / 5 << curveShare / 5 << 30.0;
        QTest::newRow("wide temperature and tank ranges")
            << withTemperaturesAndTanks(diveOf(samples), 25, 15, 200, 100) << kItemRect << 0.5 << 200.0 / 30
            << curveShare / 10 << curveShare / 100 << 30.0;
        // No depth and a single sample at time 0 leave nothing to fit on those axes, so those
        // scales fall back to 1; the single 10 m sample still gives 200 / 10 = 20 px per metre.
        QTest::newRow("all depths 0") << diveOf({{0, 0}, {600, 0}}) << kItemRect << 1.0 << 1.0 << curveShare / 5
                                      << curveShare / 5 << 0.0;
        QTest::newRow("one sample at time 0") << diveOf({{0, 10}}) << kItemRect << 1.0 << 20.0 << curveShare / 5
                                              << curveShare / 5 << 10.0;
        // A rect no larger than the margins, a zero rect or no resize at all leave every scale at
        // 1, while the shown depth still follows the dive.
        QTest::newRow("smaller than its margins")
            << diveOf(samples) << QRectF(0, 0, 60, 60) << 1.0 << 1.0 << 1.0 << 1.0 << 30.0;
        QTest::newRow("zero size") << diveOf(samples) << QRectF(0, 0, 0, 0) << 1.0 << 1.0 << 1.0 << 1.0 << 30.0;
        QTest::newRow("never resized") << diveOf(samples) << QRectF() << 1.0 << 1.0 << 1.0 << 1.0 << 30.0;
    }

    // A null rect in the data means resize is skipped, so the item keeps its default size when the
    // dive arrives.
    void fit()
    {
        QFETCH(Dive, dive);
        QFETCH(QRectF, rect);
        DiveProfileItem item;
        if (!rect.isNull())
            item.resize(rect);
        item.setDiveProfile(&dive);
        QTEST(item.pixelsPerSecond(), "pixelsPerSecond");
        QTEST(item.pixelsPerMeter(), "pixelsPerMeter");
        QTEST(item.pixelsPerDegree(), "pixelsPerDegree");
        QTEST(item.pixelsPerBar(), "pixelsPerBar");
        QTEST(item.shownMaxDepth(), "shownDepth");
        QCOMPARE(item.startTime(), 0.0);
        QCOMPARE(item.endTime(), dive.maxTime);
    }

    void zoom_data()
    {
        QTest::addColumn<Dive>("dive");
        QTest::addColumn<DiveProfileItem::Axis>("axis");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("cursorTime");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("shownDepth");
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<double>("pixelsPerMeter");

        using A = DiveProfileItem::Axis;
        const Dive dive = diveOf({{0, 0}, {600, 42.3}, {1200, 0}});
        // 42.3 m is shown as 43 m, so an unzoomed depth axis puts 200 px over 43 m.
        const double fitted = 200.0 / 43;
        // Depth zoom never shows less than the dive's own depth and stops at 120 m, e.g. 40 m
        // times 4 would be 160 m but is held at 120 m, while a 150 m dive keeps all 150 m
        // whichever way it is zoomed.
        QTest::newRow("depth x0.5 keeps the dive's depth") << dive << A::Depth << 0.5 << 0.0 << 0.0 << 1200.0 << 43.0
                                                           << 0.5 << fitted;
        QTest::newRow("depth x2 shows more") << dive << A::Depth << 2.0 << 0.0 << 0.0 << 1200.0 << 86.0 << 0.5
                                             << 200.0 / 86;
        QTest::newRow("depth x4 stops at 120 m") << diveOf({{0, 0}, {600, 40}, {1200, 0}}) << A::Depth << 4.0 << 0.0
                                                 << 0.0 << 1200.0 << 120.0 << 0.5 << 200.0 / 120;
        const Dive deep = diveOf({{0, 0}, {600, 150}, {1200, 0}});
        QTest::newRow("a 150 m dive is never cut, zooming out") << deep << A::Depth << 1.5 << 0.0 << 0.0 << 1200.0
                                                                << 150.0 << 0.5 << 200.0 / 150;
        QTest::newRow("a 150 m dive is never cut, zooming in") << deep << A::Depth << 0.5 << 0.0 << 0.0 << 1200.0
                                                               << 150.0 << 0.5 << 200.0 / 150;
        // Time zoom keeps the cursor at the same fraction of the window: around second 100 of 1200
        // the new 600 s window starts at 100 - 600 * 100 / 1200 = 50; zooming out by 4 stops at
        // 2400 s, twice the dive.
        QTest::newRow("time x2 around second 600") << dive << A::Time << 2.0 << 600.0 << 300.0 << 900.0 << 43.0
                                                   << 1.0 << fitted;
        QTest::newRow("time x2 around second 100") << dive << A::Time << 2.0 << 100.0 << 50.0 << 650.0 << 43.0
                                                   << 1.0 << fitted;
        QTest::newRow("time out past twice the dive") << dive << A::Time << 0.25 << 600.0 << 0.0 << 2400.0 << 43.0
                                                      << 0.25 << fitted;
        // Zero, negative and non-finite factors must leave start, end, depth and both scales
        // exactly as fitted, on both axes.
        const QList<std::pair<const char*, double>> refused = {
            {"wheel -600 (factor 0)", 0.0}, {"wheel -1200 (factor -1)", -1.0}, {"NaN", kNaN}, {"infinity", kInfinity}};
        for (const auto& [name, factor] : refused) {
            for (A axis : {A::Time, A::Depth}) {
                QTest::addRow("%s refused on the %s axis", name, axis == A::Time ? "time" : "depth")
                    << dive << axis << factor << 600.0 << 0.0 << 1200.0 << 43.0 << 0.5 << fitted;
            }
        }
        // A flat dive keeps its shown depth at 0 and its fallback scales at 1 under depth zoom; a
        // single sample has no duration, so time zoom keeps the window at 0 to 0.
        const Dive flat = diveOf({{0, 0}, {600, 0}});
        QTest::newRow("all depths 0, depth zoom") << flat << A::Depth << 2.0 << 0.0 << 0.0 << 600.0 << 0.0 << 1.0
                                                  << 1.0;
        const Dive single = diveOf({{0, 10}});
        QTest::newRow("one sample, time zoom in") << single << A::Time << 2.0 << 0.0 << 0.0 << 0.0 << 10.0 << 1.0
                                                  << 20.0;
        QTest::newRow("one sample, time zoom out") << single << A::Time << 0.5 << 0.0 << 0.0 << 0.0 << 10.0 << 1.0
                                                   << 20.0;
    }

    void zoom()
    {
        QFETCH(Dive, dive);
        QFETCH(DiveProfileItem::Axis, axis);
        QFETCH(double, factor);
        QFETCH(double, cursorTime);
        DiveProfileItem item;
        item.resize(kItemRect);
        item.setDiveProfile(&dive);
        // The half second offset puts x inside the cursor's second, so the time read back from x
        // truncates to cursorTime itself rather than the second before it.
        const double x = item.timeDepthToGraphCoordinates(cursorTime + 0.5, 0).x();
        item.zoom(axis, factor, x);
        QTEST(item.startTime(), "start");
        QTEST(item.endTime(), "end");
        QTEST(item.shownMaxDepth(), "shownDepth");
        QTEST(item.pixelsPerSecond(), "pixelsPerSecond");
        QTEST(item.pixelsPerMeter(), "pixelsPerMeter");
        verifyScalesUsable(item);
    }

    // Without a dive, zoom on either axis leaves the end time at 0 and both scales at their
    // fallback of 1.
    void zoomWithoutDiveDoesNothing()
    {
        DiveProfileItem item;
        item.resize(kItemRect);
        item.zoom(DiveProfileItem::Axis::Time, 2.0, 300);
        item.zoom(DiveProfileItem::Axis::Depth, 2.0, 300);
        QCOMPARE(item.endTime(), 0.0);
        QCOMPARE(item.pixelsPerSecond(), 1.0);
        QCOMPARE(item.pixelsPerMeter(), 1.0);
    }

    // At 0.5 px per second a 100 px pan moves the start by 200 s; panning left from 0 is clamped
    // at 0, and non-finite distances are ignored.
    void pan_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("start");
        QTest::newRow("left from 0 does nothing") << -10.0 << 0.0;
        QTest::newRow("right by 100 px") << 100.0 << 200.0;
        QTest::newRow("NaN does nothing") << kNaN << 0.0;
        QTest::newRow("infinity does nothing") << kInfinity << 0.0;
    }

    void pan()
    {
        QFETCH(double, dx);
        QFETCH(double, start);
        Dive dive = diveOf({{0, 0}, {600, 42.3}, {1200, 0}});
        DiveProfileItem item;
        item.resize(kItemRect);
        item.setDiveProfile(&dive);
        item.pan(dx);
        QCOMPARE(item.startTime(), start);
        // Panning moves the window without resizing it, so the end always stays 1200 s after the
        // start.
        QCOMPARE(item.endTime(), start + 1200);
    }

    // With a 30 m dive over the 600 x 240 graph at (50, 30), time 600 s lands at x = 50 + 600 *
    // 0.5 = 350 and depth 30 m at y = 30 + 30 * 200 / 30 = 230.
    void coordinateMapping()
    {
        Dive dive = withTemperaturesAndTanks(diveOf({{0, 0}, {600, 30}, {1200, 0}}), 25, 15, 200, 100);
        DiveProfileItem item;
        item.resize(kItemRect);
        item.setDiveProfile(&dive);
        QCOMPARE(item.timeDepthToGraphCoordinates(600, 30), QPointF(350, 230));
        // 12.9 s maps to x = 56.45, and the conversion back truncates to 12 instead of rounding; a
        // huge x saturates at the largest int rather than overflowing.
        QCOMPARE(item.xpositionToTime(50 + 12.9 * 0.5), 12); // truncated
        QCOMPARE(item.xpositionToTime(1e300), std::numeric_limits<int>::max());
        QCOMPARE(item.ypositionToDepth(230), 30.0);

        DiveLine line = diveLine(600, 30);
        line.ambientTemp = 20;
        line.tankPressure = 150;
        QPointF temperature;
        QPointF tank;
        // The returned point is the depth position, while the temperature and tank positions come
        // back through the two out-pointers at the same x.
        QCOMPARE(item.diveLineToGraphCoordinates(line, &temperature, &tank), QPointF(350, 230));
        // Temperature sits 160 px below the graph top, moved by 5 degrees times 7.5 px; tank
        // pressure sits 80 px below it, moved by 50 bar times 0.75 px.
        QCOMPARE(temperature, QPointF(350, 30 + 160 + 5 * 7.5));
        QCOMPARE(tank, QPointF(350, 30 + 80 + 50 * 0.75));
    }

    // The graph spans y 30 to 270, and the sensitive area reaches about one top margin, 30 px,
    // further down, so 299 is inside and 301 is not, while the left margin and the area above stay
    // outside.
    void sensitiveRectangle_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("in the graph") << QPointF(300, 100) << true;
        QTest::newRow("one top margin below the graph") << QPointF(300, 299) << true;
        QTest::newRow("further below") << QPointF(300, 301) << false;
        QTest::newRow("in the left margin") << QPointF(49, 100) << false;
        QTest::newRow("above the graph") << QPointF(300, 29) << false;
    }

    void sensitiveRectangle()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        DiveProfileItem item;
        item.resize(kItemRect);
        QCOMPARE(item.pointInRect(point), inside);
    }

    // Turning on the points flag alone keeps dive points hidden; only setShowDivePoints makes them
    // visible, one per sample of the three-sample dive.
    void showItemsLeavesPointsHidden()
    {
        profilefixtures::ShownProfile profile(diveOf({{0, 0}, {600, 20}, {1200, 0}}), ShowItemsState(), true);
        DiveProfileItem* item = profile.item;
        const auto visiblePoints = [item] {
            int count = 0;
            for (QGraphicsItem* child : item->childItems())
                count += child->type() == DivePoint::Type && child->isVisible();
            return count;
        };
        QCOMPARE(visiblePoints(), 0);
        ShowItemsState state;
        state.points = true;
        item->showItems(state);
        QVERIFY(item->shownItems().points);
        QCOMPARE(visiblePoints(), 0);
        item->setShowDivePoints(true);
        QCOMPARE(visiblePoints(), 3);
        item->setItemFlag(&ShowItemsState::temperature, false);
        QVERIFY(!item->shownItems().temperature);
    }

    // A recorded point move survives fitAll but is cleared by update, and setDiveProfile clears it
    // too, since showing the dive rebuilds the points the record refers to.
    void undoListAcrossRefits()
    {
        profilefixtures::ShownProfile profile(diveOf({{0, 0}, {600, 20}, {1200, 0}}), ShowItemsState(), true);
        DiveProfileItem* item = profile.item;
        const auto recordMove = [&profile] { DivePoint::sPointHasMoved(profile.point(1), QPointF(1, 2)); };
        recordMove();
        item->fitAll();
        QCOMPARE(item->undoList().size(), 1);
        item->update();
        QVERIFY(item->undoList().isEmpty());
        // Showing the dive again rebuilds the points: no record may outlive its point.
        recordMove();
        item->setDiveProfile(&profile.dive);
        QVERIFY(item->undoList().isEmpty());
    }

    // Planning title 1 adds DTR and DTPal to the log view's figures, while 2 reads like 0; the
    // name is HTML-escaped and its %2 stays literal instead of being taken as a placeholder.
    void title_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("planningTitle");
        QTest::addColumn<QString>("title");
        const QString log = titleOf({titlePiece("Plongee : ", "Dive 1"), titlePiece(" - Profondeur : ", "18.0m"),
                                     titlePiece(" - DTP : ", "05:00")});
        QTest::newRow("log view") << "Dive 1" << 0 << log;
        QTest::newRow("planning title 2 reads as the log view") << "Dive 1" << 2 << log;
        QTest::newRow("planning view")
            << "Dive 1" << 1
            << titleOf({titlePiece("Plongee : ", "Dive 1"), titlePiece(" - Profondeur : ", "18.0m"),
                        titlePiece(" - DTP : ", "05:00"), titlePiece(" - DTR : ", "03:24"),
                        titlePiece(" - DTPal : ", "02:00")});
        QTest::newRow("the name as typed")
            << "Wreck <A&B> %2" << 0
            << titleOf({titlePiece("Plongee : ", "Wreck &lt;A&amp;B&gt; %2"), titlePiece(" - Profondeur : ", "18.0m"),
                        titlePiece(" - DTP : ", "05:00")});
    }

    void title()
    {
        QFETCH(QString, name);
        QFETCH(int, planningTitle);
        // 18.04 m; the ascent from 95.6 s to 300.5 s stops 120 s at 6 m.
        Dive dive = diveOf({{0, 0}, {60, 18.04}, {95.6, 18}}, {{96.5, 18}, {160, 6}, {280, 6}, {300.5, 0}});
        dive.name = name;
        DiveProfileItem item;
        // Wide enough for the whole title on its line.
        item.resize(QRectF(0, 0, 1000, 400));
        item.mPlanningTitle = planningTitle;
        item.setDiveProfile(&dive);
        QTEST(item.title(), "title");
    }

    // 95.6 s shows as 01:35, confirming seconds are truncated rather than rounded up to 01:36.
    void titleTruncatesTheDiveTime()
    {
        Dive dive = diveOf({{0, 0}, {60, 18.04}, {95.6, 0}});
        dive.name = QStringLiteral("Dive 1");
        DiveProfileItem item;
        item.resize(QRectF(0, 0, 1000, 400));
        item.setDiveProfile(&dive);
        QVERIFY(item.title().contains(titlePiece(" - DTP : ", "01:35")));
    }

    // However narrow the item, every figure of the title shows whole within
    // it: the name gives way first, then the text's size down to 8 pt, then
    // the grey labels.
    void titleFitsItsWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wholeName");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("wide") << 1200.0 << true << true;
        QTest::newRow("the default planning view") << 628.0 << false << true;
        QTest::newRow("a planning view at 1024 x 700") << 443.0 << false << true;
        QTest::newRow("a planning view at the window's minimum") << 314.0 << false << false;
        QTest::newRow("narrower than any window") << 120.0 << false << false;
    }

    // The name is the only value allowed to change; each figure value must come out as given, in
    // order, and every value piece must have a positive width, start no earlier than the previous
    // one ended and end within the line, with 0.01 px allowed for rounding.
    void titleFitsItsWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, wholeName);
        QFETCH(bool, labelled);
        const QString name = QStringLiteral("007 - 12/05/2024 10:20 - Epave du Donator");
        const QList<profiletitle::Figure> figures = {{" - Profondeur : ", QStringLiteral("60.0m")},
                                                     {" - DTP : ", QStringLiteral("07:09:42")},
                                                     {" - DTR : ", QStringLiteral("06:09:43")},
                                                     {" - DTPal : ", QStringLiteral("06:02:08")}};
        const profiletitle::Layout title = profiletitle::fitted(name, figures, width);

        QCOMPARE(title.values.size(), figures.size() + 1);
        QCOMPARE(title.values.first().text == name, wholeName);
        for (qsizetype k = 0; k < figures.size(); ++k)
            QCOMPARE(title.values[k + 1].text, figures[k].value);
        // When labels are dropped the label list may be empty, so emptiness is checked before the
        // first label is read.
        QCOMPARE(!title.labels.isEmpty() && title.labels.first().text == QLatin1String("Plongee : "), labelled);
        QVERIFY2(title.line.left() >= 0 && title.line.right() <= width,
                 qPrintable(QStringLiteral("%1..%2").arg(title.line.left()).arg(title.line.right())));
        double right = title.line.left();
        for (const profiletitle::Piece& value : title.values) {
            QVERIFY(value.rect.left() >= right - 0.01);
            QVERIFY(value.rect.width() > 0);
            right = value.rect.right();
        }
        QVERIFY(right <= title.line.right() + 0.01);
        QCOMPARE(title.line.top(), profiletitle::kTop);
    }

    // Clearing the dive and rebuilding the title leaves the last title in place rather than
    // blanking it.
    void titleStaysWithoutDive()
    {
        Dive dive = diveOf({{0, 0}, {60, 10}});
        dive.name = QStringLiteral("Kept");
        DiveProfileItem item;
        item.setDiveProfile(&dive);
        const QString title = item.title();
        item.setDiveProfile(nullptr);
        item.updateTitle();
        QCOMPARE(item.title(), title);
    }
};

MAREVANE_TEST_MAIN(ProfileItemTest)
#include "tst_profileitem.moc"
