// What a drag on the planning graph leaves on the screen: the window's own
// pixels, as its paints left them, not a paint made for a grab.
#include "testenvironment.h"

#include "planningtabkit.h"
#include "planningtabwidgets.h"

#include <QScreen>
#include <QtTest>

using namespace planningtabkit;

namespace {

const QSize kDragWindowSize(1200, 760);
const int kPointCount = 900;

// The planning graph as the screen shows it.
QImage onScreen(MainWindow& window)
{
    QWidget* viewport = window.planningView()->viewport();
    const QRect area(viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
    return window.screen()->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height()).toImage();
}

// The window shows a dive of these points taken into the plan from the logbook.
bool showLoggedDive(MainWindow& window, const QList<DiveLine>& points)
{
    if (!showPlanningTab(window, kDragWindowSize))
        return false;
    planStoredDive(window, QStringLiteral("Logged"), points);
    return !QTest::currentTestFailed();
}

} // namespace

class PlanningDragTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshDataFolder(); }

    // A point of a long logged dive dragged up and down and to and fro over
    // its overlapping neighbours: the screen then shows what another window
    // shows of the dragged plan, painting it for the first time with the
    // same point selected and the time cursor in the same place.
    void dragLeavesWhatAFirstPaintShows()
    {
        QList<DiveLine> dragged;
        QList<int> selected;
        QPoint pressed; // where the time cursor stays through the drag
        QImage afterDrag;
        {
            MainWindow window;
            QVERIFY(showLoggedDive(window, loggedDivePoints(kPointCount, 6.0)));
            const QImage before = onScreen(window);
            // In the descent, at some 15 m: the deepest point and the last one,
            // which the graph is fitted to, stay.
            const int index = 25;
            const DiveLine start = window.plan().currentDiveProfile()->lines.at(index);
            pressed = viewPointOf(window, index);
            pressOnPoint(window, index);
            QPoint mouse;
            for (int step = 0; step < 16; ++step) {
                mouse = viewPointAt(window, start.timeSec + double(step % 5 - 2) * 4.0,
                                    start.depth + 0.5 * double(step % 7 - 3));
                dragMove(window, mouse);
            }
            sendToGraph(window, QEvent::MouseButtonRelease, mouse, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::processEvents();
            afterDrag = onScreen(window);
            QVERIFY(afterDrag != before);
            dragged = window.plan().currentDiveProfile()->lines;
            DiveProfileItem& item = *window.planningView()->mProfile;
            for (int k = 0; k < kPointCount; ++k)
                if (item.getDivePointAtIndex(k)->isSelected())
                    selected.append(k);
            QCOMPARE(selected.size(), 1);
        }

        freshDataFolder();
        MainWindow window;
        QVERIFY(showLoggedDive(window, dragged));
        sendToGraph(window, QEvent::MouseMove, pressed, Qt::NoButton, Qt::NoButton);
        for (const int k : std::as_const(selected))
            window.planningView()->mProfile->getDivePointAtIndex(k)->setSelected(true);
        QCoreApplication::processEvents();
        QCOMPARE(afterDrag, onScreen(window));
    }
};

MAREVANE_TEST_MAIN(PlanningDragTest)
#include "tst_planningdrag.moc"
