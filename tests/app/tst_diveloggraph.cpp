/*
 * Exercises the dive-log profile view through a real MainWindow. initTestCase writes the sample
 * dive once as a CSV file in a temporary folder, and each test then builds a fresh window and
 * loads that file or drops files on the view. The tests check what the view shows, its context
 * menu and saving a selected time range. A PromptRecorder catches every box and dialog; init
 * empties it, and tests queue answers in it before a save asks for a file name. showDive and
 * selectRange put a dive on screen and shift-drag a range across it, and writtenProfile reads a
 * saved CSV back.
 */
#include "../divemodel/diveprofiles.h"
#include "../graphics/viewevents.h"
#include "divemodel/diveanalysis.h"
#include "graphics/marker.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "widgetgrab.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A 30-minute dive to 24 m, one sample every 30 s.
Dive sampleDive()
{
    Dive dive;
    // 61 samples, from 0 s to 1800 s.
    for (int i = 0; i <= 60; ++i) {
        DiveLine line;
        line.timeSec = i * 30.0;
        // The two ends sit at the surface and the rest form a V: i = 30 gives 24 m at 900 s, while
        // i = 1 and i = 59 give 24 - 29 * 0.4 = 12.4 m.
        line.depth = i == 0 || i == 60 ? 0.0 : 24.0 - std::abs(30 - i) * 0.4;
        line.ambientTemp = 18;
        dive.lines.append(line);
    }
    return dive;
}

// The (time, depth) rows of a CSV export, read after its sample title line.
QList<QPointF> writtenProfile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty list, which then fails the size comparison against the
    // expected profile.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QPointF> profile;
    bool samples = false;
    // Blank lines are skipped, so they never count as rows.
    for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = text.split(QLatin1Char(','));
        // Columns 1 and 2 hold time and depth; rows with three or fewer fields are ignored.
        if (samples && fields.size() > 2)
            profile.append(QPointF(fields.at(1).toDouble(), fields.at(2).toDouble()));
        // The flag is set only after the row check, so the title line itself is never read as a
        // sample. A file without that title yields an empty list.
        samples = samples || text.startsWith(QStringLiteral("N° de point"));
    }
    return profile;
}

// The menu the dive-log view would show, as its filler leaves it.
QStringList menuEntries(GraphView& view, bool* shown)
{
    // The filler's return value tells whether the view would pop the menu up, and the caller gets
    // it through shown.
    QMenu menu;
    *shown = view.mContextMenuFiller(menu);
    QStringList entries;
    for (const QAction* action : menu.actions())
        entries.append(action->text());
    return entries;
}

} // namespace

