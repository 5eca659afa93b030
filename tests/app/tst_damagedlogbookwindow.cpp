/*
 * Builds damaged logbook files and then drives a MainWindow over them with clicks and dialog
 * answers, checking which dives it lists, what figures it shows and which message boxes it raises.
 * Each test writes its logbook through DiveDb or the older-version writers, sets an empty database
 * path, damages the file with a testkit::damage helper, and only then constructs the window, so
 * the damage is met on opening or later. The PromptRecorder member records every box shown and
 * answers file and dialog prompts in turn. init gives each test an empty data folder and an empty
 * record.
 */
#include "damagedlogbook.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "diveprofiles.h"
#include "divelistrows.h"
#include "divelistopen.h"
#include "filecheckwatch.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "olderlogbook.h"
#include "promptrecorder.h"
#include "rawsqlite.h"
#include "testenvironment.h"
#include "windowlanguage.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The English sentence that every damage message checked here ends with; tests that expect a
// reason join it after that reason and a newline, and the french rows spell out its translation
// whole.
const QString kDamaged = QStringLiteral("The logbook is damaged: to keep the dives it holds, nothing more is written "
                                        "to it until the program is started again. Its dives can still be read.");

// The logbook file each test builds and damages before the window is constructed;
// storeIntoADamagedLogbookSaysSo builds the same path itself.
QString logbookPath()
{
    return testkit::appDataFolder() + "/diveDB.db";
}

// The duration and depth cells of the dive's row.
QString figuresOf(MainWindow& window, const QString& name)
{
    // A dive missing from the list gives a text no figures can equal, so the comparison fails with
    // a readable value instead of dereferencing null.
    QTableWidgetItem* item = testkit::itemOf(window, name);
    if (!item)
        return QStringLiteral("not listed");
    QTableWidget* dives = testkit::list(window);
    // Columns 2 and 3 of the dive's row joined by one space; the undamaged Reef dive, for
    // instance, gives "09:58 21.5m".
    return dives->item(item->row(), 2)->text() + ' ' + dives->item(item->row(), 3)->text();
}

} // namespace

