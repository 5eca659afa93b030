/*
 * Tests FloatingInformation on its own, its height following its text, Escape and dragging, and
 * then inside MainWindow, where the maximise button hides the information area and the panel
 * carries the position read-out in place of the edPositionInformation pane. Window tests open a
 * dive either from the list, after storeDive has written one through DiveDb, or from the CSV file
 * written once in initTestCase, and move the mouse over GraphView through viewevents to produce
 * read-outs. cleanup checks that MainWindow::instance is null again, so each test's window is gone
 * when it returns.
 */
#include "../divemodel/diveprofiles.h"
#include "../graphics/viewevents.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistopen.h"
#include "floatinginformation.h"
#include "mainwindow.h"
#include "mousedrag.h"
#include "promptrecorder.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

DiveDb* db()
{
    return DiveDb::instance();
}

template<typename T>
T* child(const MainWindow& window, const char* name)
{
    return window.findChild<T*>(name);
}

// Whether the button shows the image of the resource `path`.
bool showsIcon(const QPushButton& button, const QString& path)
{
    // Renders both icons at 16×16 and compares the images, so equal pictures match even when the
    // QIcon objects differ.
    const QSize size(16, 16);
    return button.icon().pixmap(size).toImage() == QIcon(path).pixmap(size).toImage();
}

} // namespace

