/*
 * Drives the main window with UDDF files: opening through the File menu, dropping on the graph,
 * exporting a stored dive from the list and saving a selected graph range. initTestCase writes the
 * shared files once into a temporary folder: a mixed-gas dive, a copy with one depth turned into
 * "nan", and a plain text file. init gives each test a fresh data folder and an empty prompt
 * record. Each test answers file dialogs and message boxes through the prompt recorder before
 * acting. It then checks the recorded prompts, the window's current dive and the files read back.
 */
#include "../graphics/viewevents.h"
#include "divedb/divedb.h"
#include "diveprofiles.h"
#include "fileopening.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "uddfdives.h"
#include "widgetgrab.h"
#include "windowlanguage.h"

#include "divemodel/diveanalysis.h"
#include "divemodel/uddffile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// A real exported logbook file from the dive model's test data; its sample count and name are
// checked by value below.
const QString kRealFile = QStringLiteral(MAREVANE_DIVEMODEL_TEST_DATA "/logbook-export-oc.uddf");

// The samples' gases, in order.
QList<qint32> gasIndices(const Dive& dive)
{
    // Lists each sample's gas index, so two dives can be compared on where their gas changes fall.
    QList<qint32> indices;
    for (const DiveLine& line : dive.lines)
        indices.append(line.gasIndex);
    return indices;
}

} // namespace

