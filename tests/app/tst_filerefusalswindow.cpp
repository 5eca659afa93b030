// Damaged dive files opened in the main window, from the File menu or
// dropped on the graph: the box names the gas or the place in the file as
// the file counts it, in the chosen language, and a valid mixture written
// with float digits opens.

#include "divebinbytes.h"
#include "diveprofiles.h"
#include "fileopening.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "uddfdocuments.h"
#include "windowlanguage.h"

#include "divemodel/binaryfile.h"

#include <QDir>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using testkit::at;
using testkit::samples;
using testkit::uddfDocument;

// A ".divebin" file of a dive with one gas, "Fond", of `o2` % oxygen.
QByteArray divebinFile(int o2)
{
    // Two samples are enough for the file to hold a dive. The single gas has the id "OC1" and the
    // name "Fond".
    Dive dive;
    dive.lines = {testkit::diveLine(0, 0), testkit::diveLine(60, 10)};
    DiveGas gas;
    gas.mId = QStringLiteral("OC1");
    gas.mName = QStringLiteral("Fond");
    dive.gases = {gas};
    // The oxygen value is set in the encoded form of the first entry of "gases", so the file can
    // carry any number. The rows below show it read as a percentage: 500 is reported as 5 and -20
    // as -0.2.
    return testkit::divebinFile(testkit::changedPayload(
        dive, [o2](QCborMap& form) { testkit::setInFirst(form, QStringLiteral("gases"), QStringLiteral("o2"), o2); }));
}

} // namespace

class FileRefusalsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(mFiles.isValid()); }

    void init()
    {
        // Each test starts with a fresh data folder set up for opening files.
        QVERIFY(testkit::freshDataFolderWithFileOpen());
        mPrompts.clear();
    }

    // Once a test's window is destroyed, the global instance pointer must be null again, so no
    // window outlives its test.
    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void refusalNamesWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // Each expected message is this heading, a newline, and then the detail naming the bad
        // value.
        const QString unreadable = QStringLiteral("Impossible to open file\n");
        const QString unreadableInFrench = QStringLiteral("Impossible d'ouvrir le fichier\n");
        // 500 K, 226.85 °C, on the only waypoint, which comes after 0 s.
        const QByteArray hot = uddfDocument(samples({at(60, "10", {}, "500")}));
        // Waypoints are counted from 1 in the message.
        QTest::newRow("one hot waypoint, opened")
            << "hot.uddf" << hot << false << "en" << unreadable + "Waypoint 1: the temperature 226.85 is out of range.";
        QTest::newRow("one hot waypoint, dropped, in French")
            << "hot.uddf" << hot << true << "fr"
            << unreadableInFrench + QString::fromUtf8("Point 1 : la température 226.85 est hors limites.");
        // This extra first line belongs to the file, so the reported line number counts it along
        // with the CSV lines after it.
        QByteArray tab = "Dive exported by another program\n";
        tab += testkit::csvImportText({testkit::diveLine(0, 1), testkit::diveLine(30, 10), testkit::diveLine(60, 10),
                                       testkit::diveLine(90, 10, 999726, 0)});
        QTest::newRow("fifth line of a TAB file")
            << "hot.csv" << tab << false << "en" << unreadable + "Line 5: the temperature 999726 is out of range.";
        QTest::newRow("fifth line of a TAB file, in French")
            << "hot.csv" << tab << false << "fr"
            << unreadableInFrench + QString::fromUtf8("Ligne 5 : la température 999726 est hors limites.");
        // The gas is named by its "Fond" name in quotes, or in French guillemets.
        QTest::newRow("divebin oxygen 500, dropped")
            << "rich.divebin" << divebinFile(500) << true << "en"
            << unreadable + "Gas \"Fond\": the oxygen fraction 5 is out of range.";
        QTest::newRow("divebin oxygen -20, opened, in French")
            << "poor.divebin" << divebinFile(-20) << false << "fr"
            << unreadableInFrench + QString::fromUtf8("Gaz « Fond » : la fraction d'oxygène -0.2 est hors limites.");
        // 0.5 + 0.601 = 1.101, above 1. The mix has no name, so the message uses its id "OC1".
        QTest::newRow("UDDF 50 and 60.1 per cent")
            << "rich.uddf"
            << uddfDocument(samples({at(0, "1")}), "<mix id=\"OC1\"><o2>0.5</o2><he>0.601</he></mix>")
            << false << "en" << unreadable + "Gas \"OC1\": oxygen and helium add up to 1.101, more than the whole.";
    }
    void refusalNamesWhatTheFileHolds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, drop);
        QFETCH(QString, language);
        QFETCH(QString, text);
        const QString path = testkit::writeTestFile(mFiles.filePath(name), contents);
        // Only the French translation is loaded; for English the untranslated strings are used, so
        // loaded() must be false.
        const bool french = language == "fr";
        const testkit::ChosenLanguage chosen(language);
        QCOMPARE(chosen.loaded(), french);
        MainWindow window;
        window.show();
        // A drop needs no dialog. Opening from the menu answers the file dialog first and uses the
        // menu titles of the chosen language.
        if (drop) {
            testkit::dropOnTheView(window, path);
        } else {
            mPrompts.answer(path);
            QVERIFY(testkit::clickMenuBar(*window.menuBar(), french ? "Fichier" : "File", french ? "Ouvrir" : "Open"));
        }
        // A refused file leaves the window with no dive.
        QVERIFY(window.currentDive().lines.isEmpty());
        QVERIFY(!mPrompts.records().isEmpty());
        // The critical box is the last prompt; in the menu-opened rows the open-file dialog comes
        // before it.
        const testkit::PromptRecord& box = mPrompts.records().last();
        QCOMPARE(box.kind, QString("critical"));
        QCOMPARE(box.text, text);
    }

    // 0.2 and 0.8 in single precision, printed to nine digits by another
    // program: the heliox it is, shown in the gas table.
    void floatDigitsHelioxOpens()
    {
        const QString path = testkit::writeTestFile(
            mFiles.filePath("heliox.uddf"),
            uddfDocument(samples({at(0, "1"), at(60, "30")}),
                         "<mix id=\"OC1\"><o2>0.200000003</o2><he>0.800000012</he></mix>"));
        MainWindow window;
        window.show();
        // The only prompt is the open-file dialog; the digits add up to 1.000000015, yet no error
        // box appears.
        QVERIFY(testkit::bringInFile(window, mPrompts, path, false));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("openFile"));
        const QTableWidget* gases = window.findChild<QTableWidget*>("tblGases");
        QCOMPARE(gases->rowCount(), 1);
        // The name and the whole percentages 20 and 80 are shown without the float noise in the
        // file.
        QCOMPARE(gases->item(0, 0)->text(), QString("Hx20/80"));
        QCOMPARE(gases->item(0, 1)->text(), QString("20"));
        QCOMPARE(gases->item(0, 2)->text(), QString("80"));
    }

private:
    // Holds every file written by these tests and is removed with the test object.
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(FileRefusalsWindowTest)
#include "tst_filerefusalswindow.moc"
