#include "testenvironment.h"

#include "../graphics/viewevents.h"
#include "divelistopen.h"
#include "paintedtexts.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "diveprofiles.h"
#include "promptrecorder.h"
#include "windowlanguage.h"

#include "graphics/graphview.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace planningtabkit;

namespace {

constexpr double kDepth = 15.0; // m, without stops
// The deepest sample: the end of a five-minute descent.
constexpr int kDeepest = 30;
constexpr int kLast = 270;

// A dive logged every 10 s for 45 minutes, down to 15 m in five minutes, a
// metre shallower until the ascent, then up in five minutes; without a
// temperature or a tank pressure yet.
QList<DiveLine> loggedDive()
{
    QList<DiveLine> lines;
    for (int i = 0; i <= kLast; ++i) {
        DiveLine line;
        line.timeSec = 10.0 * i;
        line.depth = i <= kDeepest ? kDepth * i / kDeepest : std::min(kDepth - 1, (kLast - i) * kDepth / kDeepest);
        lines.append(line);
    }
    return lines;
}

// How the graph is navigated before it is looked at.
enum class Zoom { None, Time, Depth };

// The labels painted over the graph of the view, in viewport coordinates:
// the texts whose middle lies inside it (the scales lie outside, the title
// above).
QList<testkit::PaintedText> graphLabels(GraphView& view)
{
    const QRectF graph = view.mapFromScene(view.mProfile->graphRect()).boundingRect();
    QList<testkit::PaintedText> labels;
    for (const testkit::PaintedText& text : testkit::paintedTexts(*view.viewport())) {
        if (graph.contains(text.rect.center()))
            labels.append(text);
    }
    return labels;
}

// Two labels that land on one another; empty when none do.
QString overlap(const QList<testkit::PaintedText>& labels)
{
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QRectF common = labels[i].rect.intersected(labels[j].rect);
            if (common.width() > 0.5 && common.height() > 0.5)
                return QStringLiteral("\"%1\" at (%2, %3) lands on \"%4\" at (%5, %6)")
                    .arg(labels[j].text)
                    .arg(labels[j].rect.left())
                    .arg(labels[j].rect.top())
                    .arg(labels[i].text)
                    .arg(labels[i].rect.left())
                    .arg(labels[i].rect.top());
        }
    }
    return QString();
}

// The labels show `text`, and none lands on another.
void verifyStandApart(const QList<testkit::PaintedText>& labels, const QString& text)
{
    QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                         [&text](const testkit::PaintedText& label) { return label.text == text; }),
             qPrintable(text + QLatin1String(" is not shown")));
    const QString problem = overlap(labels);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

} // namespace

Q_DECLARE_METATYPE(Zoom)