// UDDF files in the main window: opened, dropped, exported from the dive
// list and written from a selected time range.
class UddfWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        // The same fixed start time is later compared only through reading the file back, never
        // decoded here.
        Dive written = testkit::mixedGasDive(1720945230);
        QVERIFY(UddfFile().write(mFiles.filePath("written.uddf"), written));
        mWritten = written;
        // mWritten is replaced by what importing the file gives back, so later comparisons expect
        // the file's round-tripped values rather than the in-memory dive.
        QVERIFY(DiveAnalysis::importDiveFile(mWritten, mFiles.filePath("written.uddf")));
        QByteArray broken = fileBytes(mFiles.filePath("written.uddf"));
        // Without this check a changed number format would make the replace below hit nothing, and
        // nan.uddf would be a valid file.
        QVERIFY(broken.contains("<depth>1.3</depth>"));
        testkit::writeTestFile(mFiles.filePath("nan.uddf"), broken.replace("<depth>1.3</depth>", "<depth>nan</depth>"));
        // A text file with a .uddf name, to reach the "not a UDDF document" refusal rather than a
        // value error.
        testkit::writeTestFile(mFiles.filePath("notes.uddf"), "Reef, 12 m, 40 min\n");
    }

    void init()
    {
        QVERIFY(testkit::freshDataFolderWithFileOpen());
        mPrompts.clear();
    }

    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void openedFromTheFileMenu()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        // The answer is queued before the click, because the file dialog opens inside the click.
        mPrompts.answer(kRealFile);
        QVERIFY(testkit::clickFileOpen(window));

        // Exactly one prompt, the open-file dialog: a successful open shows no message box.
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("openFile"));
        const Dive& dive = window.currentDive();
        QCOMPARE(dive.lines.size(), 464);
        QCOMPARE(dive.name, QString("623206991733066640"));
        QCOMPARE(dive.format, int(DiveFormat::Uddf));
        // Compares addresses: the graph must show the window's own current dive, not a copy.
        QCOMPARE(window.diveLogView()->getDiveProfile(), &dive);
        QVERIFY(window.findChild<QPushButton*>("btStoreDive")->isEnabled());
        // A PNG for a person to look at.
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("marevane-uddf-open.png")));
    }

    void droppedFileIsShown()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        testkit::dropOnTheView(window, mFiles.filePath("written.uddf"));
        QVERIFY(mPrompts.records().isEmpty());
        // An empty string means no sample differs from the round-tripped dive.
        const QString difference = testkit::firstSampleDifference(window.currentDive(), mWritten);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(window.currentDive().gases.size(), 3);
        QCOMPARE(window.diveLogView()->getDiveProfile(), &window.currentDive());
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("marevane-uddf-drop.png")));
    }

    void brokenFileKeepsTheShownDive_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // The full texts of the error box, first line and reason, as the window should show them
        // for each broken file.
        const QString nan = "Impossible to open file\nWaypoint 1: the depth \"nan\" is not a finite number.";
        const QString notUddf = "Impossible to open file\nThe file is not a UDDF document.";
        QTest::newRow("opened, not a number") << false << "nan.uddf" << nan;
        QTest::newRow("dropped, not a number") << true << "nan.uddf" << nan;
        QTest::newRow("opened, not UDDF") << false << "notes.uddf" << notUddf;
        QTest::newRow("dropped, not UDDF") << true << "notes.uddf" << notUddf;
    }
    void brokenFileKeepsTheShownDive()
    {
        QFETCH(bool, drop);
        QFETCH(QString, file);
        QFETCH(QString, text);
        MainWindow window;
        window.show();
        // A good dive is shown first, so the test can tell whether a failed open or drop replaces
        // it.
        QVERIFY(window.loadDiveProfile(kRealFile));
        QPushButton* store = window.findChild<QPushButton*>("btStoreDive");
        // Disabled by hand: a refused file must not enable storing again.
        store->setEnabled(false);

        // Opens through the menu or drops on the view, as the row's drop column says.
        QVERIFY(testkit::bringInFile(window, mPrompts, mFiles.filePath(file), drop));
        QVERIFY2(testkit::lastBoxIsError(mPrompts, text), qPrintable(text));
        // The real file's 464 samples and name are still shown after the refusal.
        QCOMPARE(window.currentDive().lines.size(), 464);
        QCOMPARE(window.currentDive().name, QString("623206991733066640"));
        QCOMPARE(window.diveLogView()->getDiveProfile(), &window.currentDive());
        QVERIFY(!store->isEnabled());
    }

    void refusalInFrench()
    {
        // Kept for the whole test so the window and its error box are built in French.
        const testkit::ChosenLanguage french("fr");
        QVERIFY(french.loaded());
        {
            MainWindow window;
            testkit::dropOnTheView(window, mFiles.filePath("nan.uddf"));
        }
        QCOMPARE(mPrompts.records().size(), 1);
        // The same refusal as the English rows, translated, with the French spacing before the
        // colon and guillemets around the value.
        QCOMPARE(mPrompts.records().first().text,
                 QString::fromUtf8("Impossible d'ouvrir le fichier\n"
                                   "Point 1 : la valeur depth « nan » n'est pas un nombre fini."));
    }

    // The list's "Export" writes the stored dive, and the file reads back
    // with its samples and gas changes.
    void exportOfAStoredDive()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        Dive stored = testkit::mixedGasDive(1709630430);
        stored.computerSerial = QStringLiteral("A1");
        // Stored straight into the database, bypassing the window, so updateDiveList is needed for
        // its row to appear.
        QCOMPARE(DiveDb::instance()->storeDive(stored), int(DiveDb::Success));
        window.updateDiveList();
        Dive fromDatabase;
        QVERIFY(DiveDb::instance()->readDive(DiveDb::instance()->getDiveByName(stored.name, "A1"), fromDatabase));
        // The database must keep the gas changes before the export of them is judged.
        QCOMPARE(gasIndices(fromDatabase), gasIndices(stored));

        QTableWidget* list = window.findChild<QTableWidget*>("diveList");
        const QList<QTableWidgetItem*> rows = list->findItems(stored.name, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        const QString path = mFiles.filePath("exported.uddf");
        mPrompts.answer(path);
        // The context menu opens at the centre of the dive's row, so Export acts on that dive.
        testkit::requestContextMenu(*list->viewport(), list->visualItemRect(rows.first()).center());
        QVERIFY(testkit::clickMenuAction("Export"));
        // Lets work queued by the export run before the file is read.
        QCoreApplication::processEvents();

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().title, QString("Export Profile"));
        Dive exported;
        QVERIFY(DiveAnalysis::importDiveFile(exported, path));
        // Compares against the database copy, since the export writes what was stored.
        const QString difference = testkit::firstDifference(exported, fromDatabase);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(exported.name, stored.name);
        QCOMPARE(exported.beginTime, stored.beginTime);
    }

    // "Save selection" writes the range chosen on the graph as a new dive.
    void selectionSavedAsUddf()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(window.loadDiveProfile(mFiles.filePath("written.uddf")));
        GraphView& view = *window.diveLogView();
        viewevents::drag(view, viewevents::graphPoint(view, 0.3), viewevents::graphPoint(view, 0.6), Qt::LeftButton,
                         Qt::ShiftModifier);
        const auto [start, end] = view.getSelection();
        // start > 0 shows the drag at 30% of the graph landed after the dive's beginning.
        QVERIFY(start > 0 && end > start);

        const QString path = mFiles.filePath("selection.uddf");
        mPrompts.answer(path);
        bool clicked = false;
        testkit::clickInNextMenu("Save selection", &clicked);
        testkit::requestContextMenu(*view.viewport(), view.viewport()->rect().center());
        QVERIFY(clicked);
        QCoreApplication::processEvents();

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().title, QString("Save Dive File"));
        // The expected cut comes from the same extraction on the same range, so the file is
        // checked against it rather than fixed numbers.
        Dive expected = DiveAnalysis::extractProfile(window.currentDive(), start, end);
        QVERIFY(expected.lines.size() > 6);
        Dive saved;
        QVERIFY(DiveAnalysis::importDiveFile(saved, path));
        const QString difference = testkit::firstSampleDifference(saved, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // All three gases survive in the saved range.
        QCOMPARE(saved.gases.size(), 3);
    }

private:
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives an empty array, which then fails the contains check in
        // initTestCase.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Holds the files written once in initTestCase for every test.
    QTemporaryDir mFiles;
    Dive mWritten;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(UddfWindowTest)
#include "tst_uddfwindow.moc"