// The floating information panel, and the profile maximised: the panel takes
// over the position read-out while the information area is hidden.
class DetailsPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        // One CSV profile of three samples, written once for every test and removed with mFiles.
        mDiveFile = testkit::writeTestFile(mFiles.filePath("reef.csv"),
                                           testkit::csvImportText(testkit::diveLines({{0, 0}, {300, 18}, {900, 0}})));
    }

    void init()
    {
        // Each test starts without a data folder and with an empty record of boxes.
        QDir(testkit::appDataFolder()).removeRecursively();
        mPrompts.clear();
    }

    // Every window is local to its test, so once the test returns MainWindow::instance must be
    // null again.
    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void panelFitsItsText_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("short") << 1;
        QTest::newRow("three") << 3;
        // 200 paragraphs are taller than the panel can grow, so the text must scroll.
        QTest::newRow("too long: scrolls") << 200;
    }
    void panelFitsItsText()
    {
        QFETCH(int, paragraphs);
        FloatingInformation panel;
        // The panel's size before any text.
        QCOMPARE(panel.size(), QSize(260, 290));
        // The window shows the panel before it hands it a read-out.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QString html;
        for (int i = 0; i < paragraphs; ++i)
            html += QStringLiteral("<p>Depth %1m</p>").arg(i);
        panel.setText(html);

        // The height the text document needs at the panel's width.
        const int document = int(panel.textEdit()->document()->size().height());
        QCOMPARE(panel.width(), 260);
        // The panel fits its text up to a cap: a document of 100 px gives a panel of 120; from 580
        // px on it stops at 600 and the text scrolls.
        QCOMPARE(panel.height(), document < 580 ? document + 20 : 600);
        // Short texts shrink the panel below its first height of 290; only the long one reaches
        // the cap.
        if (paragraphs == 200)
            QVERIFY(document >= 580);
        else
            QVERIFY(panel.height() < 290);
        // The panel shows the plain text the html stands for.
        QCOMPARE(panel.textEdit()->toPlainText(), QTextDocumentFragment::fromHtml(html).toPlainText());
        // The same read-out again leaves the document as it is.
        QSignalSpy changed(panel.textEdit()->document(), &QTextDocument::contentsChanged);
        panel.setText(html);
        // An unchanged read-out must not reset the document: no contentsChanged is emitted.
        QCOMPARE(changed.count(), 0);
    }

    void escapeLeavesThePanelOpen()
    {
        FloatingInformation panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Escape sent to the panel or to its text is left unaccepted, and the panel stays open
        // either way.
        for (QWidget* target : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(panel.textEdit())}) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &escape);
            QVERIFY(!escape.isAccepted());
            QVERIFY(panel.isVisible());
        }
    }

    void draggingMovesThePanel_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::newRow("on the text") << true;
        QTest::newRow("on the margin") << false;
    }
    void draggingMovesThePanel()
    {
        QFETCH(bool, onText);
        FloatingInformation panel;
        panel.setText("<p>Depth 12.0m</p><p>Time 03:00</p>");
        panel.move(200, 150);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QPoint start = panel.pos();
        // The drag starts on the text viewport's centre, or on the panel's margin 4 px from its
        // left edge at half its height.
        QWidget& target = onText ? *panel.textEdit()->viewport() : static_cast<QWidget&>(panel);
        const QPoint pressed = onText ? target.rect().center() : QPoint(4, panel.height() / 2);

        // The panel moves by exactly the drag's offset of 35 px right and 20 px up.
        testkit::dragWithLeftButton(target, pressed, QPoint(35, -20));
        QCOMPARE(panel.pos(), start + QPoint(35, -20));
        // Released: moving on without the button leaves it where it is.
        const QPoint over = target.mapToGlobal(pressed);
        // A move with no button held, 50 px further in global coordinates, must not move the
        // panel.
        QMouseEvent hover(QEvent::MouseMove, QPointF(pressed), QPointF(over + QPoint(50, 50)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &hover);
        QCOMPARE(panel.pos(), start + QPoint(35, -20));
    }

    void maximiseButtonShowsTheWayBack()
    {
        MainWindow window;
        auto* button = child<QPushButton>(window, "btMaxMinProfile");
        auto* information = child<QWidget>(window, "wdInformations");
        // The first click maximises: information area hidden, icon and tooltip offer to minimise.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(information->isHidden());
        QVERIFY(showsIcon(*button, ":/TestGraphics/icons/minimize.png"));
        QCOMPARE(button->toolTip(), QString("Minimize profile area"));
        // The second click restores the area, with the maximise icon and tooltip back.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!information->isHidden());
        QVERIFY(showsIcon(*button, ":/TestGraphics/icons/maximize.png"));
        QCOMPARE(button->toolTip(), QString("Maximize profile area"));
    }

    void panelWaitsForADive()
    {
        MainWindow window;
        window.show();
        auto* button = child<QPushButton>(window, "btMaxMinProfile");
        // Maximising with no dive open leaves the panel hidden, also after a second round.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!window.floatingInformation()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!window.floatingInformation()->isVisible());
    }

    void panelTakesOverWhileMaximised_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("dive of the list") << true;
        QTest::newRow("dive of a file") << false;
    }
    void panelTakesOverWhileMaximised()
    {
        QFETCH(bool, fromList);
        MainWindow window;
        // A fixed window size, so the view has room for the panel to be placed against it.
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (fromList)
            testkit::openFromList(window, storeDive("A"));
        else
            QVERIFY(window.loadDiveProfile(mDiveFile));
        FloatingInformation& panel = *window.floatingInformation();
        // The panel stays hidden while the profile is not maximised, even with a dive open.
        QVERIFY(!panel.isVisible());

        window.maxMinProfile();
        QVERIFY(panel.isVisible());
        // First at the right edge of the profile, just below the title's line.
        GraphView& view = *window.diveLogView();
        // The panel's right edge lines up with the view's last pixel column, in global
        // coordinates.
        QCOMPARE(panel.frameGeometry().right(), view.mapToGlobal(QPoint(view.width() - 1, 0)).x());
        // The bottom of the title line, mapped from scene to view and then to global coordinates.
        const QPoint titleBottom = view.mapFromScene(view.mProfile->titleLayout().line.bottomLeft());
        const int below = view.viewport()->mapToGlobal(titleBottom).y();
        // The panel's top may lie from one pixel above to two below that line.
        QVERIFY2(panel.frameGeometry().top() > below - 1 && panel.frameGeometry().top() <= below + 2,
                 qPrintable(QStringLiteral("%1 under a title down to %2").arg(panel.frameGeometry().top()).arg(below)));
        // Restoring the profile hides the panel again.
        window.maxMinProfile();
        QVERIFY(!panel.isVisible());
    }

    void listDiveOpenedWhileMaximisedShowsThePanel()
    {
        MainWindow window;
        window.show();
        const int id = storeDive("A");
        window.updateDiveList();
        window.maxMinProfile();
        QVERIFY(!window.floatingInformation()->isVisible());

        // A dive that cannot be read changes nothing.
        auto* list = child<QTableWidget>(window, "diveList");
        // With its dive deleted, the row can no longer be read: the double-click raises one box
        // whose first line says so, and the panel stays hidden.
        QVERIFY(db()->deleteDive(id));
        testkit::doubleClickCell(*list->item(1, 0));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text.section('\n', 0, 0), QString("Impossible to read profile"));
        QVERIFY(!window.floatingInformation()->isVisible());

        // A readable dive opened while maximised brings the panel up.
        testkit::openFromList(window, storeDive("B"));
        QVERIFY(window.floatingInformation()->isVisible());
        // The panel stays where the user put it.
        window.floatingInformation()->move(40, 50);
        // A restore and a new maximise keep the position the panel was moved to.
        window.maxMinProfile();
        window.maxMinProfile();
        QCOMPARE(window.floatingInformation()->pos(), QPoint(40, 50));
    }

    void fileLoadedWhileMaximisedShowsThePanel()
    {
        MainWindow window;
        window.show();
        window.maxMinProfile();
        // A file that cannot be loaded leaves the panel hidden; the CSV that loads shows it.
        QVERIFY(!window.loadDiveProfile(mFiles.filePath("missing.csv")));
        QVERIFY(!window.floatingInformation()->isVisible());
        QVERIFY(window.loadDiveProfile(mDiveFile));
        QVERIFY(window.floatingInformation()->isVisible());
    }

    void readOutGoesToThePaneOrThePanel()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testkit::openFromList(window, storeDive("A"));
        GraphView& view = *window.diveLogView();
        auto* pane = child<QTextEdit>(window, "edPositionInformation");
        QTextEdit& panelText = *window.floatingInformation()->textEdit();

        // Hovering mid-graph fills the pane with the read-out while the panel stays empty.
        hover(view, viewevents::graphPoint(view, 0.5));
        const QString readOut = pane->toPlainText();
        QVERIFY2(readOut.contains("Position information"), qPrintable(readOut));
        QVERIFY(panelText.toPlainText().isEmpty());
        // Before the start of the time axis, and past the last sample, the
        // pane empties.
        hover(view, beforeTheAxis(view));
        QVERIFY(pane->toPlainText().isEmpty());
        hover(view, viewevents::graphPoint(view, 0.5));
        hover(view, pastTheEnd(view));
        QVERIFY(pane->toPlainText().isEmpty());

        // Maximised, the same read-out goes to the panel and the pane is emptied.
        window.maxMinProfile();
        hover(view, viewevents::graphPoint(view, 0.5));
        QCOMPARE(panelText.toPlainText(), readOut);
        QVERIFY(pane->toPlainText().isEmpty());
        // The panel keeps its last read-out.
        hover(view, beforeTheAxis(view));
        QCOMPARE(panelText.toPlainText(), readOut);
        hover(view, pastTheEnd(view));
        QCOMPARE(panelText.toPlainText(), readOut);
    }

    // Maximised with its button, the profile takes the information area's
    // room and the panel floats over it with the whole read-out.
    void maximisedProfileShowsTheReadOutOverIt()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testkit::openFromList(window, storeDive("Reef"));
        GraphView& view = *window.diveLogView();
        // The view's height before maximising, to show it grows.
        const int height = view.height();
        QTest::mouseClick(child<QPushButton>(window, "btMaxMinProfile"), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The information area is hidden and its room given to the view.
        QVERIFY(!child<QWidget>(window, "wdInformations")->isVisible());
        QVERIFY2(view.height() > height, qPrintable(QStringLiteral("%1 <= %2").arg(view.height()).arg(height)));

        hover(view, viewevents::graphPoint(view, 0.4));
        FloatingInformation& panel = *window.floatingInformation();
        QVERIFY(panel.isVisible());
        const QTextEdit& text = *panel.textEdit();
        QVERIFY2(text.toPlainText().contains("Position information"), qPrintable(text.toPlainText()));
        // No scroll range: the whole read-out fits in the panel.
        QCOMPARE(text.verticalScrollBar()->maximum(), 0);
        const QRect profile(view.mapToGlobal(QPoint(0, 0)), view.size());
        // The panel lies inside the view's rectangle in global coordinates.
        QVERIFY(profile.contains(panel.frameGeometry()));
    }

