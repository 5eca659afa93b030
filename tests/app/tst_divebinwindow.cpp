// Binary dive files in the main window: opened from the File menu and
// dropped on the graph, and refused with the reader's reason while the
// shown dive stays.

#include "diveprofiles.h"
#include "fileopening.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "uddfdives.h"
#include "widgetgrab.h"
#include "windowlanguage.h"

#include "divemodel/binaryfile.h"
#include "divemodel/diveanalysis.h"

#include <QDataStream>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A file of another layout version.
QByteArray versionTwoFile()
{
    // Builds the bytes of a file that differs from a valid one only in its layout version: a
    // byte-array tag, the version 2 as a 32-bit integer and an empty byte array as body, so the
    // reader must refuse it on the version alone.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pinning the stream version keeps these bytes the same whichever Qt 6 release runs the test.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << QByteArray("BrenmokBinaryFile") << qint32(2) << QByteArray();
    return bytes;
}

} // namespace

class DivebinWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Writes the three files every test reads, once for the whole run, into the temporary folder:
    // the dive as written, a copy with one sample too deep, and the version 2 file.
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        mWritten = testkit::mixedGasDive(1720945230);
        mWritten.computerName = QStringLiteral("Owner");
        mWritten.site = QStringLiteral("La Gabinière");
        mWritten.surfacePressure = 1013;
        QVERIFY(BinaryFile().write(mFiles.filePath("written.divebin"), mWritten));
        Dive deep = mWritten;
        // lines[3] is the fourth sample, which is why the expected refusal reads "Sample 4": the
        // reader counts samples from one.
        deep.lines[3].depth = 12000.0;
        QVERIFY(BinaryFile().write(mFiles.filePath("deep.divebin"), deep));
        testkit::writeTestFile(mFiles.filePath("version2.divebin"), versionTwoFile());
    }

    // Clearing the recorder lets each test count only the prompts its own actions raised.
    void init()
    {
        QVERIFY(testkit::freshDataFolderWithFileOpen());
        mPrompts.clear();
    }

    // Each test's window lives on the stack, so by cleanup it must have been destroyed and the
    // static instance pointer reset to null.
    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void openedFromTheFileMenu()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        // The answer is queued before the click; the recorder returns this path to the open-file
        // prompt and records that prompt, which the next lines check by count and kind.
        mPrompts.answer(mFiles.filePath("written.divebin"));
        QVERIFY(testkit::clickFileOpen(window));

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("openFile"));
        const Dive& dive = window.currentDive();
        const QString difference = testkit::firstDifference(dive, mWritten);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(dive.name, mWritten.name);
        QCOMPARE(dive.site, mWritten.site);
        QCOMPARE(dive.format, int(DiveFormat::Binary));
        // Compares addresses: the graph must draw the window's current dive object itself, not a
        // separate copy of it.
        QCOMPARE(window.diveLogView()->getDiveProfile(), &dive);
        QVERIFY(window.findChild<QPushButton*>("btStoreDive")->isEnabled());
        // A PNG for a person to look at.
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("marevane-divebin-open.png")));
    }

    void droppedFileIsShown()
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        // A drop names the file directly, so no prompt at all may be recorded.
        testkit::dropOnTheView(window, mFiles.filePath("written.divebin"));
        QVERIFY(mPrompts.records().isEmpty());
        const QString difference = testkit::firstDifference(window.currentDive(), mWritten);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(window.diveLogView()->getDiveProfile(), &window.currentDive());
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("marevane-divebin-drop.png")));
    }

    void refusedFileKeepsTheShownDive_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // Each expected text is the fixed first line followed, on its own line, by the reason the
        // reader gave.
        const QString version = "Impossible to open file\nThe file's layout version 2 is not one this program reads.";
        const QString deep = "Impossible to open file\nSample 4: the depth 12000 is out of range.";
        QTest::newRow("opened, version 2") << false << "version2.divebin" << version;
        QTest::newRow("dropped, version 2") << true << "version2.divebin" << version;
        QTest::newRow("opened, too deep") << false << "deep.divebin" << deep;
        QTest::newRow("dropped, too deep") << true << "deep.divebin" << deep;
    }
    void refusedFileKeepsTheShownDive()
    {
        QFETCH(bool, drop);
        QFETCH(QString, file);
        QFETCH(QString, text);
        MainWindow window;
        window.show();
        // A good dive is shown first, so the checks below can tell that the refused file left it
        // in place.
        QVERIFY(window.loadDiveProfile(mFiles.filePath("written.divebin")));
        QPushButton* store = window.findChild<QPushButton*>("btStoreDive");
        // Disabled by hand so the last check shows a refused file never enables the store button
        // as a newly loaded file dive would.
        store->setEnabled(false);

        QVERIFY(testkit::bringInFile(window, mPrompts, mFiles.filePath(file), drop));
        QVERIFY2(testkit::lastBoxIsError(mPrompts, text), qPrintable(text));
        QVERIFY(testkit::firstDifference(window.currentDive(), mWritten).isEmpty());
        QCOMPARE(window.currentDive().name, mWritten.name);
        QCOMPARE(window.diveLogView()->getDiveProfile(), &window.currentDive());
        QVERIFY(!store->isEnabled());
    }

    // The window sits in its own block so it is destroyed before the records are read; its two
    // drops give two error boxes in drop order, deep file first.
    void refusalInFrench()
    {
        const testkit::ChosenLanguage french("fr");
        QVERIFY(french.loaded());
        {
            MainWindow window;
            testkit::dropOnTheView(window, mFiles.filePath("deep.divebin"));
            testkit::dropOnTheView(window, mFiles.filePath("version2.divebin"));
        }
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(mPrompts.records().at(0).text,
                 QString::fromUtf8("Impossible d'ouvrir le fichier\n"
                                   "Point 4 : la profondeur 12000 est hors limites."));
        QCOMPARE(mPrompts.records().at(1).text,
                 QString::fromUtf8("Impossible d'ouvrir le fichier\n"
                                   "Ce programme ne lit pas les fichiers de version 2."));
    }

private:
    // Holds the three test files for the whole run; initTestCase fails if the folder could not be
    // made.
    QTemporaryDir mFiles;
    Dive mWritten;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DivebinWindowTest)
#include "tst_divebinwindow.moc"