// The dive-log profile view inside the main window.
class DiveLogGraphTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dive file is written once and shared by every test, so the temporary folder must
        // exist first.
        QVERIFY(mFiles.isValid());
        mDiveFile = testkit::writeTestFile(mFiles.filePath("reef.csv"), testkit::csvImportText(sampleDive().lines));
    }

    // Each test counts prompts from zero, so earlier tests cannot leak boxes into its checks.
    void init() { mPrompts.clear(); }

    void markerImagesAreNamedBeforeTheViews()
    {
        MainWindow window;
        // Building the window set these resource names; the yoyo and DTR names stay empty, so
        // their images remain null below.
        QCOMPARE(Marker::sInfoFilename, QString(":/TestGraphics/icons/mark_info.png"));
        QCOMPARE(Marker::sGasFilenames[7], QString(":/TestGraphics/icons/gas8.png"));
        QVERIFY(Marker::sAlertYoyoFilename.isEmpty());
        QVERIFY(Marker::sDTRFilename.isEmpty());
        // The view's item loaded them when it was built.
        QVERIFY(!Marker::mMarkInfo.isNull());
        QVERIFY(!Marker::mMarkAlertDensity.isNull());
        QVERIFY(Marker::mMarkAlertYoyo.isNull());
        // The view sits inside the window's "widgetGraph" container and has time-range selection
        // turned on.
        QCOMPARE(window.diveLogView()->parentWidget(), window.findChild<QWidget*>("widgetGraph"));
        QVERIFY(window.diveLogView()->mSelectTimeRange);
    }

    void openedDiveIsShown()
    {
        MainWindow window;
        QVERIFY(window.loadDiveProfile(mDiveFile));
        GraphView* view = window.diveLogView();
        // The view points at the window's own current dive, so both are the same object.
        QCOMPARE(view->getDiveProfile(), &window.currentDive());
        QCOMPARE(testkit::profileOf(*view->getDiveProfile()), testkit::profileOf(sampleDive()));
        // A PNG for a person to look at.
        window.resize(1280, 800);
        window.show();
        // The grab goes to the system temporary folder rather than mFiles, so it is still there
        // after the run.
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("marevane-divelog.png")));
    }

    void filesDroppedOnTheViewReachTheWindow()
    {
        MainWindow window;
        QMimeData data;
        // Only the first file counts, and a CSV file is not taken from a drop.
        data.setUrls({QUrl::fromLocalFile(mDiveFile), QUrl::fromLocalFile(mFiles.filePath("other.divebin"))});
        QWidget* viewport = window.diveLogView()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);

        // One "Invalid File" box and no dive loaded means the first URL, the CSV, was refused and
        // the second was never tried.
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().text, QString("Invalid File"));
        QVERIFY(window.currentDive().lines.isEmpty());
    }

    void saveSelectionWritesTheChosenRange()
    {
        MainWindow window;
        GraphView* view = showDive(window);
        bool shown = true;
        // With no selection the filler adds nothing and reports that no menu should appear.
        QCOMPARE(menuEntries(*view, &shown), QStringList());
        QVERIFY(!shown);

        selectRange(*view);
        const auto [start, end] = view->getSelection();
        // The drag starts at fraction 0.3 of the graph, so the start is past zero.
        QVERIFY(start > 0 && end > start);
        const QStringList entries = menuEntries(*view, &shown);
        QVERIFY(shown);
        QCOMPARE(entries, QStringList("Save selection"));

        const QString path = mFiles.filePath("selection.csv");
        // The answer is queued before the menu click, because the save dialog asks the recorder
        // for its file name.
        mPrompts.answer(path);
        bool clicked = false;
        // The click is armed before the request, because the context menu runs its own loop and
        // blocks until an entry is chosen.
        testkit::clickInNextMenu("Save selection", &clicked);
        testkit::requestContextMenu(*view->viewport(), view->viewport()->rect().center());
        QVERIFY(clicked);

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().title, QString("Save Dive File"));
        QCOMPARE(mPrompts.records().first().filter,
                 QString("Dive file (*.uddf *.csv);;UDDF file (*.uddf);;Csv file (*.csv)"));
        const QList<QPointF> written = writtenProfile(path);
        // The expected rows come from cutting the same range out of the loaded dive. Times must
        // match exactly, while depths are compared within 1e-3 to allow for text rounding in the
        // CSV.
        const QList<QPointF> expected = testkit::profileOf(DiveAnalysis::extractProfile(window.currentDive(), start, end));
        // More than four points rules out passing on a nearly empty range.
        QVERIFY(expected.size() > 4);
        QCOMPARE(written.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(written.at(i).x(), expected.at(i).x());
            QVERIFY2(std::abs(written.at(i).y() - expected.at(i).y()) < 1e-3, qPrintable(QString::number(i)));
        }
    }

    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // A missing folder adds the system reason after a newline; an unknown suffix adds no
        // reason.
        QTest::newRow("missing folder") << "no/such/folder/selection.uddf" << "\nNo such file or directory";
        QTest::newRow("no writer for the suffix") << "selection.txt" << "";
    }
    void failedSaveIsReported()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        MainWindow window;
        GraphView* view = showDive(window);
        selectRange(*view);
        const QString path = mFiles.filePath(name);
        mPrompts.answer(path);

        window.saveSelection();

        // Two prompts: the save dialog first, then the error box.
        QCOMPARE(mPrompts.records().size(), 2);
        const testkit::PromptRecord& report = mPrompts.records().last();
        QCOMPARE(report.kind, QString("critical"));
        QCOMPARE(report.title, QString("Error"));
        // The path appears in the message with native separators.
        QCOMPARE(report.text, "Impossible to write file " + QDir::toNativeSeparators(path) + reason);
        QVERIFY(!QFile::exists(path));
    }

    void cancelledSaveWritesNothing()
    {
        MainWindow window;
        GraphView* view = showDive(window);
        selectRange(*view);
        const QStringList files = QDir(mFiles.path()).entryList(QDir::Files);
        // An empty answer stands for a cancelled dialog, so no error box follows and the folder
        // listing stays the same.
        mPrompts.answer(QString());
        window.saveSelection();
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(QDir(mFiles.path()).entryList(QDir::Files), files);
    }

private:
    GraphView* showDive(MainWindow& window)
    {
        window.resize(1280, 800);
        window.show();
        // QVERIFY returns from the function it is in, so it is wrapped in a void lambda inside
        // this function that returns a pointer.
        [&] { QVERIFY(window.loadDiveProfile(mDiveFile)); }();
        return window.diveLogView();
    }
    static void selectRange(GraphView& view)
    {
        // A shift-held left drag between the points at fractions 0.3 and 0.6 makes the selection
        // that the save tests read back.
        viewevents::drag(view, viewevents::graphPoint(view, 0.3), viewevents::graphPoint(view, 0.6), Qt::LeftButton,
                         Qt::ShiftModifier);
    }

    // The folder and its files last for the whole test case and are removed when the object is
    // destroyed.
    QTemporaryDir mFiles;
    QString mDiveFile;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DiveLogGraphTest)

#include "tst_diveloggraph.moc"
