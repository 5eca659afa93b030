// The planning tab as the window builds it: a picture of it with the
// three-dive plan, each dive's settings, the diver type's gases, the
// gradient-factor row, and what the window hands to the graphics library.
#include "testenvironment.h"

#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"
#include "widgetgrab.h"

#include "graphics/divepoint.h"
#include "planner/planneddive.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace planningtabkit;

class PlanningTabSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshDataFolder();
        mPrompts.clear();
    }

    // The tab with the three-dive plan, for a person to look at.
    void threeDivePlanPicture()
    {
        MainWindow window;
        QVERIFY(showPlanningTab(window, QSize(1600, 900)));
        fillThreeDivePlan(window);
        QCOMPARE(window.plan().current, 2);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText().contains(QStringLiteral("CNS")));
        QVERIFY(testkit::grabToPng(window, QDir::current().absoluteFilePath("planningtab.png")));
    }

    // A switch shows each dive's own settings, 1012 mbar included.
    void settingsFollowTheDive()
    {
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        click(window, "btAddDive");
        auto* pressure = child<QSpinBox>(window, "spSurfPressure");
        pressure->setValue(1012);
        child<QComboBox>(window, "cbWaterType")->setCurrentIndex(1);
        QCOMPARE(currentDive(window)->waterType, 1);
        child<QTimeEdit>(window, "edSurfaceInterval")->setTime(QTime(3, 30));
        QCOMPARE(currentDive(window)->surfaceInterval, 12600);

        chooseDive(window, 0);
        QCOMPARE(pressure->value(), 1013);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 0);
        QVERIFY(!child<QWidget>(window, "edSurfaceInterval")->isEnabled());
        chooseDive(window, 1);
        QCOMPARE(pressure->value(), 1012);
        QCOMPARE(currentDive(window)->surfacePressureBar, 1.012f);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 1);
        QCOMPARE(child<QTimeEdit>(window, "edSurfaceInterval")->time(), QTime(3, 30));

        // A new dive shows its own values, not the ones shown before it.
        click(window, "btAddDive");
        QCOMPARE(pressure->value(), 1013);
        QCOMPARE(child<QComboBox>(window, "cbWaterType")->currentIndex(), 0);
    }

    void diverTypeEntries()
    {
        MainWindow window;
        auto* gases = child<QComboBox>(window, "cbGases");
        const auto entries = [gases] {
            QStringList texts;
            for (int i = 0; i < gases->count(); ++i)
                texts.append(gases->itemText(i));
            return texts;
        };
        const QStringList all = {"Air", "Nx40", "Air + OxyAR", "Air + OxySR", "CF Oxy"};
        QCOMPARE(entries(), all);
        child<QComboBox>(window, "cbDiverType")->setCurrentIndex(1);
        QCOMPARE(entries(), (QStringList{"Air", "Nx40"}));
        child<QComboBox>(window, "cbDiverType")->setCurrentIndex(0);
        QCOMPARE(entries(), all);
    }

    // The gradient-factor row, when shown, sets the factors of the computation.
    void gradientFactorRow()
    {
        freshDataFolder(true, true);
        MainWindow window;
        window.show();
        fillThreeDivePlan(window);
        // The second dive has a stop deep enough for the low factor to count.
        chooseDive(window, 1);
        const QString atDefault = child<QTextEdit>(window, "runtime")->toPlainText();
        child<QSpinBox>(window, "spGfLow")->setValue(30);
        QVERIFY(child<QTextEdit>(window, "runtime")->toPlainText() != atDefault);
        child<QSpinBox>(window, "spGfLow")->setValue(80);
        QCOMPARE(child<QTextEdit>(window, "runtime")->toPlainText(), atDefault);
    }

    // What the window handed to the graphics library goes with it.
    void hooksGoWithTheWindow()
    {
        {
            MainWindow window;
            QVERIFY(DivePoint::contextMenu);
            QVERIFY(DiveProfileItem::mLogCallback);
            click(window, "btAddDive");
        }
        QCOMPARE(DivePoint::contextMenu, nullptr);
        QVERIFY(!DiveProfileItem::mLogCallback);
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlanningTabSetupTest)
#include "tst_planningtabsetup.moc"
