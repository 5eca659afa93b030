/*
 * Drives the main window's dive list against an empty database in each test: a test stores dives
 * through DiveDb, rebuilds the list with updateDiveList, then acts through the list, its header,
 * its context menu, buttons or window methods, and checks the rows, what the database holds and
 * the prompts shown. A PromptRecorder answers message boxes, file prompts and dialogs with answers
 * queued before the action and records each one with its kind, title and text, so the number of
 * records is part of most checks. init deletes the application data folder and clears the
 * recorder; cleanup requires that no MainWindow is left alive. Several tests change the database
 * file with raw SQL behind the window to make reads, deletes or inserts fail.
 */
#include "appsettings.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistmenu.h"
#include "divelistopen.h"
#include "divelistrows.h"
#include "diveprofiles.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "promptrecorder.h"
#include "rawsqlite.h"
#include "testenvironment.h"
#include "widgetgrab.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using testkit::boldDives;
using testkit::chooseInRowMenu;
using testkit::popUpRowMenu;
using testkit::typing;
using testkit::itemOf;
using testkit::list;
using testkit::rowNames;

namespace {

// Seconds in a day; dives stored a day apart give a fixed date order.
constexpr qint64 kDay = 86400;
// 14/11/2023 22:13:20 UTC.
constexpr qint64 kFirstDive = 1700000000;

DiveDb* db()
{
    return DiveDb::instance();
}

// Reads a dive back from the database by name and serial; dives stored from a file have no serial
// and are read with an empty one.
Dive storedDive(const QString& name, const QString& serial = QStringLiteral("A1"))
{
    Dive dive;
    db()->readDive(db()->getDiveByName(name, serial), dive);
    return dive;
}

// A separator action has empty text, so it shows as "" in the lists compared below.
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

} // namespace

