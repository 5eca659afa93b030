// A later dive of a plan as the planning tab shows it: computed from the
// earlier dives as they are and the settings shown, whatever was clicked
// before.

#include "testenvironment.h"

#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "plantestsupport.h"
#include "promptrecorder.h"

#include "planner/planneddive.h"
#include "planner/runtabletext.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace planningtabkit;

// Something a person does on the tab with the three-dive plan.
using PlanChange = std::function<void(MainWindow&)>;
Q_DECLARE_METATYPE(PlanChange)

namespace {

const QSize kWindowSize(1400, 800);
constexpr int kSecondDive = 1;
constexpr int kThirdDive = 2;

// Types a whole number in a spin box as a person does: its text selected,
// the digits, Enter.
void typeInto(QAbstractSpinBox* box, int value)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

void typeInto(MainWindow& window, const char* box, int value)
{
    typeInto(child<QAbstractSpinBox>(window, box), value);
}

// A value typed in a spin box of the tab with the first dive shown.
PlanChange typedOnFirstDive(const char* box, int value)
{
    return [box, value](MainWindow& window) {
        chooseDive(window, 0);
        typeInto(window, box, value);
    };
}

// The gradient factors the boxes show.
gfs_t shownFactors(MainWindow& window)
{
    return gfs_t(static_cast<unsigned char>(child<QSpinBox>(window, "spGfLow")->value()),
                 static_cast<unsigned char>(child<QSpinBox>(window, "spGfhigh")->value()));
}

// The figures a dive's computation shows: the run table and the tissues it
// ends with.
struct DiveFigures
{
    QString runTable;
    std::array<float, TissuesGraph::valueCount> tissues{};

    bool operator==(const DiveFigures&) const = default;
};

DiveFigures shownFigures(MainWindow& window)
{
    return {child<QTextEdit>(window, "runtime")->toPlainText(), window.tissuesGraph()->values()};
}

// The third dive as the tab shows it when chosen, after the second one when
// `viaSecond`.
DiveFigures thirdDiveShown(MainWindow& window, bool viaSecond)
{
    if (viaSecond)
        chooseDive(window, kSecondDive);
    chooseDive(window, kThirdDive);
    return shownFigures(window);
}

// The figures of the third dive of the window's plan computed anew with the
// factors the boxes show.
DiveFigures thirdDiveAnew(MainWindow& window)
{
    plantest::RecordedPlan fresh;
    gfs_t factors = shownFactors(window);
    plantest::computeAnew(window.plan(), fresh, &factors);
    RunTableText table;
    for (const LinePlan& row : std::as_const(fresh.recorder.rows))
        table.add(row);
    QTextDocument document;
    document.setHtml(table.html());
    DiveFigures figures{document.toPlainText(), {}};
    const float* nitrogen = fresh.plannedDive(kThirdDive)->tissues.N2;
    std::copy(nitrogen, nitrogen + figures.tissues.size(), figures.tissues.begin());
    return figures;
}

// The rows of a run table that differ from another's, for a failure to show.
QString differingRows(const QString& shown, const QString& expected)
{
    const QStringList a = shown.split('\n');
    const QStringList b = expected.split('\n');
    QStringList differ;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            differ.append(QStringLiteral("'%1' instead of '%2'").arg(a.value(i).trimmed(), b.value(i).trimmed()));
    return differ.isEmpty() ? QStringLiteral("the tissues differ") : differ.join(QStringLiteral("; "));
}

// The third dive shown directly and after the second, each time in a window
// of its own that `prepare` sets up, and computed anew: what differs between
// them, empty when nothing does.
QString orderProblem(const PlanChange& prepare)
{
    std::array<DiveFigures, 2> shown;
    DiveFigures anew;
    for (const bool viaSecond : {false, true}) {
        MainWindow window;
        if (!showPlanningTab(window, kWindowSize))
            return QStringLiteral("the tab does not show");
        prepare(window);
        if (QTest::currentTestFailed())
            return {};
        shown[viaSecond] = thirdDiveShown(window, viaSecond);
        if (viaSecond)
            anew = thirdDiveAnew(window);
    }
    if (shown[false] != shown[true])
        return QStringLiteral("chosen directly, then after the second dive: ") +
               differingRows(shown[false].runTable, shown[true].runTable);
    if (shown[false] != anew)
        return QStringLiteral("shown, then computed anew: ") + differingRows(shown[false].runTable, anew.runTable);
    return {};
}

// A depth typed in the point table's editor of a row; what went wrong, empty
// when nothing did.
QString pointTableDepthTyped(MainWindow& window, int row, int depth)
{
    auto* editor = openEditor<QDoubleSpinBox>(window, row, TblDivePointsModel::DepthColumn);
    if (!editor)
        return QStringLiteral("no depth editor");
    typeInto(editor, depth);
    return {};
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PlanningSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(mFiles.isValid()); }

    void init()
    {
        // With the gradient-factor row.
        freshDataFolder(true, true);
        mPrompts.clear();
    }