// Damaged logbooks in the window: the diver is told in words, in the chosen
// language, every dive that can be read stays listed, and nothing more is
// stored.
class DamagedLogbookWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The data folder is emptied and made again, and the record cleared, so the count of boxes
        // checked after the window opens covers only this test.
        QDir(testkit::appDataFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(testkit::appDataFolder()));
        mPrompts.clear();
        testkit::setNextLogbookOpening(false);
    }

    // Empties the default connection's connect options; the false argument looks the connection up
    // without opening it.
    void cleanup() { QSqlDatabase::database(QSqlDatabase::defaultConnection, false).setConnectOptions(); }

    // A damaged logbook of an older version, which therefore cannot be
    // upgraded, lists every dive: one whose samples cannot be read with
    // figures of 0, and opening it says why. The message at start says what
    // the list shows.
    void damagedOlderLogbookListsEveryDive_data()
    {
        // kind picks how the logbook is built and damaged: "older" and "added" flip the first page
        // of samples, "cut" removes the last three pages; unreadable names the dive whose figures
        // then read as zero.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("older, a page of samples unreadable") << "older" << "Reef";
        QTest::newRow("dives added by an older version, a page unreadable") << "added" << "Reef";
        QTest::newRow("older, cut short") << "cut" << "Cave";
    }
    void damagedOlderLogbookListsEveryDive()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unreadable);
        const QList<Dive> dives = testkit::threeDives();
        QString built;
        // For "added", today's DiveDb creates the file first and the path is then set empty, so
        // the dives are added to it as an older version would add them.
        if (kind == "added") {
            QCOMPARE(DiveDb::instance()->setDatabase(logbookPath()), int(DiveDb::Success));
            DiveDb::instance()->setDatabase(QString());
            built = testkit::addDivesAsAnOlderVersion(logbookPath(), 1, dives);
        } else {
            built = testkit::writeOlderLogbook(logbookPath(), testkit::LogbookVersion::Older, dives);
        }
        QVERIFY2(built.isEmpty(), qPrintable(built));
        const QString damaged = kind == "cut" ? testkit::damage::lastPagesCut(logbookPath(), 3)
                                              : testkit::damage::firstSamplePageFlipped(logbookPath());
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));

        MainWindow window;
        // Every dive is listed despite the damage; the names are sorted so the check does not rest
        // on the list's order.
        QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef", "Wreck"}));
        const QMap<QString, QString> figures{
            {"Reef", "09:58 21.5m"}, {"Wreck", "13:18 32.0m"}, {"Cave", "11:38 18.0m"}};
        // The map iterates Cave, Reef, Wreck; only the dive named by unreadable must show zero
        // duration and depth, the others their own figures.
        for (auto dive = figures.cbegin(); dive != figures.cend(); ++dive)
            QCOMPARE(figuresOf(window, dive.key()), dive.key() == unreadable ? "00:00 0.0m" : dive.value());
        // One box at start, a warning: the failed upgrade is the first line and the damage
        // sentence the second.
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("warning"));
        QCOMPARE(mPrompts.records().first().title, QString("Database Error"));
        QCOMPARE(mPrompts.records().first().text,
                 "The logbook could not be upgraded: its dives are listed as they are.\n" + kDamaged);

        // Cleared so the checks below count only boxes raised by opening dives.
        mPrompts.clear();
        // Dive 2 is read whole, all 400 samples and no box; it is Wreck, which is still the
        // current dive at the end.
        testkit::openFromList(window, 2);
        QCOMPARE(window.currentDive().lines.size(), 400);
        QVERIFY(mPrompts.records().isEmpty());
        // The id of the dive that cannot be read: Reef, whose samples were on the flipped page, is
        // 1; Cave, cut off with the last pages, is 3.
        const int lost = unreadable == "Reef" ? 1 : 3;
        window.updateDiveList();
        QTableWidget* list = testkit::list(window);
        // The row is found by the id held in the first cell's UserRole data, then its second cell
        // is double-clicked to open it.
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->item(row, 0)->data(Qt::UserRole).toInt() == lost)
                testkit::doubleClickCell(*list->item(row, 1));
        }
        // Opening the lost dive raises one critical box, and the dive shown stays the one opened
        // before.
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("critical"));
        QCOMPARE(mPrompts.records().first().text, "Impossible to read profile\n" + kDamaged);
        QCOMPARE(window.currentDive().name, QString("Wreck"));
    }

    // A logbook of today's version found damaged at opening needs no
    // upgrade: the message at start says that it is damaged, and only that,
    // in the chosen language.
    void damagedLogbookOfTodaySaysSoAtStart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        const QString french = QString::fromUtf8(
            "Le carnet de plongée est endommagé : pour préserver les plongées qu'il contient, plus rien n'y "
            "est écrit avant le prochain démarrage du programme. Ses plongées peuvent toujours être lues.");
        // "cut" removes the last three pages of the file; "figures" flips the first leaf page of
        // the divefigures table. Only the french row expects translated text.
        QTest::newRow("cut short") << "en" << "cut" << kDamaged;
        QTest::newRow("kept figures unreadable") << "en" << "figures" << kDamaged;
        QTest::newRow("cut short, french") << "fr" << "cut" << french;
    }
    void damagedLogbookOfTodaySaysSoAtStart()
    {
        QFETCH(QString, language);
        QFETCH(QString, damage);
        QFETCH(QString, text);
        // Three dives are stored with today's DiveDb, so opening needs no upgrade and the warning
        // has no upgrade line.
        QCOMPARE(DiveDb::instance()->setDatabase(logbookPath()), int(DiveDb::Success));
        for (const Dive& dive : testkit::threeDives())
            QCOMPARE(DiveDb::instance()->storeDive(dive), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
        const QString damaged = damage == "cut" ? testkit::damage::lastPagesCut(logbookPath(), 3)
                                                : testkit::damage::firstLeafPageFlipped(logbookPath(), "divefigures");
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));

        // The language is chosen before the window is made, so its texts come out in it; loaded()
        // is true only for french, and the english rows run on the untranslated texts.
        const testkit::ChosenLanguage chosen(language);
        QCOMPARE(chosen.loaded(), language == "fr");
        MainWindow window;
        // Every dive is still listed, and the single warning carries only the damage sentence.
        QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef", "Wreck"}));
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("warning"));
        QCOMPARE(mPrompts.records().first().text, text);
    }

    // A logbook one of whose pages of dives cannot be read lists the dives
    // of its other pages, before and after it, and says at start that some
    // are missing; the listed ones open.
    void damagedPageOfDivesListsTheOthers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // The reason line for missing dives comes first, then the damage sentence.
        const QString english = "Some dives of the logbook cannot be read: they are not listed.\n" + kDamaged;
        const QString french = QString::fromUtf8(
            "Certaines plongées du carnet ne peuvent pas être lues : elles ne sont pas listées.\n"
            "Le carnet de plongée est endommagé : pour préserver les plongées qu'il contient, plus rien n'y "
            "est écrit avant le prochain démarrage du programme. Ses plongées peuvent toujours être lues.");
        QTest::newRow("older") << "older" << "en" << english;
        QTest::newRow("today's") << "today" << "en" << english;
        QTest::newRow("today's, french") << "today" << "fr" << french;
    }
    void damagedPageOfDivesListsTheOthers()
    {
        QFETCH(QString, version);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // 240 dives so that the dives table spans several pages and a middle leaf page has
        // readable pages on both sides, as the checks on the missing run require.
        constexpr int kDives = 240;
        QList<Dive> dives;
        for (int i = 1; i <= kDives; ++i)
            dives.append(testkit::makeDive(QStringLiteral("Dive %1").arg(i), "A1", 2, 10.0, 1700000000 + i * 86400));
        if (version == "older") {
            const QString built = testkit::writeOlderLogbook(logbookPath(), testkit::LogbookVersion::Older, dives);
            QVERIFY2(built.isEmpty(), qPrintable(built));
        } else {
            QCOMPARE(DiveDb::instance()->setDatabase(logbookPath()), int(DiveDb::Success));
            for (const Dive& dive : dives)
                QCOMPARE(DiveDb::instance()->storeDive(dive), int(DiveDb::Success));
            DiveDb::instance()->setDatabase(QString());
        }
        // Flips a leaf page from the middle of the dives table, for either version of logbook.
        const QString damaged = testkit::damage::leafPageFlipped(logbookPath(), "dives", testkit::damage::Leaf::Middle);
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        const testkit::ChosenLanguage chosen(language);
        QCOMPARE(chosen.loaded(), language == "fr");

        MainWindow window;
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("warning"));
        QCOMPARE(mPrompts.records().first().text, text);
        // The dives of the damaged page, one run of them, are missing.
        const QStringList listed = testkit::rowNames(window);
        // Collects the numbers of the dives whose names are not listed.
        QList<int> missing;
        for (int i = 1; i <= kDives; ++i) {
            if (!listed.contains(QStringLiteral("Dive %1").arg(i)))
                missing.append(i);
        }
        // Each number is either listed or missing, so the list holds no name outside the 240.
        QCOMPARE(listed.size() + missing.size(), kDives);
        QVERIFY(!missing.isEmpty());
        // The lost run lies inside: Dive 1 and Dive 240 come from the pages before and after the
        // damaged one; the listed names are printed on failure.
        QVERIFY2(missing.first() > 1 && missing.last() < kDives, qPrintable(listed.join(", ")));
        // The missing numbers form one run: 101 to 140, say, gives 140 − 101 + 1 = 40, the count
        // of missing dives.
        QCOMPARE(missing.last() - missing.first() + 1, missing.size());
        // Dives at both ends keep their figures: two samples, 00:02 and 10.0m.
        QCOMPARE(figuresOf(window, "Dive 1"), QString("00:02 10.0m"));
        QCOMPARE(figuresOf(window, QStringLiteral("Dive %1").arg(kDives)), QString("00:02 10.0m"));

        mPrompts.clear();
        // A listed dive opens by a double-click on its second cell, without any box.
        testkit::doubleClickCell(*testkit::list(window)->item(testkit::itemOf(window, "Dive 1")->row(), 1));
        QVERIFY(mPrompts.records().isEmpty());
        QCOMPARE(window.currentDive().name, QString("Dive 1"));
    }

    // A list that meets a page damaged while the program runs marks the
    // logbook damaged, and says so: the next store is refused, although the
    // whole-file check of the first write had passed before the damage came.
    void damageMetByTheListStopsStores()
    {
        // Creates the logbook with today's DiveDb and then sets an empty path, so dives can be
        // added straight into the file.
        QCOMPARE(DiveDb::instance()->setDatabase(logbookPath()), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
        // Enough dives for their figures to fill several pages.
        const QString added = testkit::addDivesWithoutSamples(logbookPath(), 1, 600);
        QVERIFY2(added.isEmpty(), qPrintable(added));
        // A CSV profile of three samples for the import later in the test.
        const QString file = mFiles.filePath("night.csv");
        testkit::writeTestFile(file, testkit::csvImportText(testkit::diveLines({{0, 0}, {600, 15}, {1200, 0}})));
        testkit::writeDataFile("options.ini", "[hidden]\nimport=1\n");

        // The window opens a sound file: all 600 dives are listed.
        MainWindow window;
        QCOMPARE(testkit::rowNames(window).size(), 600);
        // A first write: the whole file is checked, and sound.
        QTableWidget* list = testkit::list(window);
        QTableWidgetItem* renamed = testkit::itemOf(window, "Dive 2");
        QVERIFY(renamed);
        // The answer is set before the context menu opens the rename dialog: its line edit gets
        // "Arch" and the dialog is accepted.
        mPrompts.answerDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("Arch");
            return int(QDialog::Accepted);
        });
        // Opens the context menu at the centre of Dive 2's cell, then picks Rename.
        testkit::requestContextMenu(*list->viewport(), list->visualItemRect(renamed).center());
        QVERIFY(testkit::clickMenuAction("Rename"));
        QCoreApplication::processEvents();
        // The rename went through: this is the first write, whose whole-file check passed.
        QVERIFY(testkit::itemOf(window, "Arch"));
        mPrompts.clear();

        // The damage comes only now, after the check of the first write.
        const QString damaged = testkit::damage::firstLeafPageFlipped(logbookPath(), "divefigures");
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        // The header click on column 3 has the list read the figures again and meet the flipped
        // page; that alone raises one critical box.
        testkit::clickHeader(window, 3);
        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("critical"));
        QCOMPARE(mPrompts.records().first().text, "Impossible to read the dive list\n" + kDamaged);

        // The import takes the CSV file; the store then asks for a name, answered with "Night
        // dive".
        mPrompts.answer(file);
        QTest::mouseClick(window.findChild<QPushButton*>("btImportDive"), Qt::LeftButton);
        mPrompts.answerDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("Night dive");
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(window.findChild<QPushButton*>("btStoreDive"), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The last box belongs to the refused store.
        const testkit::PromptRecord& report = mPrompts.records().last();
        QCOMPARE(report.title, QString("Write Database Error"));
        QCOMPARE(report.text, "Impossible to write profile Night dive\n" + kDamaged);
        // Read straight from the file: still 600 dives, so Night dive was never written.
        testkit::RawSqlite raw(logbookPath());
        QCOMPARE(raw.value("SELECT COUNT(*) FROM dives").toInt(), 600);
    }

    void storeIntoADamagedLogbookSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // checkUnderWay holds back the whole-file check so that the store arrives before its
        // verdict.
        QTest::addColumn<bool>("checkUnderWay");
        const QString english = "Impossible to write profile Night dive\nThe logbook is damaged: to keep the dives "
                                "it holds, nothing more is written to it until the program is started again. Its "
                                "dives can still be read.";
        const QString french = QString::fromUtf8(
            "Impossible d'écrire le profil Night dive\nLe carnet de plongée est endommagé : "
            "pour préserver les plongées qu'il contient, plus rien n'y est écrit avant le "
            "prochain démarrage du programme. Ses plongées peuvent toujours être lues.");
        const QString frenchTitle = QString::fromUtf8("Erreur d'écriture de la base de données");
        QTest::newRow("english") << "en" << "Write Database Error" << english << false;
        QTest::newRow("french") << "fr" << frenchTitle << french << false;
        // The store comes while the check of the whole file still runs: it
        // waits for the verdict, and the window paints meanwhile.
        QTest::newRow("english, check under way") << "en" << "Write Database Error" << english << true;
        QTest::newRow("french, check under way") << "fr" << frenchTitle << french << true;
    }

    void storeIntoADamagedLogbookSaysSo()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, checkUnderWay);
        const QString path = testkit::appDataFolder() + "/diveDB.db";
        QCOMPARE(DiveDb::instance()->setDatabase(path), int(DiveDb::Success));
        // Three dives of 600 samples on computer PX1, stored while the file is sound.
        for (const char* name : {"North wall", "Wreck", "Drift"})
            QCOMPARE(DiveDb::instance()->storeDive(testkit::makeDive(name, "PX1", 600)), int(DiveDb::Success));
        DiveDb::instance()->setDatabase(QString());
        // Dive 3 goes, and one of its free pages is a page of dive 1.
        const QString error = testkit::damage::pageInUseListedAsFree(path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString file = mFiles.filePath("night.csv");
        testkit::writeTestFile(file, testkit::csvImportText(testkit::diveLines({{0, 0}, {600, 15}, {1200, 0}})));

        const testkit::ChosenLanguage chosen(language);
        QCOMPARE(chosen.loaded(), language == "fr");
        // The watch collects the whole-file check's verdicts; with checkUnderWay the check is let
        // go only from the queued call made inside the name dialog.
        testkit::CheckWatch watch(checkUnderWay);
        {
            MainWindow window;
            if (!checkUnderWay)
                QCOMPARE(watch.waitForVerdicts(1), QList{WholeFileCheck::Verdict::Damaged});
            // Drift, the third dive, is no longer listed; the first two are.
            QCOMPARE(testkit::rowNames(window), (QStringList{"North wall", "Wreck"}));
            mPrompts.answer(file);
            QTest::mouseClick(window.findChild<QPushButton*>("btImportDive"), Qt::LeftButton);
            // The imported CSV becomes the current dive with its three samples.
            QCOMPARE(window.currentDive().lines.size(), 3);
            bool paintedWhileWaiting = false;
            mPrompts.answerDialog([&](QDialog& dialog) {
                dialog.findChild<QLineEdit*>()->setText("Night dive");
                // Runs once the window next handles its events: while the
                // store waits for the check, under the wait cursor.
                if (checkUnderWay) {
                    QMetaObject::invokeMethod(
                        &window,
                        [&] {
                            // True when a cursor override, the wait cursor, is set while the store
                            // waits; the check is let go right after.
                            paintedWhileWaiting = QGuiApplication::overrideCursor() != nullptr;
                            watch.letGo();
                        },
                        Qt::QueuedConnection);
                }
                return int(QDialog::Accepted);
            });
            auto* store = window.findChild<QPushButton*>("btStoreDive");
            QVERIFY(store->isEnabled());
            QTest::mouseClick(store, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The queued call runs only in the held case, so the flag must be true just then and
            // false otherwise.
            QCOMPARE(paintedWhileWaiting, checkUnderWay);
            // In both cases one Damaged verdict arrives; in the held case it comes after letGo.
            QCOMPARE(watch.waitForVerdicts(1), QList{WholeFileCheck::Verdict::Damaged});

            QVERIFY(!mPrompts.records().isEmpty());
            const testkit::PromptRecord& report = mPrompts.records().last();
            QCOMPARE(report.kind, QString("critical"));
            QCOMPARE(report.title, title);
            QCOMPARE(report.text, text);
            // The dives stored before are still listed and read whole.
            QCOMPARE(testkit::rowNames(window), (QStringList{"North wall", "Wreck"}));
            // Dive 1, whose page was listed as free, still reads whole with its 600 samples after
            // the refused store.
            Dive first;
            QVERIFY(DiveDb::instance()->readDive(1, first));
            QCOMPARE(first.lines.size(), 600);
        }
    }

private:
    // Holds the CSV files written by the tests.
    QTemporaryDir mFiles;
    // Records every box and dialog of the window and answers them in the order set.
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DamagedLogbookWindowTest)
#include "tst_damagedlogbookwindow.moc"