// The dive list of the main window: filling, sorting, opening, the context
// menu's actions, storing dives and the user information of the shown dive.
class DiveListWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // A two-minute dive to 12 m (samples at 0, 60 and 120 s), written once as CSV and loaded by
    // several tests as a dive that is not in the database.
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        mDiveFile = testkit::writeTestFile(mFiles.filePath("evening.csv"),
                                           testkit::csvImportText(testkit::diveLines({{0, 0}, {60, 12}, {120, 0}})));
    }

    // Removing the data folder gives each test an empty database and fresh settings.
    void init()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        mPrompts.clear();
    }

    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    void emptyDatabase()
    {
        MainWindow window;
        QCOMPARE(list(window)->rowCount(), 0);
        QCOMPARE(label(window), QString("0 Computer / 0 Dives"));
        QStringList header;
        for (int column = 0; column < list(window)->columnCount(); ++column)
            header.append(list(window)->horizontalHeaderItem(column)->text());
        QCOMPARE(header, (QStringList{"Dive Id", "Date/Time", "Duration", "Depth"}));
    }

    // Seven rows are two computer group rows plus five dives: row 0 heads A1 with A, B, C in rows
    // 1 to 3, row 4 heads B2 with D and E in rows 5 and 6.
    void divesGroupedByComputer()
    {
        MainWindow window;
        storeTwoComputers();
        window.updateDiveList();
        QTableWidget* dives = list(window);
        QCOMPARE(dives->rowCount(), 7);
        QCOMPARE(label(window), QString("2 Computers / 5 Dives"));
        QCOMPARE(dives->item(0, 0)->text(), QString("Computer of A1 - A1 - 3 dives"));
        QCOMPARE(dives->item(4, 0)->text(), QString("Computer of B2 - B2 - 2 dives"));
        // The first dive: 31 samples 2 s apart down to 30 m.
        QStringList first;
        // Row 1 is A, the first dive under the A1 group row; its duration of 01:00 is 30 gaps of 2
        // s.
        for (int column = 0; column < 4; ++column)
            first.append(dives->item(1, column)->text());
        QCOMPARE(first, (QStringList{"A", "14/11/2023 22:13:20", "01:00", "30.0m"}));
        QCOMPARE(rowNames(window), (QStringList{"A", "B", "C", "D", "E"}));
    }

    // The sample counts passed to makeDive below, 10, 30 and 20, give the durations above at 2 s a
    // sample, as the 31 samples of A give 01:00.
    void sorting_data()
    {
        // a: first day, 18 s, 20 m; b: second day, 58 s, 30 m; c: third day,
        // 38 s, 10 m. At start the list is by date, ascending.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("indicator");
        QTest::addColumn<int>("indicatorOrder");
        // Columns are 0 name, 1 date, 2 duration, 3 depth; indicatorOrder 0 is Qt::AscendingOrder
        // and 1 is Qt::DescendingOrder. A first click on duration lists the longest first: b 58 s,
        // c 38 s, a 18 s.
        QTest::newRow("duration once") << QList<int>{2} << QStringList{"b", "c", "a"} << 2 << 0;
        QTest::newRow("duration twice") << QList<int>{2, 2} << QStringList{"a", "c", "b"} << 2 << 1;
        QTest::newRow("depth once") << QList<int>{3} << QStringList{"b", "a", "c"} << 3 << 0;
        QTest::newRow("depth twice") << QList<int>{3, 3} << QStringList{"c", "a", "b"} << 3 << 1;
        QTest::newRow("date once") << QList<int>{1} << QStringList{"c", "b", "a"} << 1 << 0;
        // Date once gives c, b, a; duration then date again brings a, b, c, so date toggles from
        // its own last direction rather than restarting.
        QTest::newRow("date keeps its own direction")
            << QList<int>{1, 2, 1} << QStringList{"a", "b", "c"} << 1 << 1;
        // A click on the name column clears the indicator to -1 but keeps the duration order of
        // the previous click.
        QTest::newRow("first column only clears the indicator")
            << QList<int>{2, 0} << QStringList{"b", "c", "a"} << -1 << 0;
    }
    void sorting()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        QFETCH(int, indicator);
        QFETCH(int, indicatorOrder);
        MainWindow window;
        store(testkit::makeDive("a", "A1", 10, 20.0, kFirstDive));
        store(testkit::makeDive("b", "A1", 30, 30.0, kFirstDive + kDay));
        store(testkit::makeDive("c", "A1", 20, 10.0, kFirstDive + 2 * kDay));
        window.updateDiveList();
        QCOMPARE(rowNames(window), (QStringList{"a", "b", "c"}));

        QHeaderView* header = list(window)->horizontalHeader();
        // The signal is emitted directly, so the window's own slot is what reorders the list,
        // without the view's built-in sorting by mouse.
        for (const int section : clicks)
            emit header->sectionClicked(section);
        QCOMPARE(rowNames(window), order);
        QCOMPARE(header->sortIndicatorSection(), indicator);
        QCOMPARE(int(header->sortIndicatorOrder()), indicatorOrder);
    }

    void unsavedUserInformationIsOfferedFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("save");
        // Three actions, each answered yes and no, make six rows.
        for (const char* action : {"open another dive", "load a file", "close the window"}) {
            QTest::addRow("%s, yes", action) << action << true;
            QTest::addRow("%s, no", action) << action << false;
        }
    }
    void unsavedUserInformationIsOfferedFirst()
    {
        QFETCH(QString, action);
        QFETCH(bool, save);
        MainWindow window;
        Dive a = testkit::makeDive("A", "A1", 20);
        a.place = "Reef";
        Dive b = testkit::makeDive("B", "A1", 20, 30.0, kFirstDive + kDay);
        b.place = "Lagoon";
        store(a);
        store(b);
        window.updateDiveList();
        open(window, "A");
        // Opening a stored dive enables the user information tab, index 1 of tabProfile.
        QVERIFY(window.findChild<QTabWidget*>("tabProfile")->isTabEnabled(1));
        QCOMPARE(lineEdit(window, "edPlace")->text(), QString("Reef"));
        // Right after opening, the fields match the stored values, so there is nothing to save;
        // typing a place enables Save.
        QVERIFY(!saveButton(window)->isEnabled());
        lineEdit(window, "edPlace")->setText("Arch");
        QVERIFY(saveButton(window)->isEnabled());

        // The answer is queued before the action; each of the three actions must ask exactly once
        // before leaving A.
        mPrompts.answer(save ? QMessageBox::Yes : QMessageBox::No);
        if (action == "open another dive")
            open(window, "B");
        else if (action == "load a file")
            QVERIFY(window.loadDiveProfile(mDiveFile));
        else
            window.close();

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("question"));
        QCOMPARE(mPrompts.records().first().title, QString("Unsaved changes"));
        QCOMPARE(mPrompts.records().first().text, QString("You have unsaved changes. Do you want to save them?"));
        // Yes writes A's edited place before leaving; no discards it; B's stored place is
        // untouched either way.
        QCOMPARE(storedDive("A").place, QString(save ? "Arch" : "Reef"));
        QCOMPARE(storedDive("B").place, QString("Lagoon"));
        QVERIFY(!saveButton(window)->isEnabled());
        if (action == "open another dive") {
            QCOMPARE(window.currentDive().name, QString("B"));
            QCOMPARE(lineEdit(window, "edPlace")->text(), QString("Lagoon"));
        }
    }

    // The database's reason follows on a line of its own.
    void failedReadChangesNothing_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("reason");
        // In an empty database A gets id 1 and B id 2, hence "Dive 2" in both reasons.
        QTest::newRow("dive gone") << "DELETE FROM dives WHERE name = 'B'" << "Dive 2 is not in the database";
        // pointid 4 is the fifth sample, so the reason counts samples from one; 1e999 overflows to
        // infinity when SQLite reads it.
        QTest::newRow("depth not a finite number")
            << "UPDATE profiles SET depth = 1e999 WHERE diveid = 2 AND pointid = 4"
            << "Sample 5 of dive 2 holds a value that is not a finite number";
    }

    void failedReadChangesNothing()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, reason);
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        store(testkit::makeDive("B", "A1", 20, 30.0, kFirstDive + kDay));
        window.updateDiveList();
        open(window, "A");
        // The id of A is kept so the check below can show the failed read left the window on A.
        const int a = window.shownDatabaseId();
        {
            // Behind the list's back.
            testkit::RawSqlite raw(testkit::appDataFolder() + "/diveDB.db");
            QVERIFY(raw.exec(breakage));
        }
        // Opening B now fails inside the database read; the window must keep A shown, by id, by
        // dive and by the bold highlight.
        open(window, "B");

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("critical"));
        QCOMPARE(mPrompts.records().first().title, QString("Database Error"));
        QCOMPARE(mPrompts.records().first().text, "Impossible to read profile\n" + reason);
        QCOMPARE(window.shownDatabaseId(), a);
        QCOMPARE(window.currentDive().name, QString("A"));
        QCOMPARE(boldDives(window), QStringList{"A"});
    }

    void groupRowOffersNoDiveAction()
    {
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        open(window, "A");
        const int a = window.shownDatabaseId();
        QTableWidgetItem* group = list(window)->item(0, 0);

        // Row 0 is the computer's group row; its menu offers only the separator choice.
        QMenu* groupMenu = popUpRowMenu(*list(window), group);
        QVERIFY(groupMenu);
        QCOMPARE(actionTexts(*groupMenu), QStringList{"csv separator"});
        testkit::closeShownMenus();
        // Cell (1, 2) is A's duration cell: any cell of a dive row brings up the full dive menu,
        // with an empty separator between Delete and Rename.
        QMenu* diveMenu = popUpRowMenu(*list(window), list(window)->item(1, 2));
        QVERIFY(diveMenu);
        QCOMPARE(actionTexts(*diveMenu), (QStringList{"Open", "Delete", "", "Rename", "Export", "csv separator"}));
        testkit::closeShownMenus();

        // A double-click on the group row must neither open anything nor prompt, and A stays
        // highlighted after a rebuild.
        testkit::doubleClickCell(*group);
        QCOMPARE(window.shownDatabaseId(), a);
        QCOMPARE(window.currentDive().name, QString("A"));
        window.updateDiveList();
        QCOMPARE(boldDives(window), QStringList{"A"});
        QVERIFY(mPrompts.records().isEmpty());
    }

    void menuActionFindsItsDiveAfterARebuild()
    {
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        store(testkit::makeDive("B", "A1", 20, 30.0, kFirstDive + kDay));
        window.updateDiveList();
        // B's menu is brought up, then the list is rebuilt under it; Open must still reach B,
        // checked both by name and by database id.
        QVERIFY(popUpRowMenu(*list(window), itemOf(window, "B")));
        window.updateDiveList();
        QVERIFY(testkit::clickMenuAction("Open"));
        QCoreApplication::processEvents();
        QCOMPARE(window.currentDive().name, QString("B"));
        QCOMPARE(window.shownDatabaseId(), db()->getDiveByName("B", "A1"));
    }

    void contextMenuIsShownWithoutWaiting()
    {
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        QTableWidget* dives = list(window);
        // Counts only menus parented directly to the window, so the count shows whether a menu was
        // made for this request.
        const auto menus = [&window] { return window.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly); };
        const qsizetype before = menus().size();
        emit dives->customContextMenuRequested(dives->visualItemRect(dives->item(1, 0)).center());
        // The emit returns with the menu already made and visible, without running the event loop.
        QCOMPARE(menus().size(), before + 1);
        QPointer<QMenu> menu = menus().last();
        QVERIFY(menu->isVisible());
        QCOMPARE(actionTexts(*menu).first(), QString("Open"));
        menu->hide();
        // Running deferred deletes empties the guarded pointer, so hiding the menu scheduled it
        // for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!menu);
        // Nothing under the mouse: no menu.
        const QRect last = dives->visualItemRect(dives->item(1, 0));
        // With one group row and one dive, item (1, 0) is the last row; a point 10 px below it
        // hits no item, and no menu is made.
        emit dives->customContextMenuRequested(QPoint(last.left() + 2, last.bottom() + 10));
        QCOMPARE(menus().size(), before);
    }

    void deletingTheShownDiveForgetsItsId()
    {
        MainWindow window;
        // B is stored first, so A gets the higher id, which the next insert reuses.
        store(testkit::makeDive("B", "A1", 20, 30.0, kFirstDive + kDay));
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        open(window, "A");
        const int a = window.shownDatabaseId();
        selectRows(window, {rowOf(window, "A")});
        mPrompts.answer(QMessageBox::Yes);
        window.deleteSelectedDiveProfiles();
        // The window forgets A's id once A is deleted; -1 is the value it holds for no stored
        // dive.
        QCOMPARE(window.shownDatabaseId(), -1);

        // The next dive stored takes the deleted dive's id.
        store(testkit::makeDive("C", "A1", 20, 30.0, kFirstDive + 2 * kDay));
        // C now has A's old id; saving the edited place below must not land on C, though the
        // window still shows the place typed.
        QCOMPARE(db()->getDiveByName("C", "A1"), a);
        lineEdit(window, "edPlace")->setText("Arch");
        saveButton(window)->click();
        QVERIFY(storedDive("C").place.isEmpty());
        QCOMPARE(window.currentDive().place, QString("Arch"));
    }

    void deleteAsksFirst_data()
    {
        // One computer: its group row, then A, B and C.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        // Row indexes: 0 the group row, then 1 A, 2 B, 3 C.
        QTest::newRow("one dive") << QList<int>{1} << true << "Are you sure to delete this dive?"
                                  << QStringList{"B", "C"};
        QTest::newRow("two dives") << QList<int>{1, 3} << true << "Are you sure to delete these dives?"
                                   << QStringList{"B"};
        // A group row counts for nothing: with row 2 only B is deleted and the question is
        // singular.
        QTest::newRow("group row and a dive") << QList<int>{0, 2} << true << "Are you sure to delete this dive?"
                                              << QStringList{"A", "C"};
        QTest::newRow("answered no") << QList<int>{1, 2} << false << "Are you sure to delete these dives?"
                                     << QStringList{"A", "B", "C"};
        // With only the group row selected there is nothing to delete, so no question is asked.
        QTest::newRow("group row only") << QList<int>{0} << true << "" << QStringList{"A", "B", "C"};
    }
    void deleteAsksFirst()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        MainWindow window;
        storeThreeDives();
        window.updateDiveList();
        selectRows(window, rows);
        mPrompts.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        window.deleteSelectedDiveProfiles();

        if (question.isEmpty()) {
            QVERIFY(mPrompts.records().isEmpty());
        } else {
            QCOMPARE(mPrompts.records().size(), 1);
            QCOMPARE(mPrompts.records().first().kind, QString("question"));
            QCOMPARE(mPrompts.records().first().title, QString("Delete dive"));
            QCOMPARE(mPrompts.records().first().text, question);
        }
        QCOMPARE(rowNames(window), left);
        QCOMPARE(db()->getNbDives(), left.size());
    }

    void failedDeletionsAreReported_data()
    {
        // B cannot be deleted.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        // Rows 1 and 2 are A and B; A goes and B stays. Row 2 alone is B, so every selected dive
        // fails and the other message is shown.
        QTest::newRow("some fail") << QList<int>{1, 2} << "1 of the 2 selected dives could not be deleted"
                                   << QStringList{"B", "C"};
        QTest::newRow("all fail") << QList<int>{2} << "Impossible to delete profile(" << QStringList{"A", "B", "C"};
    }
    void failedDeletionsAreReported()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        MainWindow window;
        storeThreeDives();
        window.updateDiveList();
        {
            testkit::RawSqlite raw(testkit::appDataFolder() + "/diveDB.db");
            // The trigger aborts any delete of the row named B with the message "kept", which the
            // database error text must carry.
            QVERIFY(raw.exec("CREATE TRIGGER keepB BEFORE DELETE ON dives WHEN old.name = 'B' "
                             "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        }
        selectRows(window, rows);
        mPrompts.answer(QMessageBox::Yes);
        window.deleteSelectedDiveProfiles();

        // Two records: the delete question answered yes, then the error box.
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(mPrompts.records().at(1).kind, QString("critical"));
        QCOMPARE(mPrompts.records().at(1).title, QString("Database Error"));
        // With the reason, which may come with the driver's words.
        QVERIFY2(mPrompts.records().at(1).text.startsWith(message + "\nkept"), qPrintable(mPrompts.records().at(1).text));
        QCOMPARE(rowNames(window), left);
        QCOMPARE(db()->getNbDives(), left.size());
    }

    void renameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // The name the dive already has, an empty name and one of spaces are all refused with the
        // same message.
        QTest::newRow("same name") << "A" << "Invalid name";
        QTest::newRow("empty") << "" << "Invalid name";
        QTest::newRow("blank") << "   " << "Invalid name";
        QTest::newRow("name of another dive") << "B" << "Name already exists";
        QTest::newRow("new name") << "Arch" << "";
    }
    void renameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        MainWindow window;
        storeThreeDives();
        window.updateDiveList();
        open(window, "A");
        const int a = window.shownDatabaseId();
        mPrompts.answerDialog(typing(typed));
        // A cell of column 3 of A's row is enough to rename A.
        window.renameDiveProfileItem(list(window)->item(rowOf(window, "A"), 3));

        QCOMPARE(mPrompts.records().first().kind, QString("dialog"));
        QCOMPARE(mPrompts.records().first().title, QString("Rename"));
        // On refusal A keeps its name and its id, and the error box follows the rename dialog.
        const QString name = error.isEmpty() ? typed : QString("A");
        if (error.isEmpty()) {
            QCOMPARE(mPrompts.records().size(), 1);
        } else {
            QCOMPARE(mPrompts.records().size(), 2);
            QCOMPARE(mPrompts.records().at(1).kind, QString("critical"));
            QCOMPARE(mPrompts.records().at(1).title, QString("Error"));
            QCOMPARE(mPrompts.records().at(1).text, error);
        }
        // A is first by date, so it is still row 1 whatever its name.
        QCOMPARE(list(window)->item(1, 0)->text(), name);
        QCOMPARE(db()->getDiveByName(name, "A1"), a);
        QCOMPARE(window.currentDive().name, name);
        QCOMPARE(db()->getNbDives(), 3);
    }

    void exportWithEachSeparator_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("separator");
        // Each row starts from a separator other than the one it chooses, so the choice must
        // really change the setting.
        QTest::newRow("dot") << int(CsvSeparator::Semicolon) << "Dot ." << ".";
        QTest::newRow("comma") << int(CsvSeparator::Dot) << "Comma ," << ",";
        QTest::newRow("semicolon") << int(CsvSeparator::Comma) << "Semicolon ;" << ";";
    }
    void exportWithEachSeparator()
    {
        QFETCH(int, before);
        QFETCH(QString, choice);
        QFETCH(QString, separator);
        // A folder per data row keeps each row's file apart.
        QVERIFY(QDir(mFiles.path()).mkpath(QTest::currentDataTag()));
        const QString path = mFiles.filePath(QString(QTest::currentDataTag()) + "/a.csv");
        MainWindow window;
        window.setCsvSeparator(CsvSeparator(before));
        storeThreeDives();
        window.updateDiveList();
        chooseInRowMenu(*list(window), itemOf(window, "A"), "csv separator/" + choice);
        mPrompts.answer(path);
        chooseInRowMenu(*list(window), itemOf(window, "A"), "Export");

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("saveFile"));
        QCOMPARE(mPrompts.records().first().title, QString("Export Profile"));
        QCOMPARE(mPrompts.records().first().filter,
                 QString("Dive file (*.uddf *.csv);;UDDF file (*.uddf);;Csv file (*.csv)"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString titles = QString::fromUtf8(file.readLine());
        // The first line of the file holds the column titles, and the chosen separator must sit
        // between the first two.
        QVERIFY(titles.startsWith(QString::fromUtf8("Nom de l'ordinateur") + separator + QString::fromUtf8("N° de")));

        // The choice is kept and ticked, and the next export starts in the
        // same folder.
        QVERIFY(popUpRowMenu(*list(window), itemOf(window, "A")));
        QVERIFY(testkit::clickMenuAction("csv separator"));
        for (const QAction* action : testkit::shownMenu()->actions())
            QCOMPARE(action->isChecked(), action->text() == choice);
        testkit::closeShownMenus();
        // The choice is also written to the settings file, read back here through AppSettings from
        // the data folder.
        QCOMPARE(csvSeparatorCharacter(AppSettings(testkit::appDataFolder()).csvSeparator()), separator.at(0).toLatin1());
        window.exportDiveProfileItem(itemOf(window, "B"));
        // Exporting B asks for a file in the folder of A's export.
        QCOMPARE(mPrompts.records().last().folder, QFileInfo(path).absolutePath());
    }

    void exportFailuresAreReported_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("diveGone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("folderKept");
        // No writer for .txt or .divebin: refused before writing, and the last export folder stays
        // empty.
        QTest::newRow("no writer") << "a.txt" << false << "Error" << "Invalid File Name" << false;
        QTest::newRow("no binary writer") << "a.divebin" << false << "Error" << "Invalid File Name" << false;
        // A .uddf file in a folder that does not exist: the writer fails with the system's reason,
        // yet the folder is remembered.
        QTest::newRow("writer refuses") << "missing/a.uddf" << false << "Error" << "Impossible to write file %1\nNo such file or directory" << true;
        // A is the first dive stored in an empty database, hence "Dive 1".
        QTest::newRow("dive gone") << "a.csv" << true << "Database Error"
                                   << "Impossible to read profile\nDive 1 is not in the database" << true;
    }
    void exportFailuresAreReported()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, diveGone);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, folderKept);
        QVERIFY(QDir(mFiles.path()).mkpath("failed"));
        const QString path = mFiles.filePath("failed/" + fileName);
        MainWindow window;
        storeThreeDives();
        window.updateDiveList();
        if (diveGone)
            QVERIFY(db()->deleteDive(db()->getDiveByName("A", "A1")));
        mPrompts.answer(path);
        window.exportDiveProfileItem(itemOf(window, "A"));

        // Two records: the save-file prompt answered with the path, then the error box; no file is
        // left at the path.
        QCOMPARE(mPrompts.records().size(), 2);
        QCOMPARE(mPrompts.records().at(1).kind, QString("critical"));
        QCOMPARE(mPrompts.records().at(1).title, title);
        QCOMPARE(mPrompts.records().at(1).text, QString(text).replace("%1", path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(window.settings().lastExportDir(), folderKept ? QFileInfo(path).absolutePath() : QString());
    }

    void storeFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail");
        // Each detail follows the name on a new line; for a failed statement the database's last
        // error text is appended after that newline.
        QTest::newRow("database not open") << int(DiveDb::NotOpen) << "\nDatabase not open";
        QTest::newRow("already stored") << int(DiveDb::AlreadyStored) << "\nDive Id already exists";
        QTest::newRow("statement fails") << int(DiveDb::SqlFailed) << "\n";
    }
    void storeFailures()
    {
        QFETCH(int, code);
        QFETCH(QString, detail);
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        if (code == DiveDb::NotOpen) {
            // An empty database path leaves the database not open.
            db()->setDatabase(QString());
        } else if (code == DiveDb::SqlFailed) {
            testkit::RawSqlite raw(testkit::appDataFolder() + "/diveDB.db");
            // This trigger aborts every insert into dives with "no room", so the store fails
            // inside the statement.
            QVERIFY(raw.exec("CREATE TRIGGER full BEFORE INSERT ON dives BEGIN SELECT RAISE(ABORT, 'no room'); END"));
        }
        // Storing A a second time is the already-stored case; the other cases store a new dive B.
        window.storeDive(testkit::makeDive(code == DiveDb::AlreadyStored ? "A" : "B", "A1", 20));

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("critical"));
        QCOMPARE(mPrompts.records().first().title, QString("Write Database Error"));
        QString expected = "Impossible to write profile " + QString(code == DiveDb::AlreadyStored ? "A" : "B") + detail;
        if (code == DiveDb::SqlFailed) {
            QVERIFY(db()->lastError().contains("no room"));
            expected += db()->lastError();
        }
        QCOMPARE(mPrompts.records().first().text, expected);
        // Whatever failed, the list still holds only A.
        QCOMPARE(rowNames(window), QStringList{"A"});
    }

    // The window keeps painting while a long dive is written, under a wait
    // cursor that goes when the dive is stored.
    void longStoreLetsTheWindowPaint()
    {
        MainWindow window;
        bool storing = true;
        bool ranWhileStoring = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        // The queued call runs only when the event loop turns; storing is set false once storeDive
        // returns, so ranWhileStoring is true only if the loop ran during the store.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                ranWhileStoring = storing;
                if (const QCursor* shown = QGuiApplication::overrideCursor())
                    cursor = shown->shape();
            },
            Qt::QueuedConnection);
        // 5000 samples make a store long enough to reach the event loop.
        window.storeDive(testkit::makeDive("Long", "A1", 5000));
        storing = false;

        QVERIFY(ranWhileStoring);
        QCOMPARE(cursor, Qt::WaitCursor);
        // No override cursor is left once the store has ended.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(mPrompts.records().isEmpty());
        QCOMPARE(rowNames(window), QStringList{"Long"});
    }

    void storeShownDive_data()
    {
        // A null value means the name dialog is cancelled: no answer is queued.
        QTest::addColumn<QVariant>("typed"); // null: cancelled
        QTest::addColumn<QString>("message");
        QTest::newRow("named") << QVariant("Night") << "";
        QTest::newRow("cancelled") << QVariant() << "";
        QTest::newRow("blank name") << QVariant("  ") << "Invalid name";
        QTest::newRow("name taken") << QVariant("Night") << "Impossible to write profile Night\nDive Id already exists";
    }
    void storeShownDive()
    {
        QFETCH(QVariant, typed);
        QFETCH(QString, message);
        MainWindow window;
        // For the taken row, Night is stored first under an empty serial, the serial a dive stored
        // from the file is read back with below.
        const bool taken = message.startsWith("Impossible");
        if (taken)
            store(testkit::makeDive("Night", QString(), 20));
        window.updateDiveList();
        QVERIFY(window.loadDiveProfile(mDiveFile));
        QPushButton* storeButton = window.findChild<QPushButton*>("btStoreDive");
        QVERIFY(storeButton->isEnabled());
        if (!typed.isNull())
            mPrompts.answerDialog(typing(typed.toString()));
        storeButton->click();

        QCOMPARE(mPrompts.records().first().kind, QString("dialog"));
        QCOMPARE(mPrompts.records().first().title, QString("Rename"));
        // Only a typed, accepted, unused name stores the dive; then the store button turns off.
        const bool stored = !typed.isNull() && message.isEmpty();
        if (message.isEmpty()) {
            QCOMPARE(mPrompts.records().size(), 1);
        } else {
            QCOMPARE(mPrompts.records().size(), 2);
            QCOMPARE(mPrompts.records().at(1).kind, QString("critical"));
            QCOMPARE(mPrompts.records().at(1).text, message);
        }
        QCOMPARE(storeButton->isEnabled(), !stored);
        // The database holds one dive if the file's dive was stored or Night was already there,
        // else none.
        QCOMPARE(db()->getNbDives(), int(stored || taken));
        QCOMPARE(rowNames(window), (stored || taken) ? QStringList{"Night"} : QStringList{});
        if (stored) {
            QCOMPARE(window.currentDive().name, QString("Night"));
            // The stored profile must equal the one shown.
            QCOMPARE(testkit::profileOf(storedDive("Night", QString())), testkit::profileOf(window.currentDive()));
        }
    }

    void fileDiveKeepsItsUserInformationUntilStored()
    {
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        open(window, "A");
        // Loading a file leaves the list, so the shown id becomes -1.
        QVERIFY(window.loadDiveProfile(mDiveFile));
        QCOMPARE(window.shownDatabaseId(), -1);
        lineEdit(window, "edPlace")->setText("Cove");
        // Saving user information of a dive not stored writes nothing to A and still clears the
        // unsaved state.
        saveButton(window)->click();
        QVERIFY(storedDive("A").place.isEmpty());
        QVERIFY(!saveButton(window)->isEnabled());

        mPrompts.answerDialog(typing("Night"));
        // The place typed earlier goes into the database with the dive when it is stored; the
        // rename dialog is the only prompt.
        window.storeCurrentDive();
        QCOMPARE(storedDive("Night", QString()).place, QString("Cove"));
        QCOMPARE(mPrompts.records().size(), 1);
    }

    // Once stored, the file's dive is the stored one: what is saved of its
    // user information afterwards is there when it is opened again.
    void storedFileDiveKeepsLaterEdits()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A dive opened from the list first opens the user information.
        store(testkit::makeDive("A", "A1", 20));
        testkit::openFromList(window, db()->getDiveByName("A", "A1"));
        auto* panes = window.findChild<QTabWidget*>("tabProfile");
        // The user information pane is made current so the place field is visible and takes keys
        // below.
        panes->setCurrentWidget(window.findChild<QWidget*>("tabUserInformation"));
        QVERIFY(window.loadDiveProfile(mDiveFile));
        mPrompts.answerDialog(typing("Night"));
        QTest::mouseClick(window.findChild<QPushButton*>("btStoreDive"), Qt::LeftButton);
        const int id = db()->getDiveByName("Night", QString());
        QVERIFY(id >= 0);
        // Once stored, the file's dive is highlighted in the list as the stored Night.
        QCOMPARE(boldDives(window), QStringList{"Night"});

        QLineEdit* place = lineEdit(window, "edPlace");
        QVERIFY(place->isVisible());
        place->clear();
        QTest::keyClicks(place, "Cove");
        QVERIFY(saveButton(window)->isEnabled());
        QTest::mouseClick(saveButton(window), Qt::LeftButton);
        QVERIFY(!saveButton(window)->isEnabled());
        QCOMPARE(storedDive("Night", QString()).place, QString("Cove"));

        // Reopening from the list reads the place from the database, proving the save above
        // reached the stored dive.
        testkit::openFromList(window, id);
        QCOMPARE(place->text(), QString("Cove"));
        QCOMPARE(mPrompts.records().size(), 1);
    }

    void failedUserInformationSaveIsReported()
    {
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20));
        window.updateDiveList();
        open(window, "A");
        lineEdit(window, "edPlace")->setText("Cove");
        // The database is closed after the edit, so the save fails.
        db()->setDatabase(QString());
        saveButton(window)->click();

        QCOMPARE(mPrompts.records().size(), 1);
        QCOMPARE(mPrompts.records().first().kind, QString("critical"));
        QCOMPARE(mPrompts.records().first().title, QString("Database Error"));
        QCOMPARE(mPrompts.records().first().text, QString("Impossible to save the user information"));
        // Still unsaved: the diver can try again.
        QVERIFY(saveButton(window)->isEnabled());
    }

    // The shown dive's row is bold and its date cell blue; both survive a sort and move when
    // another dive is opened.
    void highlightFollowsTheShownDive()
    {
        MainWindow window;
        storeTwoComputers();
        window.updateDiveList();
        open(window, "B");
        QCOMPARE(boldDives(window), QStringList{"B"});
        emit list(window)->horizontalHeader()->sectionClicked(2);
        QCOMPARE(boldDives(window), QStringList{"B"});
        QCOMPARE(list(window)->item(rowOf(window, "B"), 1)->foreground().color(), QColor(Qt::blue));

        open(window, "D");
        QCOMPARE(boldDives(window), QStringList{"D"});
        QCOMPARE(list(window)->item(rowOf(window, "B"), 1)->foreground().color(), QColor(Qt::black));

        // A PNG for a person to look at.
        window.resize(1280, 800);
        window.show();
        QVERIFY(testkit::grabToPng(window, QDir::temp().filePath("divelist.png")));

        // A dive loaded from a file is in no row, so nothing is bold, even after a rebuild.
        QVERIFY(window.loadDiveProfile(mDiveFile));
        QVERIFY(boldDives(window).isEmpty());
        window.updateDiveList();
        QVERIFY(boldDives(window).isEmpty());
    }

    void filterDialogIsKeptAndApplied()
    {
        MainWindow window;
        storeTwoComputers();
        window.updateDiveList();
        QDialog* first = nullptr;
        // The dialog is answered by checking only serial B2 in column 0 and accepting, which lists
        // D and E alone.
        mPrompts.answerDialog([&first](QDialog& dialog) {
            first = &dialog;
            dialog.findChild<QGroupBox*>("grComputer")->setChecked(true);
            auto* computers = dialog.findChild<QTableWidget*>("tblComputers");
            for (int row = 0; row < computers->rowCount(); ++row) {
                QTableWidgetItem* serial = computers->item(row, 0);
                serial->setCheckState(serial->text() == "B2" ? Qt::Checked : Qt::Unchecked);
            }
            return int(QDialog::Accepted);
        });
        window.findChild<QPushButton*>("btFilter")->click();
        QCOMPARE(rowNames(window), (QStringList{"D", "E"}));
        QCOMPARE(label(window), QString("1 Computer / 2 Dives"));

        QDialog* second = nullptr;
        mPrompts.answerDialog([&second](QDialog& dialog) {
            second = &dialog;
            dialog.findChild<QGroupBox*>("grComputer")->setChecked(false);
            return int(QDialog::Rejected);
        });
        // The second call shows the same dialog object; rejecting it after unchecking the group
        // keeps the filter of the first call.
        window.setFilter();
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(rowNames(window), (QStringList{"D", "E"}));
    }

    // Computers that older versions stored without a serial, NULL or empty,
    // are rows of their own in the filter: checking one lists its dives
    // alone, and the dialog shows again what was checked.
    void filterByAComputerWithoutSerial_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no serial") << "Quelm" << QStringList{"Old"};
        QTest::newRow("empty serial") << "Nemo" << QStringList{"Blank"};
        QTest::newRow("a serial beside them") << "Computer of A1" << QStringList{"A"};
    }
    void filterByAComputerWithoutSerial()
    {
        QFETCH(QString, computer);
        QFETCH(QStringList, listed);
        MainWindow window;
        store(testkit::makeDive("A", "A1", 20, 20.0, kFirstDive));
        store(testkit::makeDive("Old", "X1", 20, 25.0, kFirstDive + kDay));
        store(testkit::makeDive("Blank", "X2", 20, 30.0, kFirstDive + 2 * kDay));
        {
            testkit::RawSqlite raw(testkit::appDataFolder() + "/diveDB.db");
            // One dive gets a NULL serial and the other an empty one, each with a computer name of
            // its own that column 1 of the filter shows.
            QVERIFY(raw.exec("UPDATE dives SET serial = NULL, computer = 'Quelm' WHERE name = 'Old'"));
            QVERIFY(raw.exec("UPDATE dives SET serial = '', computer = 'Nemo' WHERE name = 'Blank'"));
        }
        window.updateDiveList();
        mPrompts.answerDialog([&computer](QDialog& dialog) {
            dialog.findChild<QGroupBox*>("grComputer")->setChecked(true);
            auto* computers = dialog.findChild<QTableWidget*>("tblComputers");
            for (int row = 0; row < computers->rowCount(); ++row) {
                // A row is chosen by the computer name in column 1 and checked in column 0.
                const bool chosen = computers->item(row, 1)->text() == computer;
                computers->item(row, 0)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
            }
            return int(QDialog::Accepted);
        });
        window.findChild<QPushButton*>("btFilter")->click();
        QCOMPARE(rowNames(window), listed);

        QStringList checked;
        // The second dialog only reads which rows are checked and is rejected, so the list keeps
        // the filter of the first.
        mPrompts.answerDialog([&checked](QDialog& dialog) {
            auto* computers = dialog.findChild<QTableWidget*>("tblComputers");
            for (int row = 0; row < computers->rowCount(); ++row) {
                if (computers->item(row, 0)->checkState() == Qt::Checked)
                    checked.append(computers->item(row, 1)->text());
            }
            return int(QDialog::Rejected);
        });
        window.findChild<QPushButton*>("btFilter")->click();
        QCOMPARE(checked, QStringList{computer});
        QCOMPARE(rowNames(window), listed);
    }