    // After any change on the tab, the third dive shows the same figures
    // whether it is chosen directly or after the second dive, and they are
    // those of the whole plan computed anew in slot order: the settings that
    // serve every dive, the settings of the first dive and its points.
    void laterDiveFollowsThePlanShown_data()
    {
        QTest::addColumn<PlanChange>("change");
        QTest::newRow("factors changed on the second dive, back on the third") << PlanChange([](MainWindow& window) {
            chooseDive(window, kSecondDive);
            typeInto(window, "spGfLow", 30);
            typeInto(window, "spGfhigh", 70);
            chooseDive(window, kThirdDive);
            typeInto(window, "spGfLow", 80);
            typeInto(window, "spGfhigh", 80);
        });
        QTest::newRow("low factor on the first dive") << typedOnFirstDive("spGfLow", 30);
        QTest::newRow("high factor on the first dive") << typedOnFirstDive("spGfhigh", 60);
        QTest::newRow("surface pressure of the first dive") << typedOnFirstDive("spSurfPressure", 800);
        QTest::newRow("water of the first dive") << PlanChange([](MainWindow& window) {
            chooseDive(window, 0);
            QTest::keyClick(child<QComboBox>(window, "cbWaterType"), Qt::Key_Down);
        });
        QTest::newRow("effort on the first dive") << PlanChange([](MainWindow& window) {
            chooseDive(window, 0);
            QTest::mouseClick(effortButton(window, 0), Qt::LeftButton);
        });
        QTest::newRow("point of the first dive dragged") << PlanChange([](MainWindow& window) {
            chooseDive(window, 0);
            pressOnPoint(window, 2);
            const QPoint to = viewPointAt(window, 900, 36);
            dragMove(window, to);
            sendToGraph(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        });
        QTest::newRow("depth of the first dive typed in the point table") << PlanChange([](MainWindow& window) {
            chooseDive(window, 0);
            QCOMPARE(pointTableDepthTyped(window, 4, 40), QString());
        });
        QTest::newRow("point of the first dive deleted in the point table") << PlanChange([](MainWindow& window) {
            chooseDive(window, 0);
            auto* table = child<QTableView>(window, "tblViewlDivePoints");
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(10, TblDivePointsModel::DeleteColumn)).center());
            QCOMPARE(window.plan().plannedDive(0)->lines.size(), 19);
        });
        QTest::newRow("first dive replaced by a default dive") << PlanChange([this](MainWindow& window) {
            chooseDive(window, 0);
            mPrompts.answer(QMessageBox::Yes);
            click(window, "btNewReplace");
            QCOMPARE(window.plan().plannedDive(0)->lines.size(), 3);
        });
    }

    void laterDiveFollowsThePlanShown()
    {
        QFETCH(PlanChange, change);
        QCOMPARE(orderProblem([&change](MainWindow& window) {
                     fillThreeDivePlan(window);
                     change(window);
                 }),
                 QString());
    }

    // A plan file's later dives start from the earlier dives the tab shows,
    // not from the end states the file kept: the third dive reads the same
    // whether the second was opened first or not.
    void loadedPlanFollowsThePlanShown()
    {
        const QString path = mFiles.filePath(QStringLiteral("three.diveplan"));
        {
            MainWindow window;
            QVERIFY(showPlanningTab(window, kWindowSize));
            fillThreeDivePlan(window);
            mPrompts.answer(path);
            click(window, "btSaveSimulation");
            QVERIFY(QFile::exists(path));
        }
        QCOMPARE(orderProblem([this, &path](MainWindow& window) {
                     mPrompts.answer(path);
                     click(window, "btLoadSimulation");
                     QCOMPARE(window.plan().current, 0);
                 }),
                 QString());
    }

    // A saved plan holds the end state of each dive as the plan shown gives
    // it, whichever dives were shown since the first one changed.
    void savedPlanFollowsThePlanShown()
    {
        std::array<QByteArray, 2> saved;
        QByteArray anew;
        for (const bool viaLater : {false, true}) {
            MainWindow window;
            QVERIFY(showPlanningTab(window, kWindowSize));
            fillThreeDivePlan(window);
            chooseDive(window, 0);
            typeInto(window, "spSurfPressure", 800);
            if (viaLater) {
                chooseDive(window, kSecondDive);
                chooseDive(window, kThirdDive);
                chooseDive(window, 0);
            }
            const QString path = mFiles.filePath(QStringLiteral("saved%1.diveplan").arg(viaLater));
            mPrompts.answer(path);
            click(window, "btSaveSimulation");
            saved[viaLater] = fileBytes(path);
            if (viaLater) {
                plantest::RecordedPlan fresh;
                gfs_t factors = shownFactors(window);
                plantest::computeAnew(window.plan(), fresh, &factors);
                const QString freshPath = mFiles.filePath(QStringLiteral("fresh.diveplan"));
                QVERIFY(fresh.savePlan(freshPath));
                anew = fileBytes(freshPath);
            }
        }
        QVERIFY(!saved[false].isEmpty());
        QVERIFY(saved[false] == saved[true]);
        QVERIFY(saved[false] == anew);
    }

private:
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlanningSeriesTest)
#include "tst_planningseries.moc"
