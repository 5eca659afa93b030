#include "testenvironment.h"

#include "divelistopen.h"
#include "diveprofiles.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "graphics/graphview.h"

#include <QRegularExpression>
#include <QtTest>

using namespace planningtabkit;

namespace {

const QString kLongName = QStringLiteral("007 - 12/05/2024 10:20 - Epave du Donator, Porquerolles, par le nord");

// 75 minutes down to 32 m: a log title whose dive time is in hours.
const QList<QPointF> kLongDive = {{0, 0}, {120, 32}, {1800, 30}, {4200, 6}, {4500, 0}};
// An hour at 60 m: a plan whose dive, ascent and stop times are all in hours.
const QList<QPointF> kLongPlan = {{0, 0}, {180, 60}, {3600, 60}};

// Where the title's texts are drawn that a person could not read whole:
// outside the view or over the graph, one over another, or not as the
// figures go. Empty when every figure shows whole.
QString titleProblem(GraphView& view, bool planning)
{
    const DiveProfileItem& item = *view.mProfile;
    const profiletitle::Layout& title = item.titleLayout();
    // The name, "Profondeur" and "DTP", then "DTR" and "DTPal" on the planning graph.
    const qsizetype figures = planning ? 4 : 2;
    if (title.values.size() != figures + 1)
        return QStringLiteral("%1 values drawn").arg(title.values.size());
    const QRegularExpression depth(QStringLiteral("^\\d+\\.\\dm$"));
    const QRegularExpression hours(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    if (!depth.match(title.values[1].text).hasMatch())
        return QStringLiteral("the depth reads \"%1\"").arg(title.values[1].text);
    for (qsizetype k = 2; k <= figures; ++k) {
        if (!hours.match(title.values[k].text).hasMatch())
            return QStringLiteral("figure %1 reads \"%2\"").arg(k).arg(title.values[k].text);
    }
    const QRectF viewRect = view.mapToScene(view.viewport()->rect()).boundingRect();
    const double graphTop = item.graphRect().top();
    QList<profiletitle::Piece> pieces = title.values;
    pieces.append(title.labels);
    for (const profiletitle::Piece& piece : pieces) {
        const QRectF& rect = piece.rect;
        if (rect.isEmpty() || rect.left() < viewRect.left() || rect.right() > viewRect.right()
            || rect.top() < viewRect.top())
            return QStringLiteral("\"%1\" is drawn at %2..%3 in a view of %4..%5")
                .arg(piece.text)
                .arg(rect.left())
                .arg(rect.right())
                .arg(viewRect.left())
                .arg(viewRect.right());
        if (rect.bottom() > graphTop)
            return QStringLiteral("\"%1\" reaches %2, the graph starts at %3").arg(piece.text).arg(rect.bottom()).arg(graphTop);
        for (const profiletitle::Piece& other : pieces) {
            if (&other != &piece && rect.intersected(other.rect).width() > 0.5)
                return QStringLiteral("\"%1\" runs into \"%2\"").arg(piece.text, other.text);
        }
    }
    return QString();
}

// The columns of the viewport where the title's dark text is painted, in
// the band of its line: the first and the last, or (-1, -1) when none is.
// A line across the whole band is the cursor line, not text.
std::pair<int, int> titleInk(GraphView& view)
{
    const QImage image = view.viewport()->grab().toImage();
    const QRect band = view.mapFromScene(view.mProfile->titleLayout().line).boundingRect() & image.rect();
    std::pair<int, int> ink{-1, -1};
    for (int x = 0; x < image.width(); ++x) {
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            dark += qGray(image.pixel(x, y)) < 140;
        if (dark == 0 || dark == band.height())
            continue;
        ink.second = x;
        if (ink.first < 0)
            ink.first = x;
    }
    return ink;
}

} // namespace

// The title over each profile of the real window, as a person reads it:
// every figure whole, whatever the window's size and the language.
class TitleFiguresWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    void cleanup() { loadLanguage(QStringLiteral("en")); }

    void figuresShowWhole_data()
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QString>("language");
        // "minimum", "default", "maximised" or a width and a height.
        QTest::addColumn<QString>("size");
        for (const bool planning : {false, true}) {
            for (const char* language : {"en", "fr"}) {
                for (const char* size : {"minimum", "960x600", "1024x700", "1150x720", "default", "maximised"})
                    QTest::addRow("%s, %s, %s", planning ? "planning" : "dive log", language, size)
                        << planning << QString::fromLatin1(language) << QString::fromLatin1(size);
            }
        }
    }

    void figuresShowWhole()
    {
        QFETCH(bool, planning);
        QFETCH(QString, language);
        QFETCH(QString, size);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
        MainWindow window;
        if (size.contains('x'))
            window.resize(size.section('x', 0, 0).toInt(), size.section('x', 1, 1).toInt());
        if (size == QLatin1String("maximised"))
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int logged = storeDive(window, kLongName, testkit::diveLines(kLongDive));
        planStoredDive(window, kLongName + QStringLiteral(" (plan)"), testkit::diveLines(kLongPlan));
        child<QTabWidget>(window, "tabMain")->setCurrentIndex(planning ? 1 : 0);
        if (!planning)
            testkit::openFromList(window, logged);
        // The window cannot be made smaller than this.
        if (size == QLatin1String("minimum"))
            window.resize(1, 1);
        QCoreApplication::processEvents();

        GraphView& view = planning ? *window.planningView() : *window.diveLogView();
        view.viewport()->repaint();
        const QString problem = titleProblem(view, planning);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1 (view %2 px wide)").arg(problem).arg(view.width())));
        // What is painted lies on the line the title laid out.
        const QRect line = view.mapFromScene(view.mProfile->titleLayout().line).boundingRect();
        const auto [first, last] = titleInk(view);
        QVERIFY(first >= 0);
        QVERIFY2(first >= line.left() - 1 && last <= line.right() + 1,
                 qPrintable(QStringLiteral("ink from %1 to %2, the line from %3 to %4")
                                .arg(first)
                                .arg(last)
                                .arg(line.left())
                                .arg(line.right())));
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(TitleFiguresWindowTest)
#include "tst_titlefigureswindow.moc"