private:
    // Stores a dive and requires the database to answer Success.
    static void store(const Dive& dive) { QCOMPARE(db()->storeDive(dive), int(DiveDb::Success)); }

    // A, B and C on computer A1, in date order.
    static void storeThreeDives()
    {
        // A has 31 samples, a one-minute dive; B and C are shorter and shallower.
        store(testkit::makeDive("A", "A1", 31, 30.0, kFirstDive));
        store(testkit::makeDive("B", "A1", 20, 25.0, kFirstDive + kDay));
        store(testkit::makeDive("C", "A1", 20, 20.0, kFirstDive + 2 * kDay));
    }

    // A, B, C on computer A1, D and E on computer B2.
    static void storeTwoComputers()
    {
        storeThreeDives();
        store(testkit::makeDive("D", "B2", 20, 12.0, kFirstDive + 3 * kDay));
        store(testkit::makeDive("E", "B2", 20, 15.0, kFirstDive + 4 * kDay));
    }

    static QLineEdit* lineEdit(MainWindow& window, const char* name) { return window.findChild<QLineEdit*>(name); }
    static QPushButton* saveButton(MainWindow& window)
    {
        return window.findChild<QPushButton*>("btSaveUserInformation");
    }
    static QString label(MainWindow& window) { return window.findChild<QLabel*>("lbFilter")->text(); }

    static int rowOf(MainWindow& window, const QString& name) { return itemOf(window, name)->row(); }

    // A double-click on the dive's date cell.
    static void open(MainWindow& window, const QString& name)
    {
        testkit::doubleClickCell(*list(window)->item(rowOf(window, name), 1));
    }

    // Selects whole rows through the selection model by the index of their first cell, after
    // clearing any earlier selection.
    static void selectRows(MainWindow& window, const QList<int>& rows)
    {
        QTableWidget* dives = list(window);
        dives->clearSelection();
        for (const int row : rows)
            dives->selectionModel()->select(dives->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Holds the CSV file written once and the export folders of the export tests.
    QTemporaryDir mFiles;
    QString mDiveFile;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(DiveListWindowTest)
#include "tst_divelistwindow.moc"
