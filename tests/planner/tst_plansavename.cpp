// The name a plan is saved under through the planning tab's save button, the
// file dialogs answered from a script: whatever is typed, the load dialog
// lists the file and loads it.

#include "testenvironment.h"

#include "diveprofiles.h"
#include "planfilekit.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"
#include "promptrecorder.h"

#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace planningtabkit;

namespace {

// The file name patterns of a file dialog's filter, "(*.a *.b)" giving "*.a"
// and "*.b", as the dialog lists the files of a folder by them.
QStringList patternsOf(const QString& filter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    return patterns.match(filter).captured(1).split(' ', Qt::SkipEmptyParts);
}

} // namespace

class PlanSaveNameTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { loadLanguage(QStringLiteral("en")); }

    void init()
    {
        freshDataFolder();
        mPrompts.clear();
        QVERIFY(mFiles.isValid());
        for (const QString& name : QDir(mFiles.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(mFiles.filePath(name)));
    }

    void savedUnderALoadableName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("a name without a suffix") << "sortie" << "sortie.diveplan";
        QTest::newRow("a name with the plan suffix") << "sortie.diveplan" << "sortie.diveplan";
        QTest::newRow("a name with another suffix") << "sortie.v2" << "sortie.v2.diveplan";
    }

    void savedUnderALoadableName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        MainWindow window;
        QVERIFY(showPlanningTab(window));
        click(window, "btAddDive");
        click(window, "btAddDive");
        child<QSpinBox>(window, "spSurfPressure")->setValue(950);
        // A loaded plan shows its first dive.
        chooseDive(window, 0);
        const QString saved = planfilekit::fingerprint(window.plan());
        mPrompts.answer(mFiles.filePath(typed));
        click(window, "btSaveSimulation");
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(QDir(mFiles.path()).entryList(QDir::Files), QStringList{written});

        mPrompts.answer(QMessageBox::Yes);
        click(window, "btNewSimulation");
        QCOMPARE(window.plan().currentDiveProfile(), nullptr);
        // The load dialog lists the folder's files by its filter.
        mPrompts.clear();
        click(window, "btLoadSimulation");
        QCOMPARE(mPrompts.records().size(), 1);
        const QStringList listed = QDir(mFiles.path()).entryList(patternsOf(mPrompts.records().first().filter), QDir::Files);
        QCOMPARE(listed, QStringList{written});
        mPrompts.answer(mFiles.filePath(listed.first()));
        click(window, "btLoadSimulation");
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(planfilekit::fingerprint(window.plan()), saved);
    }

    // A plan already saved under the name with the suffix is replaced only
    // when the diver says so, as the dialog asks for the name typed.
    void replacingAPlanTypedWithoutItsSuffix_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString title = QStringLiteral("Save Plan");
        const QString text = QStringLiteral("sortie.diveplan already exists.\nDo you want to replace it?");
        QTest::newRow("replaced") << "en" << int(QMessageBox::Yes) << true << title << text;
        QTest::newRow("kept") << "en" << int(QMessageBox::No) << false << title << text;
        QTest::newRow("kept, in French") << "fr" << int(QMessageBox::No) << false << "Enregistrer le plan"
                                         << "sortie.diveplan existe déjà.\nVoulez-vous le remplacer ?";
    }

    void replacingAPlanTypedWithoutItsSuffix()
    {
        QFETCH(QString, language);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
        const QString path = mFiles.filePath(QStringLiteral("sortie.diveplan"));
        const QByteArray before(4, '\0');
        testkit::writeTestFile(path, before);
        MainWindow window;
        window.show();
        click(window, "btAddDive");
        mPrompts.answer(mFiles.filePath(QStringLiteral("sortie")));
        mPrompts.answer(QMessageBox::StandardButton(answer));
        click(window, "btSaveSimulation");
        QCOMPARE(mPrompts.records().size(), 2);
        const testkit::PromptRecord& question = mPrompts.records().last();
        QCOMPARE(question.kind, QStringLiteral("question"));
        QCOMPARE(question.title, title);
        QCOMPARE(question.text, text);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll() != before, replaced);
        QCOMPARE(QDir(mFiles.path()).entryList(QDir::Files), QStringList{QStringLiteral("sortie.diveplan")});
    }

private:
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(PlanSaveNameTest)
#include "tst_plansavename.moc"