// The labels over each profile of the real window, as a person reads them:
// none lands on another, at the graph's right edge, after a zoom and at the
// maximum depth, in both languages and at every window size.
class ProfileLabelsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshDataFolder();
        mPrompts.clear();
        mDives = 0;
    }

    void cleanup() { loadLanguage(QStringLiteral("en")); }

    void neighboursAtTheRightEdge_data() { rows(true); }

    // Two tank pressures change 55 px apart, a bar apart, the later one so
    // near the graph's right edge that its label reads left of its point.
    void neighboursAtTheRightEdge()
    {
        QFETCH(bool, planning);
        QFETCH(Zoom, zoom);
        loadRowLanguage();
        MainWindow window;
        QVERIFY(showRowWindow(window));
        QList<DiveLine> lines = loggedDive();
        for (DiveLine& line : lines)
            line.tankPressure = 200;
        GraphView& view = showDive(window, planning, lines, zoom);

        // Where the samples lie on this graph.
        const DiveProfileItem& item = *view.mProfile;
        const double right = item.graphRect().right();
        const auto x = [&](int i) { return item.timeDepthToGraphCoordinates(lines[i].timeSec, 0).x(); };
        int later = kLast - 1;
        while (later > 0 && x(later) > right - 15)
            --later;
        int earlier = later;
        while (earlier > 0 && x(earlier) > x(later) - 55)
            --earlier;
        QVERIFY2(earlier > 1 && x(earlier) > x(0) + 60 && x(earlier) > item.graphRect().left(),
                 "the graph is too narrow");
        for (int i = earlier; i <= kLast; ++i)
            lines[i].tankPressure = i < later ? 150 : 149;
        showDive(window, planning, lines, zoom);

        verifyStandApart(graphLabels(view), QStringLiteral("150b"));
    }

    void curveLabelAtTheMaximumDepth_data() { rows(false); }

    // The curve's label at the deepest sample reads on the maximum depth's
    // baseline: the temperature's in the dive log; the tank's on the
    // planning graph, which draws no temperature, with the depth axis zoomed
    // out so that the deepest point rises among the tank pressures.
    void curveLabelAtTheMaximumDepth()
    {
        QFETCH(bool, planning);
        QFETCH(Zoom, zoom);
        loadRowLanguage();
        MainWindow window;
        QVERIFY(showRowWindow(window));
        // The curve goes from `high` to `low`, the deepest sample and the
        // ones after it at `middle`.
        const double high = planning ? 200 : 24;
        const double low = planning ? 100 : 19;
        QList<DiveLine> lines = loggedDive();
        const auto setCurve = [&lines, planning](int i, double value) {
            if (planning)
                lines[i].tankPressure = quint16(std::lround(value));
            else
                lines[i].ambientTemp = value;
        };
        const auto fill = [&](double middle) {
            for (int i = 0; i <= kLast; ++i)
                setCurve(i, i < kDeepest ? high : i < kLast ? middle : low);
        };
        fill((high + low) / 2);
        GraphView& view = showDive(window, planning, lines, zoom);

        // The value whose label reads on the maximum depth's baseline, 5 px
        // above the curve where the depth's reads 10 px above the deepest point.
        const DiveProfileItem& item = *view.mProfile;
        const double deepestY = item.timeDepthToGraphCoordinates(lines[kDeepest].timeSec, kDepth).y();
        const auto curveY = [&](double value) {
            DiveLine line = lines[kDeepest];
            line.ambientTemp = value;
            line.tankPressure = quint16(value);
            QPointF temperature;
            QPointF tank;
            item.diveLineToGraphCoordinates(line, &temperature, &tank);
            return planning ? tank.y() : temperature.y();
        };
        const double middle = high + (low - high) * (deepestY - 5 - curveY(high)) / (curveY(low) - curveY(high));
        QVERIFY2(middle > low && std::round(middle) < high,
                 qPrintable(QStringLiteral("the deepest point lies off the curve's range: %1").arg(middle)));
        fill(middle);
        showDive(window, planning, lines, zoom);

        verifyStandApart(graphLabels(view), QStringLiteral("15m"));
    }

    void stopLabels_data() { testkit::addLanguageAndSizeRows(); }

    // The stops of an hour at 60 m, three metres apart, on the planning graph.
    void stopLabels()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
        MainWindow window;
        const QList<DiveLine> plan = testkit::diveLines({{0, 0}, {180, 60}, {3600, 60}});
        if (size.isValid())
            window.resize(size);
        QVERIFY(showWindow(window, true, !size.isValid()));
        GraphView& view = showDive(window, true, plan, Zoom::None);

        verifyStandApart(graphLabels(view), QStringLiteral("27m 01:30"));
    }

    void depthScaleLabelsStandApart_data()
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size"); // empty: the window's minimum
        for (const char* language : {"en", "fr"}) {
            const QString code = QString::fromLatin1(language);
            QTest::addRow("planning, %s, minimum", language) << true << code << QSize();
            QTest::addRow("planning, %s, 1024x700", language) << true << code << QSize(1024, 700);
            QTest::addRow("dive log, %s, default size", language) << false << code << QSize(1274, 763);
        }
    }

    // However short the graph, the depths of its scale stand apart.
    void depthScaleLabelsStandApart()
    {
        QFETCH(bool, planning);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
        MainWindow window;
        window.resize(size.isValid() ? size : QSize(1, 1));
        QVERIFY(showWindow(window, planning, false));
        GraphView& view = showDive(window, planning, testkit::diveLines({{0, 0}, {180, 60}, {3600, 60}}), Zoom::None);

        const double graphLeft = view.mapFromScene(view.mProfile->graphRect().topLeft()).x();
        QList<testkit::PaintedText> scale;
        for (const testkit::PaintedText& text : testkit::paintedTexts(*view.viewport())) {
            if (text.rect.right() <= graphLeft)
                scale.append(text);
        }
        QVERIFY(scale.size() >= 2);
        const QString problem = overlap(scale);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private:
    // Both views, both languages, the default size and maximised; the right
    // edge as the dive is fitted and after a time zoom, the maximum depth as
    // fitted on the dive log and after a depth zoom on the planning graph.
    static void rows(bool rightEdge)
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<Zoom>("zoom");
        for (const bool planning : {false, true}) {
            for (const char* language : {"en", "fr"}) {
                for (const bool maximised : {false, true}) {
                    const char* view = planning ? "planning" : "dive log";
                    const char* size = maximised ? "maximised" : "default size";
                    if (rightEdge) {
                        QTest::addRow("%s, %s, %s", view, language, size)
                            << planning << QString::fromLatin1(language) << maximised << Zoom::None;
                        QTest::addRow("%s, %s, %s, zoomed", view, language, size)
                            << planning << QString::fromLatin1(language) << maximised << Zoom::Time;
                    } else {
                        QTest::addRow("%s, %s, %s", view, language, size)
                            << planning << QString::fromLatin1(language) << maximised
                            << (planning ? Zoom::Depth : Zoom::None);
                    }
                }
            }
        }
    }

    static void loadRowLanguage()
    {
        QFETCH(QString, language);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
    }

    // The window of the row, at its size, on its view's tab.
    static bool showRowWindow(MainWindow& window)
    {
        QFETCH(bool, planning);
        QFETCH(bool, maximised);
        return showWindow(window, planning, maximised);
    }

    static bool showWindow(MainWindow& window, bool planning, bool maximised)
    {
        child<QTabWidget>(window, "tabMain")->setCurrentIndex(planning ? 1 : 0);
        if (maximised)
            window.showMaximized();
        else
            window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Stores the dive and shows it as a person does: opened from the list
    // in the dive log, or handed from the list to the plan, in place of the
    // plan's dive after the first; then navigated.
    GraphView& showDive(MainWindow& window, bool planning, const QList<DiveLine>& lines, Zoom zoom)
    {
        const QString name = QStringLiteral("Labels %1").arg(++mDives);
        GraphView& view = planning ? *window.planningView() : *window.diveLogView();
        if (planning)
            planStoredDive(window, name, lines, mDives > 1);
        else
            testkit::openFromList(window, storeDive(window, name, lines));
        QCoreApplication::processEvents();
        const QPoint middle = viewevents::graphPoint(view, 0.5);
        for (int notch = 0; notch < 2 && zoom != Zoom::None; ++notch)
            viewevents::wheel(view, middle, QPoint(0, 240),
                              zoom == Zoom::Depth ? Qt::ControlModifier : Qt::NoModifier);
        view.viewport()->repaint();
        return view;
    }

    testkit::PromptRecorder mPrompts;
    int mDives = 0;
};

MAREVANE_TEST_MAIN(ProfileLabelsWindowTest)
#include "tst_profilelabelswindow.moc"
