// A dive of the planning tab that cannot be computed, edited beyond what the
// planner computes or after such a dive: the tab shows no tissues for it, and
// a saved plan holds no end state left from an earlier computation.

#include "testenvironment.h"

#include "planfilekit.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include "planner/planfile.h"
#include "planner/planneddive.h"
#include "planner/spinboxdelegate.h"

#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>

using namespace planningtabkit;

namespace {

// Point 3 of the current dive put at `depth` through the point table's depth
// editor.
void typeDepthOfPoint3(MainWindow& window, double depth)
{
    auto* delegate = qobject_cast<SpinBoxDelegate*>(
        child<QTableView>(window, "tblViewlDivePoints")->itemDelegateForColumn(TblDivePointsModel::DepthColumn));
    QVERIFY(delegate);
    delegate->depthCallback(2, depth);
}

// The tissue graph at the start, then at the end of the current dive.
std::array<std::array<float, TissuesGraph::valueCount>, 2> shownTissues(MainWindow& window)
{
    QTest::mouseClick(child<QRadioButton>(window, "rbStartOfDive"), Qt::LeftButton);
    const auto start = window.tissuesGraph()->values();
    QTest::mouseClick(child<QRadioButton>(window, "rbEndOfDive"), Qt::LeftButton);
    return {start, window.tissuesGraph()->values()};
}

bool showsNoTissues(MainWindow& window)
{
    const auto shown = shownTissues(window);
    return std::all_of(shown.begin(), shown.end(), [](const auto& values) {
        return std::all_of(values.begin(), values.end(), [](float value) { return value == 0.0f; });
    });
}

} // namespace

class PlanningNoFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(mFiles.isValid()); }

    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    void diveWithoutFigures()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        const auto* runtime = child<QTextEdit>(window, "runtime");

        // The first dive edited beyond the limits, then the second one after it.
        chooseDive(window, 0);
        typeDepthOfPoint3(window, 1000);
        QVERIFY(runtime->toPlainText().contains(QStringLiteral("not computed")));
        QVERIFY(showsNoTissues(window));
        chooseDive(window, 1);
        QCOMPARE(window.plan().current, 1);
        QVERIFY(runtime->toPlainText().contains(QStringLiteral("not computed")));
        QVERIFY(showsNoTissues(window));

        // Saved, each dive ends as a new dive starts: nothing of the
        // computations before the edit.
        const QString path = mFiles.filePath(QStringLiteral("unfinished.diveplan"));
        mPrompts.answer(path);
        click(window, "btSaveSimulation");
        QList<planfile::DiveRecord> records;
        QString reason;
        QVERIFY2(planfile::read(path, records, reason), qPrintable(reason));
        QCOMPARE(records.size(), 2);
        for (const planfile::DiveRecord& record : records)
            QCOMPARE(planfilekit::tissueImage(record.tissues), planfilekit::tissueImage(PlannedDive().tissues));
        for (int slot = 0; slot < 2; ++slot)
            QCOMPARE(window.plan().plannedDive(slot)->otuTotal, 0.0f);

        // Mended, the first dive gives the second one its start again.
        chooseDive(window, 0);
        typeDepthOfPoint3(window, 20);
        chooseDive(window, 1);
        QVERIFY(!runtime->toPlainText().contains(QStringLiteral("not computed")));
        const auto shown = shownTissues(window);
        QCOMPARE(shown[0], std::to_array(window.plan().plannedDive(0)->tissues.N2));
        QCOMPARE(shown[1], std::to_array(currentDive(window)->tissues.N2));
        QVERIFY(shown[1][0] > 0.0f);
    }

private:
    testkit::PromptRecorder mPrompts;
    QTemporaryDir mFiles;
};

MAREVANE_TEST_MAIN(PlanningNoFiguresTest)
#include "tst_planningnofigures.moc"
