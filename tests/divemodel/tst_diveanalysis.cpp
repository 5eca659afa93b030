/*
 * Tests the dive analysis routines on small hand-built dives. It covers the statistics pass that
 * sets maximum depth, average depth, temperature and tank ranges, end time and ascent figures, and
 * the per-line speeds and their segment average. It also covers the ceiling outline, depth lookup
 * by time, extraction of a time range as a planned profile, and repair of undefined gas indexes.
 * Helpers in the anonymous namespace build samples with temperature and tank readings and flatten
 * results into speed lists or (time, depth) point lists, so a whole outcome compares in one
 * QCOMPARE. Each _data slot defines rows that its partner slot fetches, often after seeding the
 * dive with stale values the routine must overwrite.
 */
#include "diveprofiles.h"
#include "testenvironment.h"

#include "divemodel/diveanalysis.h"

#include <limits>
#include <utility>

using testkit::diveLine;
using testkit::diveLines;
using testkit::diveOfDepths;

namespace {

// Zero temperature and zero tank pressure act as "no reading" in the range tests below, so samples
// built with them check that unread values are skipped.
DiveLine warmSample(double time, double depth, double temperature, quint16 tank)
{
    DiveLine line = diveLine(time, depth);
    line.ambientTemp = temperature;
    line.tankPressure = tank;
    return line;
}

// A dive with two samples at its greatest depth, one cold and one tankless
// sample, a computed ascent whose stages hold tiny steps and larger ones, and
// a stop line after everything.
Dive statisticsFixture()
{
    // Temperatures 0 and -1 and the tank pressures of 0 are the readings the ranges must skip,
    // which leaves 14.5 to 18.5 for temperature and 140 to 200 for the tank.
    Dive dive;
    dive.lines = {warmSample(0, 0, 0, 0),       warmSample(10, 12, 18.5, 200), warmSample(20, 30, 15, 180),
                  warmSample(30, 30, 14.5, 0),   warmSample(40, 20, -1, 150),   warmSample(50, 8, 16, 140)};
    // Marks and values left by an earlier run must not survive.
    dive.lines[1].isMaxDepth = true;
    dive.lines[3].isMaxDepth = true;
    dive.maxDepth = 99;
    dive.maxTime = 9999;
    dive.decoLines = diveLines({{60, 6}, {61, 6.009}, {121, 6.009}, {131, 5.989}, {191, 3}, {251, 3}, {260, 0}});
    // The stop line pushes the end time to 300 s but adds nothing to the average depth, whose
    // divisor stays at 6 samples plus 7 ascent lines, 13.
    dive.stopLines = diveLines({{300, 3}});
    return dive;
}

QList<double> speedsOf(const QList<DiveLine>& lines)
{
    QList<double> speeds;
    for (const DiveLine& line : lines)
        speeds.append(line.speed);
    return speeds;
}

QList<QPointF> profileOf(const QList<DiveLine>& lines)
{
    QList<QPointF> result;
    for (const DiveLine& line : lines)
        result.append(QPointF(line.timeSec, line.depth));
    return result;
}

QList<QPointF> outline(const QList<CeilPoint>& points)
{
    QList<QPointF> result;
    for (const CeilPoint& point : points)
        result.append(QPointF(point.time, point.depth));
    return result;
}

} // namespace

class DiveAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
    void statisticsOfTheFixture()
    {
        Dive dive = statisticsFixture();
        // Every figure is recomputed from the lines, so the fixture's stale marks and its 99 and
        // 9999 must all be replaced.
        DiveAnalysis::calculateMaxTimeDepth(dive);

        QCOMPARE(dive.maxDepth, 30.0);
        QList<bool> marks;
        for (const DiveLine& line : std::as_const(dive.lines))
            marks.append(line.isMaxDepth);
        // Two samples reach 30 m but only the earlier one, index 2, keeps the mark, and the stale
        // marks at indexes 1 and 3 are cleared.
        QCOMPARE(marks, (QList<bool>{false, false, true, false, false, false}));

        // Samples and computed ascent lines both count in the average depth.
        const double depthSum = 0 + 12 + 30 + 30 + 20 + 8 + 6 + 6.009 + 6.009 + 5.989 + 3 + 3 + 0;
        QCOMPARE(dive.avgDepth, depthSum / 13);
        QCOMPARE(dive.minTemperature, 14.5);
        QCOMPARE(dive.maxTemperature, 18.5);
        QCOMPARE(dive.minTankPressure, quint16(140));
        QCOMPARE(dive.maxTankPressure, quint16(200));

        // The stop line is the latest of all.
        QCOMPARE(dive.maxTime, 300.0);
        // 200 s matches the span of the computed ascent lines, 260 − 60.
        QCOMPARE(dive.ascentTime, 200.0);
        // Stages: 60 → 61 (9 mm), 61 → 121 (level) and 191 → 251 (level);
        // 121 → 131 moves 2 cm and is ascent.
        QCOMPARE(dive.totalDecoTime, 121.0);
    }

    void rangesWithoutReadings_data()
    {
        QTest::addColumn<QList<double>>("temperatures");
        QTest::addColumn<QList<int>>("tanks");
        QTest::addColumn<double>("minTemperature");
        QTest::addColumn<double>("maxTemperature");
        QTest::addColumn<int>("minTank");
        QTest::addColumn<int>("maxTank");
        // With no temperature above 0 both ends read 0. With no non-zero tank pressure the minimum
        // stays at 65535 and the maximum at 0, the opposite extremes of quint16.
        QTest::newRow("no temperature above 0") << QList<double>{0, -2, -0.5} << QList<int>{0, 0, 0} << 0.0 << 0.0
                                                << 65535 << 0;
        QTest::newRow("one warm sample") << QList<double>{0, 3.5, -1} << QList<int>{0, 210, 0} << 3.5 << 3.5 << 210
                                         << 210;
        // 65535 counts as a real reading, so it must become the maximum instead of looking like an
        // untouched minimum.
        QTest::newRow("tank at its limit") << QList<double>{0, 0, 0} << QList<int>{65535, 1, 0} << 0.0 << 0.0 << 1
                                           << 65535;
        QTest::newRow("no sample") << QList<double>{} << QList<int>{} << 0.0 << 0.0 << 65535 << 0;
    }
    void rangesWithoutReadings()
    {
        QFETCH(QList<double>, temperatures);
        QFETCH(QList<int>, tanks);
        Dive dive;
        // These stale values must be overwritten in every row, the empty one included.
        dive.minTemperature = 7;
        dive.maxTemperature = 8;
        dive.minTankPressure = 9;
        dive.maxTankPressure = 10;
        for (qsizetype i = 0; i < temperatures.size(); ++i)
            dive.lines.append(warmSample(double(i), 5, temperatures.at(i), quint16(tanks.at(i))));
        DiveAnalysis::calculateMaxTimeDepth(dive);
        QTEST(dive.minTemperature, "minTemperature");
        QTEST(dive.maxTemperature, "maxTemperature");
        QTEST(int(dive.minTankPressure), "minTank");
        QTEST(int(dive.maxTankPressure), "maxTank");
    }

    void noDepthBelowTheSurfaceMarksNothing()
    {
        // Depth -0.5 lies above the surface, so it never beats the starting maximum of 0. It still
        // enters the average, which gives -0.5 / 3.
        Dive dive = diveOfDepths({0, -0.5, 0});
        dive.lines[1].isMaxDepth = true;
        dive.ascentTime = 42;
        dive.totalDecoTime = 7;
        DiveAnalysis::calculateMaxTimeDepth(dive);
        QCOMPARE(dive.maxDepth, 0.0);
        for (const DiveLine& line : std::as_const(dive.lines))
            QVERIFY(!line.isMaxDepth);
        QCOMPARE(dive.avgDepth, -0.5 / 3);
        // Without computed ascent lines the ascent figures stay as the
        // computer gave them.
        QCOMPARE(dive.ascentTime, 42.0);
        QCOMPARE(dive.totalDecoTime, 7.0);
    }

    void endTimeRepair_data()
    {
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<double>("lastTime");
        QTest::addColumn<qint64>("expected");
        const qint64 latest = std::numeric_limits<qint64>::max();
        // With no usable end, the end becomes begin plus the last sample time cut to whole
        // seconds: 1000 + 100.9 gives 1100 and 1000 + 59.5 gives 1059.
        QTest::newRow("no end") << qint64(1000) << qint64(0) << 100.9 << qint64(1100);
        QTest::newRow("end at begin") << qint64(1000) << qint64(1000) << 100.0 << qint64(1100);
        QTest::newRow("end before begin") << qint64(1000) << qint64(10) << 59.5 << qint64(1059);
        QTest::newRow("end after begin kept") << qint64(1000) << qint64(5000) << 100.0 << qint64(5000);
        // A zero begin, or a last sample at 0 s, leaves the end at 0 instead of repairing it.
        QTest::newRow("no begin") << qint64(0) << qint64(0) << 100.0 << qint64(0);
        QTest::newRow("no dive time") << qint64(1000) << qint64(0) << 0.0 << qint64(0);
        // The sum is clamped to the qint64 maximum instead of overflowing, both when the seconds
        // are huge and when the begin already lies 10 below the limit.
        QTest::newRow("absurd dive time") << qint64(1000) << qint64(0) << 1e300 << latest;
        QTest::newRow("dive time to the limit") << latest - 10 << qint64(0) << 50.0 << latest;
    }
    void endTimeRepair()
    {
        QFETCH(qint64, begin);
        QFETCH(qint64, end);
        QFETCH(double, lastTime);
        Dive dive;
        dive.beginTime = begin;
        dive.endTime = end;
        dive.lines = diveLines({{0, 0}, {lastTime, 3}});
        DiveAnalysis::calculateMaxTimeDepth(dive);
        QTEST(dive.endTime, "expected");
    }

    void speeds_data()
    {
        QTest::addColumn<QList<QPointF>>("profile");
        QTest::addColumn<QList<double>>("speeds");
        // Speed is the depth change per minute. 15 m in 30 s gives 30, and 3 − 15 = −12 m in 60 s
        // gives −12. The first line reads 0 in every row.
        QTest::newRow("descent and ascent") << QList<QPointF>{{0, 0}, {30, 15}, {90, 3}} << QList<double>{0, 30, -12};
        // A zero or negative time step gives a speed of 0 instead of a division by it.
        QTest::newRow("two samples at one time") << QList<QPointF>{{0, 0}, {10, 5}, {10, 8}}
                                                 << QList<double>{0, 30, 0};
        QTest::newRow("time going back") << QList<QPointF>{{0, 0}, {10, 5}, {5, 2}} << QList<double>{0, 30, 0};
        QTest::newRow("one sample") << QList<QPointF>{{5, 12}} << QList<double>{0};
        QTest::newRow("none") << QList<QPointF>{} << QList<double>{};
    }
    void speeds()
    {
        QFETCH(QList<QPointF>, profile);
        QFETCH(QList<double>, speeds);
        Dive dive;
        dive.lines = diveLines(profile);
        dive.decoLines = diveLines(profile);
        // Every speed starts at 99, so a line the routine skipped would show up as 99 instead of a
        // chance 0.
        for (QList<DiveLine>* list : {&dive.lines, &dive.decoLines}) {
            for (DiveLine& line : *list)
                line.speed = 99;
        }
        DiveAnalysis::calculateSpeeds(dive, false);
        QCOMPARE(speedsOf(dive.lines), speeds);
        QCOMPARE(speedsOf(dive.decoLines), speeds);
    }

    void speedsOfTheComputedAscentOnly()
    {
        Dive dive = diveOfDepths({0, 10, 20});
        dive.lines[2].speed = 5;
        dive.decoLines = diveLines({{30, 6}, {90, 3}});
        // With true only the computed ascent lines are recomputed. The samples keep 0, 0 and the
        // preset 5, while 6 → 3 m over 60 s gives −3.
        DiveAnalysis::calculateSpeeds(dive, true);
        QCOMPARE(speedsOf(dive.lines), (QList<double>{0, 0, 5}));
        QCOMPARE(speedsOf(dive.decoLines), (QList<double>{0, -3}));
    }

    void averageSpeedOnSegment_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("mean");
        // The mean takes the absolute speeds of the lines after first up to and including last, so
        // the 99 at index 0 is never averaged. Thus 0..4 gives (10 + 20 + 30 + 5) / 4 = 16.25 and
        // 1..3 gives (20 + 30) / 2 = 25.
        QTest::newRow("whole dive") << 0 << 4 << 16.25;
        QTest::newRow("inside") << 1 << 3 << 25.0;
        QTest::newRow("one segment") << 3 << 4 << 5.0;
        // An empty or reversed pair, a negative first, or a last equal to the line count all yield
        // 0.
        QTest::newRow("empty") << 2 << 2 << 0.0;
        QTest::newRow("reversed") << 3 << 2 << 0.0;
        QTest::newRow("before the first") << -1 << 2 << 0.0;
        QTest::newRow("last is the count") << 0 << 5 << 0.0;
    }
    void averageSpeedOnSegment()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        Dive dive = diveOfDepths({0, 0, 0, 0, 0});
        const double speeds[] = {99, -10, 20, -30, 5};
        for (qsizetype i = 0; i < dive.lines.size(); ++i)
            dive.lines[i].speed = speeds[i];
        QTEST(DiveAnalysis::averageSpeedOnSegment(dive, first, last), "mean");
    }

    void ceilingPoints_data()
    {
        // Samples every 10 s with these ceilings; the outline as (time, depth).
        QTest::addColumn<QList<double>>("ceilings");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("no ceiling") << QList<double>{0, 0, 0} << QList<QPointF>{};
        // A run opens with a zero-depth point at the sample before it, or at its own first sample
        // when it starts the dive.
        QTest::newRow("from the first sample") << QList<double>{2, 1, 0} << QList<QPointF>{{0, 0}, {0, 2}, {10, 1}};
        QTest::newRow("from sample 5") << QList<double>{0, 0, 0, 0, 0, 3, 2}
                                       << QList<QPointF>{{40, 0}, {50, 3}, {60, 2}};
        QTest::newRow("to the end") << QList<double>{0, 3, 3} << QList<QPointF>{{0, 0}, {10, 3}, {20, 3}};
        // No closing zero point follows a run unless another run comes after it.
        QTest::newRow("ends before the end") << QList<double>{0, 3, 0, 0} << QList<QPointF>{{0, 0}, {10, 3}};
        // A negative ceiling counts as none, so the run starts at index 2 and opens at 10 s.
        QTest::newRow("negative is none") << QList<double>{0, -1, 2} << QList<QPointF>{{10, 0}, {20, 2}};
        // A second run does not bridge the time without a ceiling.
        QTest::newRow("two runs") << QList<double>{0, 3, 0, 0, 0, 2}
                                  << QList<QPointF>{{0, 0}, {10, 3}, {20, 0}, {40, 0}, {50, 2}};
        // When another run follows, the earlier run is closed at its first sample without a
        // ceiling (20 s). Here that is also the sample before the next run, so one zero point
        // serves both.
        QTest::newRow("one sample between runs")
            << QList<double>{0, 3, 0, 4} << QList<QPointF>{{0, 0}, {10, 3}, {20, 0}, {30, 4}};
    }
    void ceilingPoints()
    {
        QFETCH(QList<double>, ceilings);
        QFETCH(QList<QPointF>, points);
        Dive dive = diveOfDepths(QList<double>(ceilings.size(), 9));
        for (qsizetype i = 0; i < ceilings.size(); ++i)
            dive.lines[i].decoCeiling = ceilings.at(i);
        // This stale point must be discarded, not kept in front of the new outline.
        dive.ceilingPoints = {CeilPoint{1, 2, 3}};
        DiveAnalysis::createCeilPointsFromLines(dive);
        QCOMPARE(outline(dive.ceilingPoints), points);
        for (const CeilPoint& point : std::as_const(dive.ceilingPoints))
            QCOMPARE(point.value, qint16(0));
    }

    void depthAtTime_data()
    {
        QTest::addColumn<QList<QPointF>>("profile");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("depth");
        const QList<QPointF> square{{0, 0}, {10, 20}, {20, 20}, {30, 0}};
        // Depths between samples are linear. At 25.5 s the 20 → 0 m ascent over 20 to 30 s is 5.5
        // s in, so 20 − 5.5 × 2 = 9.
        QTest::newRow("descent") << square << 5.0 << 10.0;
        QTest::newRow("on a sample") << square << 10.0 << 20.0;
        QTest::newRow("ascent") << square << 25.5 << 9.0;
        QTest::newRow("last sample") << square << 30.0 << 0.0;
        QTest::newRow("after the end") << square << 35.0 << 0.0;
        // A time that falls in no segment gives the last sample's depth, hence 9 m here and 0 m
        // after the square's end.
        QTest::newRow("before the first sample")
            << QList<QPointF>{{10, 5}, {20, 15}, {30, 9}} << 0.0 << 9.0;
        // At a repeated time the first matching sample wins, 10 m and not the later 30 m.
        QTest::newRow("two samples at one time") << QList<QPointF>{{0, 0}, {10, 10}, {10, 30}} << 10.0 << 10.0;
        QTest::newRow("one sample") << QList<QPointF>{{0, 7}} << 0.0 << 7.0;
        QTest::newRow("no sample") << QList<QPointF>{} << 3.0 << 0.0;
    }
    void depthAtTime()
    {
        QFETCH(QList<QPointF>, profile);
        QFETCH(double, time);
        Dive dive;
        dive.lines = diveLines(profile);
        QTEST(DiveAnalysis::getDepthAtTime(dive, time), "depth");
    }

    void extractProfile_data()
    {
        QTest::addColumn<QList<QPointF>>("source");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<QPointF>>("extract");
        const QList<QPointF> dive{{0, 0}, {10, 10}, {20, 20}, {30, 20}, {40, 10}, {50, 0}};
        // Descent to 15 m takes 30 s; the samples at 20 and 30 s follow it at
        // 35 and 45 s; the end at 50 s (15 m) surfaces 90 s later.
        QTest::newRow("samples inside the range")
            << dive << 15 << 35 << QList<QPointF>{{0, 0}, {30, 15}, {35, 20}, {45, 20}, {50, 15}, {140, 0}};
        // Descents run at 30 m/min and the final ascent at 10 m/min. Going down 10 m takes 20 s
        // and coming up 20 m takes 120 s, so the dive surfaces at 30 + 120 = 150 s.
        QTest::newRow("range between two samples")
            << QList<QPointF>{{0, 0}, {10, 10}, {20, 20}, {30, 20}} << 10 << 20
            << QList<QPointF>{{0, 0}, {20, 10}, {30, 20}, {150, 0}};
        // The depth at 45 s is 5 m, reached after 10 s. The sample at 50 s lands at 15 s, and the
        // end at 70 s reads the last depth, 0, at 35 s. Surfacing from 0 m then adds a second
        // point at that same time.
        QTest::newRow("range past the end") << dive << 45 << 70
                                            << QList<QPointF>{{0, 0}, {10, 5}, {15, 0}, {35, 0}, {35, 0}};
        // No sample lies after the start: none is copied, so nothing comes
        // before the descent point.
        QTest::newRow("start at the last sample") << QList<QPointF>{{0, 0}, {10, 10}, {20, 5}} << 20 << 40
                                                  << QList<QPointF>{{0, 0}, {10, 5}, {30, 5}, {60, 0}};
        // At 25 s no segment matches, so the start depth is the last sample's 5 m. The end point
        // follows at 40 − 25 + 10 = 25 s, and surfacing 5 m takes 30 s.
        QTest::newRow("start after the last sample") << QList<QPointF>{{0, 0}, {10, 10}, {20, 5}} << 25 << 40
                                                     << QList<QPointF>{{0, 0}, {10, 5}, {25, 5}, {55, 0}};
        // The descent is timed from the first sample, which here is not at 0 s.
        QTest::newRow("first sample after 0 s") << QList<QPointF>{{10, 0}, {20, 2}, {30, 2}, {40, 0}} << 25 << 35
                                                << QList<QPointF>{{10, 0}, {14, 2}, {19, 2}, {24, 1}, {30, 0}};
        // A start that is not before the end, or a dive with no samples, gives an empty profile,
        // and the format check then expects Unknown.
        QTest::newRow("empty range") << dive << 30 << 30 << QList<QPointF>{};
        QTest::newRow("reversed range") << dive << 30 << 10 << QList<QPointF>{};
        QTest::newRow("no sample") << QList<QPointF>{} << 0 << 10 << QList<QPointF>{};
    }
    void extractProfile()
    {
        QFETCH(QList<QPointF>, source);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QList<QPointF>, extract);
        Dive dive;
        dive.lines = diveLines(source);
        const Dive result = DiveAnalysis::extractProfile(dive, start, end);
        QCOMPARE(profileOf(result.lines), extract);
        // Extracted times must never go backwards, but equal times, such as the surfacing point
        // past the end, are allowed.
        for (qsizetype i = 1; i < result.lines.size(); ++i)
            QVERIFY2(result.lines.at(i).timeSec >= result.lines.at(i - 1).timeSec, qPrintable(QString::number(i)));
        QCOMPARE(result.format, extract.isEmpty() ? qint32(DiveFormat::Unknown) : qint32(DiveFormat::Plan));
    }

    void extractTakesTheDiveAndItsSamples()
    {
        Dive dive;
        dive.lines = diveLines({{0, 0}, {10, 10}, {20, 20}, {30, 20}, {40, 10}, {50, 0}});
        for (qsizetype i = 0; i < dive.lines.size(); ++i) {
            dive.lines[i].ambientTemp = 20.0 - double(i);
            dive.lines[i].gasIndex = int(i % 2);
            dive.lines[i].tankPressure = quint16(200 - 10 * i);
            dive.lines[i].speed = 77;
        }
        dive.gases = {DiveGas(), DiveGas()};
        dive.gases[1].mName = QStringLiteral("Nx50");
        dive.density = 1;
        dive.computerName = QStringLiteral("Owner");
        dive.computerSerial = QStringLiteral("S1");
        dive.name = QStringLiteral("Morning");
        dive.place = QStringLiteral("Port");
        dive.beginTime = 1000;
        // The extract resets gasSet to 1 whatever this value is.
        dive.gasSet = 1280;

        // Range 15 to 35 s yields six lines in all: the descent point, copies of the 20 s and 30 s
        // samples, the end point and the surfacing point.
        const Dive result = DiveAnalysis::extractProfile(dive, 15, 35);
        QCOMPARE(result.lines.size(), 6);
        // The copies keep every value of their sample but the time.
        for (int copy : {2, 3}) {
            const DiveLine& line = result.lines.at(copy);
            const DiveLine& original = dive.lines.at(copy);
            QCOMPARE(line.ambientTemp, original.ambientTemp);
            QCOMPARE(line.gasIndex, original.gasIndex);
            QCOMPARE(line.tankPressure, original.tankPressure);
        }
        QCOMPARE(result.lines.first().ambientTemp, 20.0);
        // The added points read what the copied sample next to them reads;
        // the speed is their own.
        for (const auto& [added, copy] : {std::pair{1, 2}, std::pair{4, 3}, std::pair{5, 3}}) {
            const DiveLine& line = result.lines.at(added);
            const DiveLine& original = dive.lines.at(copy);
            QCOMPARE(line.ambientTemp, original.ambientTemp);
            QCOMPARE(line.gasIndex, original.gasIndex);
            QCOMPARE(line.tankPressure, original.tankPressure);
        }
        // Speeds follow the new times. 15 m in 30 s gives 30, 15 → 20 m in 5 s gives 60 and level
        // gives 0. Then 20 → 15 m in 5 s gives −60 and 15 m in 90 s gives −10. The preset 77 is
        // gone.
        QCOMPARE(speedsOf(result.lines), (QList<double>{0, 30, 60, 0, -60, -10}));
        QCOMPARE(result.maxTime, 140.0);
        QCOMPARE(result.maxDepth, 20.0);
        // The first copy at 20 m carries the max-depth mark.
        QVERIFY(result.lines.at(2).isMaxDepth);

        QCOMPARE(result.gases.size(), 2);
        QCOMPARE(result.gases.at(1).mName, QStringLiteral("Nx50"));
        QCOMPARE(result.density, quint8(1));
        QCOMPARE(result.computerName, QStringLiteral("Owner"));
        // Serial, name and place of the source dive are cleared, while gases, density and computer
        // name carry over.
        QVERIFY(result.computerSerial.isEmpty());
        QVERIFY(result.name.isEmpty());
        QVERIFY(result.place.isEmpty());
        // It starts when the range starts.
        QCOMPARE(result.beginTime, qint64(1015));
        QCOMPARE(result.gasSet, quint16(1));
    }

    void undefinedGases_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<int>>("fixed");
        // A negative index takes the gas of the line before it. Leading negatives have no earlier
        // line and become 0.
        QTest::newRow("first gas at the start") << QList<int>{-1, -1, 2, -1, 0, -1} << QList<int>{0, 0, 2, 2, 0, 0};
        QTest::newRow("any negative index") << QList<int>{1, -7} << QList<int>{1, 1};
        QTest::newRow("all defined") << QList<int>{3, 1} << QList<int>{3, 1};
    }
    void undefinedGases()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(QList<int>, fixed);
        Dive dive = diveOfDepths(QList<double>(indexes.size(), 5));
        for (qsizetype i = 0; i < indexes.size(); ++i)
            dive.lines[i].gasIndex = indexes.at(i);
        DiveAnalysis::fixNonDefinedGas(dive);
        QList<int> result;
        for (const DiveLine& line : std::as_const(dive.lines))
            result.append(line.gasIndex);
        QCOMPARE(result, fixed);
    }
};

// The test class is declared in this .cpp file, so its meta-object code comes from the moc file
// included after this line.
MAREVANE_TEST_MAIN(DiveAnalysisTest)
#include "tst_diveanalysis.moc"
