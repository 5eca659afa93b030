// The dives of the planning tab's plan: added, replaced by a default dive,
// removed, chosen, and the dive table's names, colours and effort buttons.
#include "testenvironment.h"

#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "planner/planneddive.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace planningtabkit;

namespace {

// Reads the background of column 1 in one row of the dive table. The tests expect green (0, 255,
// 0) on the row of the current dive and white on every other row, including rows with no dive in
// them.
QColor rowColour(MainWindow& window, int row)
{
    return child<QTableWidget>(window, "tblDives")->item(row, 1)->background().color();
}

} // namespace

// Each slot builds its own MainWindow. mPrompts records the prompts the window raises, and the
// answers a slot queues with answer() before the click that prompts.
class PlanningDivesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each slot then counts only its own prompts, so records().size() and first() refer to
        // this slot alone.
        freshDataFolder();
        mPrompts.clear();
    }

    // Three clicks fill indices 0 to 2 as Dive 1 to Dive 3. The fourth click finds no free place,
    // so exactly one critical Error prompt is recorded.
    void fourAdds()
    {
        MainWindow window;
        window.show();
        for (int i = 0; i < 4; ++i)
            click(window, "btAddDive");
        QCOMPARE(diveName(window, 0), QStringLiteral("Dive 1"));
        QCOMPARE(diveName(window, 1), QStringLiteral("Dive 2"));
        QCOMPARE(diveName(window, 2), QStringLiteral("Dive 3"));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QStringLiteral("critical"));
        QCOMPARE(mPrompts.records().first().title, QStringLiteral("Error"));
        QCOMPARE(mPrompts.records().first().text, QStringLiteral("No free location fro a new dive"));
        // The refused fourth add leaves the third dive, at index 2, current.
        QCOMPARE(window.plan().current, 2);
        // With a current dive, each of these settings is enabled. QVERIFY2 reports the name of the
        // control that is not.
        for (const char* control : {"spSurfPressure", "cbWaterType", "cbGases", "edSurfaceInterval", "btNewReplace"})
            QVERIFY2(child<QWidget>(window, control)->isEnabled(), control);
        QCOMPARE(child<QTimeEdit>(window, "edSurfaceInterval")->time(), QTime(2, 0));
        QCOMPARE(window.planningView()->getDiveProfile(), window.plan().currentDiveProfile());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("OTU")));
        // A new dive gets three points, the same default points that replaceByDefaultDive checks.
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
    }

    // Row colours and effort buttons follow the dive of each row, through
    // switches and removals.
    void effortAndColoursAfterRemovals()
    {
        MainWindow window;
        window.show();
        // Waiting for the window to be exposed makes the clicks on the effort buttons land on
        // shown widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 3; ++i)
            click(window, "btAddDive");
        chooseDive(window, 1);
        QCOMPARE(window.plan().current, 1);
        // Only the current dive's row has an enabled effort button. Row 2 also holds a dive, but
        // it is not current.
        QVERIFY(effortButton(window, 1)->isEnabled());
        QVERIFY(!effortButton(window, 2)->isEnabled());
        QTest::mouseClick(effortButton(window, 1), Qt::LeftButton);
        // The click sets effortMode on the dive itself and turns on the profile's effort mode.
        QCOMPARE(currentDive(window)->effortMode, 1);
        QVERIFY(profile(window)->mEffortMode);
        QVERIFY(showsIcon(effortButton(window, 1), ":/TestGraphics/icons/effortOn.png"));

        chooseDive(window, 0);
        // Switching to dive 0 turns the profile's effort mode off. Row 1's button stays checked,
        // because the effort setting belongs to that dive.
        QVERIFY(!profile(window)->mEffortMode);
        QVERIFY(effortButton(window, 1)->isChecked());
        QCOMPARE(rowColour(window, 0), QColor(0, 255, 0));
        QCOMPARE(rowColour(window, 1), QColor(Qt::white));

        // The second dive goes: the third takes its row, without effort.
        chooseDive(window, 1);
        QVERIFY(profile(window)->mEffortMode);
        // Removing dive 2 at index 1 moves dive 3 into row 1 and keeps index 1 current. That row's
        // button shows dive 3's own unchecked effort, and row 2 is left with no button and no
        // name.
        click(window, "btRemoveDive");
        QCOMPARE(window.plan().current, 1);
        QCOMPARE(diveName(window, 1), QStringLiteral("Dive 3"));
        QVERIFY(!effortButton(window, 1)->isChecked());
        QVERIFY(showsIcon(effortButton(window, 1), ":/TestGraphics/icons/effort.png"));
        QVERIFY(effortButton(window, 1)->isEnabled());
        QVERIFY(!effortButton(window, 2));
        QCOMPARE(diveName(window, 2), QString());
        QCOMPARE(rowColour(window, 0), QColor(Qt::white));
        QCOMPARE(rowColour(window, 1), QColor(0, 255, 0));
        QCOMPARE(rowColour(window, 2), QColor(Qt::white));
        QVERIFY(!profile(window)->mEffortMode);

        // Double-clicking an empty row changes nothing.
        chooseDive(window, 2);
        // Choosing empty row 2 leaves the current index at 1.
        QCOMPARE(window.plan().current, 1);

        // Two more removals empty the plan. The current index becomes -1, no effort button or
        // profile is left, the settings are disabled and the run table is empty.
        click(window, "btRemoveDive");
        click(window, "btRemoveDive");
        QCOMPARE(window.plan().current, -1);
        QVERIFY(!effortButton(window, 0));
        QCOMPARE(window.planningView()->getDiveProfile(), nullptr);
        QVERIFY(!child<QWidget>(window, "spSurfPressure")->isEnabled());
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().isEmpty());
    }

    // Answering No to the New prompt keeps the plan and its current dive. Answering Yes clears it.
    void newThenRemove()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        mPrompts.answer(QMessageBox::No);
        click(window, "btNewSimulation");
        QVERIFY(window.plan().currentDiveProfile());

        mPrompts.answer(QMessageBox::Yes);
        click(window, "btNewSimulation");
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("New planification"));
        QCOMPARE(mPrompts.records().last().text, QStringLiteral("Are you sure to create new planification?"));
        QCOMPARE(window.plan().currentDiveProfile(), nullptr);
        QCOMPARE(startStateProblem(window), QString());

        // Nothing is current: removing, the settings and a New do nothing.
        mPrompts.clear();
        // With nothing current, removing, changing the surface pressure and pressing New raise no
        // prompt and leave index 0 free.
        click(window, "btRemoveDive");
        child<QSpinBox>(window, "spSurfPressure")->setValue(900);
        click(window, "btNewSimulation");
        QVERIFY(mPrompts.records().isEmpty());
        QCOMPARE(window.plan().findFirstFreeIndex(), 0);

        click(window, "btAddDive");
        QCOMPARE(window.plan().current, 0);
        QCOMPARE(diveName(window, 0), QStringLiteral("Dive 1"));
        // The 900 entered while nothing was current does not carry over. The new dive starts at
        // 1.013 bar, whereas 900 would have given 0.9 bar, as 950 gives 0.95 bar in the
        // imported-dives test.
        QCOMPARE(currentDive(window)->surfacePressureBar, 1.013f);
    }

    // A measured dive of five points is replaced, after a Yes, by the three default points of a
    // new dive.
    void replaceByDefaultDive()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, kWindowSize));
        addMeasuredDive(window);
        QCOMPARE(currentDive(window)->lines.size(), 5);
        mPrompts.answer(QMessageBox::Yes);
        click(window, "btNewReplace");
        QCOMPARE(mPrompts.records().last().title, QStringLiteral("Replace dive"));
        QCOMPARE(pointsOf(*currentDive(window)), (QList<QPointF>{{0, 0}, {60, 20}, {600, 20}}));
        QCOMPARE(child<QTableView>(window, "tblViewlDivePoints")->model()->rowCount(), 3);
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlanningDivesTest)
#include "tst_planningdives.moc"