private:
    // A 40-minute dive to 24 m of computer A1, stored; its id. The window
    // opens the database, so one must exist.
    static int storeDive(const QString& name)
    {
        Dive dive = testkit::makeDive(name, "A1", 120, 24.0);
        // Times are made ten times larger and depths kept, stretching the dive to forty minutes.
        for (DiveLine& line : dive.lines)
            line.timeSec *= 10;
        // -1 when the store fails, an id no dive holds.
        if (db()->storeDive(dive) != DiveDb::Success)
            return -1;
        // The id is looked up by the dive's name and computer.
        return db()->getDiveByName(name, "A1");
    }

    static void hover(GraphView& view, const QPoint& point)
    {
        // A mouse move with no button, as a plain hover over the view.
        viewevents::mouse(view, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    }

    // A point of the view left of the time axis.
    static QPoint beforeTheAxis(const GraphView& view)
    {
        // 15 px left of the graph's point at 0.0, at the same height.
        const QPoint start = viewevents::graphPoint(view, 0.0);
        return QPoint(start.x() - 15, start.y());
    }

    // A point of the view right of the dive's last sample.
    static QPoint pastTheEnd(const GraphView& view)
    {
        // 2 px inside the viewport's right edge, at the height of the graph's point at 1.0.
        return QPoint(view.viewport()->width() - 2, viewevents::graphPoint(view, 1.0).y());
    }

    // Holds the CSV profile for the whole class.
    QTemporaryDir mFiles;
    // The path of the CSV profile written in initTestCase.
    QString mDiveFile;
    // Records the boxes the window raises; init clears it before each test.
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DetailsPanelTest)

#include "tst_detailspanel.moc"
