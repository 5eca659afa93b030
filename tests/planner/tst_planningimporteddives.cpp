// Dives taken into the plan from dive files and from the dive list's menu:
// added, in place of the current dive, refused, and only while the planning
// tab is shown.
#include "testenvironment.h"

#include "divefixtures.h"
#include "diveprofiles.h"
#include "menuclick.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "planner/planneddive.h"

#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace planningtabkit;

namespace {

// A message on its first line and, on a second one, why.
bool isMessageWithReason(const QString& text, const char* message)
{
    // Splits the text on newlines. For example, "Impossible to read profile\n" followed by any
    // non-empty reason passes, while a single line, an empty second line or a third line fails.
    const QStringList lines = text.split('\n');
    return lines.size() == 2 && lines[0] == QLatin1String(message) && !lines[1].isEmpty();
}

} // namespace

// The files written in initTestCase serve every slot. mPrompts answers file dialogs with the
// queued path, and a dialog with nothing queued counts as cancelled.
class PlanningImportedDivesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all slots. It writes one readable lake dive file and one CSV file that the
    // import cannot read, and keeps their paths in mReadable and mUnreadable.
    void initTestCase()
    {
        // If the temporary folder could not be created, the files below would have nowhere to go.
        QVERIFY(mFiles.isValid());
        mReadable = writeLakeDiveFile(mFiles);
        mUnreadable = testkit::writeTestFile(mFiles.filePath("broken.csv"), QByteArray("12\tabc\n\x01\x02"));
    }

    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    // Closes any menu a slot left shown, so that it does not remain open into the next slot.
    void cleanup() { testkit::closeShownMenus(); }

    // Dives from a file: added, in place of the current one, refused.
    void diveFromFile()
    {
        MainWindow window;
        QSettings(dataFolder() + QStringLiteral("/settings.cfg"), QSettings::IniFormat)
            .setValue(QStringLiteral("directories/lastDiveFile"), mFiles.path());
        window.show();
        // Calls the window's entry point directly. With replace set to true, the file's points
        // take the place of the current dive instead of adding a new one.
        const auto fromFile = [&window](bool replace) { window.addPlanificationFromExistingDive(replace); };

        mPrompts.answer(mReadable);
        fromFile(false);
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QStringLiteral("openFile"));
        QCOMPARE(mPrompts.records().first().title, QStringLiteral("Open Dive File"));
        QCOMPARE(mPrompts.records().first().folder, mFiles.path());
        // The lake file yields the points (0,0), (90,12) and (900,12), and its name becomes the
        // dive's name.
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));
        QCOMPARE(currentDive(window)->name, QStringLiteral("lake"));
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("12m")));

        // In place of the current dive: its planner settings stay.
        click(window, "btAddDive");
        // Sets 0.95 bar on the second dive. The replacement takes the file's points but keeps this
        // pressure and the 7200 s surface interval.
        child<QSpinBox>(window, "spSurfPressure")->setValue(950);
        mPrompts.answer(mReadable);
        fromFile(true);
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));
        QCOMPARE(currentDive(window)->surfacePressureBar, 0.95f);
        QCOMPARE(currentDive(window)->surfaceInterval, 7200);

        // Unreadable files change nothing.
        mPrompts.clear();
        // An unreadable file fails in both modes. Replacing gives a Database Error with
        // "Impossible to read profile", and adding gives an Error with "Impossible to load dive
        // file". In either case index 1 stays current and index 2 stays free.
        mPrompts.answer(mUnreadable);
        fromFile(true);
        QCOMPARE(mPrompts.records().last().kind, QStringLiteral("critical"));
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Database Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        mPrompts.answer(mUnreadable);
        fromFile(false);
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to load dive file"));
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(window.plan().findFirstFreeIndex(), 2);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {90, 12}, {900, 12}}));

        // A full plan.
        click(window, "btAddDive");
        // Once btAddDive has filled the third place, a readable file is refused for lack of a free
        // place.
        mPrompts.answer(mReadable);
        fromFile(false);
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("No free location for a new dive"));

        // A cancelled dialog changes nothing.
        mPrompts.clear();
        // With no answer queued, the dialog counts as cancelled. Only the dialog's own prompt is
        // recorded, and lastDiveFile keeps the folder set at the start.
        fromFile(false);
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(QSettings(dataFolder() + QStringLiteral("/settings.cfg"), QSettings::IniFormat)
                     .value(QStringLiteral("directories/lastDiveFile"))
                     .toString(),
                 mFiles.path());
    }

    // The existing-dive button's menu offers the replacement only with a current dive.
    void existingDiveMenu()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* button = child<QPushButton>(window, "btAddExistingDive");
        bool clicked = false;
        // Arms a click on the named entry of the next menu shown. With no current dive the menu
        // has no "Replace current dive" entry, so clicked stays false.
        testkit::clickInNextMenu(QStringLiteral("Replace current dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!clicked);

        mPrompts.answer(mReadable);
        testkit::clickInNextMenu(QStringLiteral("Add dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(clicked);
        // Lets the chosen entry's work and its file dialog run before the plan is checked.
        QCoreApplication::processEvents();
        QCOMPARE(window.plan().current, 0);

        mPrompts.answer(mReadable);
        testkit::clickInNextMenu(QStringLiteral("Replace current dive"), &clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(clicked);
        QCoreApplication::processEvents();
        // Two open-file prompts were recorded in all. Index 1 is still the first free place, so
        // the second file replaced dive 0 instead of adding a dive.
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(window.plan().findFirstFreeIndex(), 1);
    }

    // Dives from the dive list's menu: added, in place of the current one,
    // refused; only while the planning tab is shown.
    void diveFromTheList()
    {
        MainWindow window;
        window.resize(1400, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        auto* list = child<QTableWidget>(window, "diveList");
        // Shows the log tab (index 0), opens the context menu on the stored dive's row and returns
        // the menu's entry texts. It is called again before each step, because planning from the
        // list switches to tab 1.
        const auto menuOnDive = [&window, list, id] {
            child<QTabWidget>(window, "tabMain")->setCurrentIndex(0);
            const QRect row = list->visualItemRect(diveListItem(window, id));
            testkit::requestContextMenu(*list->viewport(), row.center());
            QMenu* menu = testkit::shownMenu();
            QStringList texts;
            for (const QAction* action : menu->actions())
                texts.append(action->text());
            return texts;
        };

        // With no current dive, only the Add entry is offered.
        QStringList texts = menuOnDive();
        QVERIFY(texts.contains(QStringLiteral("Add to planification")));
        QVERIFY(!texts.contains(QStringLiteral("Replace current in planification")));
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Add to planification")));
        QCoreApplication::processEvents();
        QCOMPARE(child<QTabWidget>(window, "tabMain")->currentIndex(), 1);
        QCOMPARE(window.plan().current, 0);
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {120, 25}, {1500, 25}}));
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));

        click(window, "btAddDive");
        texts = menuOnDive();
        QVERIFY(texts.contains(QStringLiteral("Replace current in planification")));
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Replace current in planification")));
        QCoreApplication::processEvents();
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
        // A dive replaced from the list takes the Plan format but keeps the current dive's 7200 s
        // surface interval.
        QCOMPARE(currentDive(window)->format, qint32(DiveFormat::Plan));
        QCOMPARE(currentDive(window)->surfaceInterval, 7200);

        click(window, "btAddDive");
        // With all three places taken, adding from the list is refused for lack of a free place.
        menuOnDive();
        QVERIFY(testkit::clickMenuAction(QStringLiteral("Add to planification")));
        QCoreApplication::processEvents();
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Error"));
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("No free location for a new dive"));

        // A dive deleted from the database while the list still shows it.
        QVERIFY(DiveDb::instance()->deleteDive(id));
        // The list still shows the deleted dive, so reading it fails in both modes with the same
        // reason. The add after a removal also fails and leaves index 2 free.
        planListedDive(window, id, true);
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Database Error"));
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        click(window, "btRemoveDive");
        planListedDive(window, id);
        QVERIFY(isMessageWithReason(mPrompts.records().last().text, "Impossible to read profile"));
        QCOMPARE(window.plan().findFirstFreeIndex(), 2);
    }

    // Dives beyond what the plan computes are refused at every entry point,
    // with the reason, and change nothing.
    void divesBeyondThePlan()
    {
        MainWindow window;
        window.show();
        const QString tooDeep = testkit::writeTestFile(
            mFiles.filePath("abyss.csv"), testkit::csvImportText(testkit::diveLines({{0, 0}, {60, 400}, {600, 400}})));
        // The message, and the start of the reason on its second line.
        const auto refusal = [this] {
            const testkit::PromptRecord& record = mPrompts.records().last();
            const QString reason = record.text.section('\n', 1, 1);
            return record.kind + '/' + record.title + '/' + record.text.section('\n', 0, 0) + '/'
                   + reason.left(reason.indexOf(QLatin1String(" than")));
        };
        const QString deep = QStringLiteral("critical/Error/This dive cannot be planned/Point 2 lies deeper");
        const QString late = QStringLiteral("critical/Error/This dive cannot be planned/Point 3 lies more");

        // A file with points at 400 m is refused when added, and index 0 stays free.
        mPrompts.answer(tooDeep);
        window.addPlanificationFromExistingDive(false);
        QCOMPARE(refusal(), deep);
        QCOMPARE(window.plan().findFirstFreeIndex(), 0);

        click(window, "btAddDive");
        mPrompts.answer(tooDeep);
        // Replacing the default dive with it is refused as well, and the default points stay.
        window.addPlanificationFromExistingDive(true);
        QCOMPARE(refusal(), deep);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));

        // A point at 90000 s is 25 hours in. It is refused whether added or replacing, so index 1
        // stays free and the default dive is unchanged.
        const int id =
            planStoredDive(window, QStringLiteral("Endless"), testkit::diveLines({{0, 0}, {60, 10}, {90000, 10}}));
        QCOMPARE(refusal(), late);
        QCOMPARE(window.plan().findFirstFreeIndex(), 1);
        planListedDive(window, id, true);
        QCOMPARE(refusal(), late);
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));

        // A point placed beyond it leaves the dive uncomputed, and the run
        // table pane says why.
        mPrompts.clear();
        // Adding the same point directly on the graph raises no prompt. Instead, the run table
        // pane gives the reason and counts the point as point 4.
        profile(window)->addDivePoint(90000, 10);
        QVERIFY(mPrompts.records().isEmpty());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(
            QStringLiteral("Point 4 lies more than 24 hours after the start of the dive")));
    }

    // A dive handed over from the list while another is being written is
    // read once the write has ended.
    void diveFromTheListWaitsForAWrite()
    {
        MainWindow window;
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        bool arrived = false;
        bool plannedMeanwhile = false;
        // The queued lambda runs only when the event loop turns, which the 5000-point storeDive
        // lets happen. A plan requested at that moment must not be built yet.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                arrived = true;
                window.addPlanificationFromExistingDBDive(diveListItem(window, id), false);
                plannedMeanwhile = window.plan().currentDiveProfile() != nullptr;
            },
            Qt::QueuedConnection);
        // Long enough for the write to let the event loop run.
        window.storeDive(testkit::makeDive(QStringLiteral("Long"), QStringLiteral("A1"), 5000));
        QVERIFY(arrived);
        QVERIFY(!plannedMeanwhile);
        // Once the write has ended, processing events lets the deferred read finish, and Reef
        // becomes the current dive.
        QCoreApplication::processEvents();
        QCOMPARE(currentDive(window)->name, QStringLiteral("Reef"));
    }

    void noPlanningEntriesWhileTheTabIsHidden()
    {
        // Set up this way, the dive list's context menu offers no entry whose text mentions
        // planification.
        freshDataFolder(false);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int id = storeDive(window, QStringLiteral("Reef"), testkit::diveLines({{0, 0}, {120, 25}, {1500, 25}}));
        auto* list = child<QTableWidget>(window, "diveList");
        testkit::requestContextMenu(*list->viewport(), list->visualItemRect(diveListItem(window, id)).center());
        QMenu* menu = testkit::shownMenu();
        QVERIFY(menu);
        for (const QAction* action : menu->actions())
            QVERIFY(!action->text().contains(QStringLiteral("planification")));
    }

private:
    testkit::PromptRecorder mPrompts;
    // Holds the two files for the whole test case. Its folder is also the one the file dialogs are
    // expected to open in.
    QTemporaryDir mFiles;
    QString mReadable;
    QString mUnreadable;
};

MAREVANE_TEST_MAIN(PlanningImportedDivesTest)
#include "tst_planningimporteddives.moc"
