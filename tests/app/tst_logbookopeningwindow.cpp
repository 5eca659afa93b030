/*
 * Checks what the main window does when it starts on a logbook it could not upgrade or write: an
 * older-version file that is read-only or held by another SQLite connection, or a read-only file
 * of today's version. Each test row builds a Logbook before the window exists. Logbook writes the
 * file, tells testkit whether the next opening is read-only, and for the held kinds keeps a raw
 * connection with an open transaction. messageAtStart checks the single warning shown at start and
 * what gets listed. everyRoadOfAListedDive opens, exports, plans or deletes the Wreck dive and
 * compares the prompts the PromptRecorder captured.
 */
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistopen.h"
#include "divelistrows.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "olderlogbook.h"
#include "planner/planneddive.h"
#include "promptrecorder.h"
#include "rawsqlite.h"
#include "testenvironment.h"
#include "windowlanguage.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using testkit::itemOf;
using testkit::list;
using testkit::rowNames;

namespace {

// Used in two places: as the start of the warning for read-only logbooks, and as the reason a
// delete on them is refused.
const QString kReadOnly = QStringLiteral("The logbook is read-only: nothing can be written to it, so no dive can be "
                                         "stored, changed or deleted. Its dives can still be read.");
// Ends with a newline so a reason can be appended; read-only files get this form, with no promise
// to retry.
const QString kNotUpgraded = QStringLiteral("The logbook could not be upgraded: its dives are listed as they are.\n");
// The form for held files, where the upgrade can still succeed once the other connection lets go.
const QString kUpgradeTriedAgain = QStringLiteral(
    "The logbook could not be upgraded: its dives are listed as they are, and the upgrade is tried again later.\n");
// Shown when the file could not even be read at start, so the list stays empty until it is read
// again.
const QString kInUse =
    QStringLiteral("The logbook is in use by another program: its dives are listed once it is free.\n");

QString logbookPath()
{
    return testkit::appDataFolder() + "/diveDB.db";
}

// The kinds of logbook that the program could not upgrade or write at start.
enum class Kind {
    OldestReadOnly,
    // Held under BEGIN IMMEDIATE for the whole test, so it can be read but not written.
    OldestHeld,   // another program writes to it the whole time
    OlderReadOnly,
    OlderHeld,
    // Held under BEGIN EXCLUSIVE, which in SQLite also blocks readers, until afterStart resets the
    // connection.
    OlderHeldAtStart, // another program held it so closely at start that it could not be read; it lets go then
    TodaysReadOnly,
};

// Returns an empty string on success, or the reason the file could not be written, which the
// Logbook constructor reports through QVERIFY2.
QString writeLogbook(Kind kind)
{
    if (!QDir().mkpath(testkit::appDataFolder()))
        return QStringLiteral("no data folder");
    // Today's version is written through DiveDb itself. Passing an empty path to setDatabase
    // afterwards closes it, so the window opens the file on its own.
    if (kind == Kind::TodaysReadOnly) {
        DiveDb* db = DiveDb::instance();
        if (db->setDatabase(logbookPath()) != DiveDb::Success)
            return db->lastError();
        for (const Dive& dive : testkit::threeDives()) {
            if (db->storeDive(dive) != DiveDb::Success)
                return db->lastError();
        }
        db->setDatabase(QString());
        return {};
    }
    // Both Oldest kinds use LogbookVersion::Oldest; every other older kind uses Older.
    const bool oldest = kind == Kind::OldestReadOnly || kind == Kind::OldestHeld;
    return testkit::writeOlderLogbook(logbookPath(),
                                      oldest ? testkit::LogbookVersion::Oldest : testkit::LogbookVersion::Older,
                                      testkit::threeDives());
}

// Only the three ReadOnly kinds; the held kinds open the file writable and meet a lock instead.
bool readOnly(Kind kind)
{
    return kind == Kind::OldestReadOnly || kind == Kind::OlderReadOnly || kind == Kind::TodaysReadOnly;
}

// The logbook of the data folder and what another program does to it; the
// hold is let go when this goes.
class Logbook
{
public:
    explicit Logbook(Kind kind)
        : mKind(kind)
    {
        const QString written = writeLogbook(kind);
        QVERIFY2(written.isEmpty(), qPrintable(written));
        // Must run before MainWindow is constructed, because the window opens the logbook at
        // start.
        testkit::setNextLogbookOpening(readOnly(kind));
        if (kind == Kind::OldestHeld || kind == Kind::OlderHeld || kind == Kind::OlderHeldAtStart) {
            mOther = std::make_unique<testkit::RawSqlite>(logbookPath());
            // The raw connection is kept in mOther, so its transaction lasts as long as this
            // Logbook or until afterStart resets it.
            QVERIFY(mOther->exec(kind == Kind::OlderHeldAtStart ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE"));
        }
    }

    // Once the window has started: the hold of the start is let go, and the
    // user lists the dives again by sorting them.
    void afterStart(MainWindow& window)
    {
        // The other held kinds keep their hold for the whole test, so their deletes meet "database
        // is locked".
        if (mKind != Kind::OlderHeldAtStart)
            return;
        mOther.reset();
        // Sorting by column 2 makes the window read the list again, now that the file is free.
        testkit::clickHeader(window, 2);
    }

private:
    Kind mKind;
    // Null for the read-only kinds, which no other connection holds.
    std::unique_ptr<testkit::RawSqlite> mOther;
};

// Right-clicks the dive's row and chooses the action.
void chooseInDiveMenu(MainWindow& window, const QString& dive, const QString& action)
{
    QTableWidget* dives = list(window);
    QTableWidgetItem* item = itemOf(window, dive);
    QVERIFY(item);
    testkit::requestContextMenu(*dives->viewport(), dives->visualItemRect(item).center());
    QVERIFY(testkit::clickMenuAction(action));
    // Lets the work queued by the menu action run before the caller checks the prompts and rows.
    QCoreApplication::processEvents();
}

// Clicks the dive's row, which selects it.
void clickRow(MainWindow& window, const QString& dive)
{
    QTableWidget* dives = list(window);
    QTableWidgetItem* item = itemOf(window, dive);
    QVERIFY(item);
    QTest::mouseClick(dives->viewport(), Qt::LeftButton, Qt::NoModifier, dives->visualItemRect(item).center());
}

// The lines of a written file.
QStringList recordsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts keeps a trailing newline from adding an empty record to the count.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Needed so Kind can be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(Kind)

// What the window says of its logbook at start, and what opening, exporting,
// planning and deleting a listed dive do, for logbooks that the program
// could not upgrade or write when it started: files of older versions that
// are read-only or that another program holds, and read-only files of
// today's version.
class LogbookOpeningWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each row writes its own logbook into a freshly emptied data folder.
        QDir(testkit::appDataFolder()).removeRecursively();
        mPrompts.clear();
    }

    void cleanup()
    {
        // Clears connect options a row may have left on the default connection; passing false
        // keeps the call from opening it. The language goes back to English after the French rows.
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).setConnectOptions();
        testkit::loadLanguage(QStringLiteral("en"));
    }

    // One message at start, which says what the list then shows.
    void messageAtStart_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        // Compared as a prefix, since SQLite's reason may follow it.
        QTest::addColumn<QString>("text"); // the start of the message
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"Cave", "Reef", "Wreck"};
        QTest::newRow("oldest, read-only")
            << Kind::OldestReadOnly << "" << "Database Error" << kNotUpgraded + kReadOnly << all;
        QTest::newRow("older, held by another program") << Kind::OlderHeld << "" << "Database Error"
                                                        << kUpgradeTriedAgain + "database is locked" << all;
        // Empty expected list: the exclusive hold kept the window from reading any dive at start.
        QTest::newRow("older, held at start") << Kind::OlderHeldAtStart << "" << "Database Error"
                                              << kInUse + "database is locked" << QStringList();
        QTest::newRow("today's, read-only") << Kind::TodaysReadOnly << "" << "Database Error" << kReadOnly << all;
        // Only the title and text are translated; the kind stays "warning" and all three dives are
        // listed.
        QTest::newRow("today's, read-only, in French")
            << Kind::TodaysReadOnly << "fr" << QString::fromUtf8("Erreur de base de données")
            << QString::fromUtf8("Le carnet de plongée est en lecture seule : rien ne peut y être écrit, aucune "
                                 "plongée ne peut donc y être enregistrée, modifiée ni supprimée. Ses plongées "
                                 "peuvent toujours être lues.")
            << all;
        QTest::newRow("older, read-only, in French")
            << Kind::OlderReadOnly << "fr" << QString::fromUtf8("Erreur de base de données")
            << QString::fromUtf8("Le carnet de plongée n'a pas pu être mis à jour : ses plongées sont listées "
                                 "telles quelles.\nLe carnet de plongée est en lecture seule")
            << all;
    }
    void messageAtStart()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        // The Logbook and the language must both be ready before the window is made, since the
        // window shows its message while starting.
        Logbook logbook(kind);
        if (!language.isEmpty())
            QVERIFY(testkit::loadLanguage(language));
        MainWindow window;
        QCOMPARE(mPrompts.records().size(), 1);
        const testkit::PromptRecord message = mPrompts.records().first();
        QCOMPARE(message.kind, QString("warning"));
        QCOMPARE(message.title, title);
        QVERIFY2(message.text.startsWith(text), qPrintable(message.text));
        QCOMPARE(testkit::sortedRowNames(window), listed);
    }

    // A logbook that cannot be opened at all says why.
    void unopenableLogbookSaysWhy()
    {
        // A folder where the file should be.
        QVERIFY(QDir().mkpath(logbookPath()));
        MainWindow window;
        QCOMPARE(mPrompts.records().size(), 1);
        const testkit::PromptRecord message = mPrompts.records().first();
        QCOMPARE(message.kind, QString("critical"));
        QCOMPARE(message.title, QString("Database Error"));
        QVERIFY2(message.text.startsWith("Impossible to open database\n"), qPrintable(message.text));
        // The message must run more than five characters past its fixed start, so some reason from
        // the system follows it.
        QVERIFY2(message.text.size() > QString("Impossible to open database\n").size() + 5, qPrintable(message.text));
        QVERIFY(testkit::sortedRowNames(window).isEmpty());
    }

    // Every listed dive opens, exports and goes to the planner as it is
    // stored; deleting it works where the file can be written, and says why
    // in words where it cannot.
    void everyRoadOfAListedDive_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("refusal"); // empty: done
        const std::pair<const char*, Kind> kinds[] = {{"oldest, read-only", Kind::OldestReadOnly},
                                                      {"oldest, held by another program", Kind::OldestHeld},
                                                      {"older, read-only", Kind::OlderReadOnly},
                                                      {"older, held by another program", Kind::OlderHeld},
                                                      {"older, held at start, then let go", Kind::OlderHeldAtStart},
                                                      {"today's, read-only", Kind::TodaysReadOnly}};
        for (const auto& [name, kind] : kinds) {
            // Open, export and plan read only, so every kind expects them to succeed and gets an
            // empty refusal.
            for (const char* road : {"open", "export", "plan"})
                QTest::addRow("%s: %s", name, road) << kind << road << "";
            // Read-only kinds refuse with kReadOnly; held-at-start has been let go by then, so its
            // delete goes through; the other held kinds still meet the lock.
            const QString refusal = readOnly(kind)             ? kReadOnly
                                    : kind == Kind::OlderHeldAtStart ? QString()
                                                                     : QStringLiteral("database is locked");
            QTest::addRow("%s: delete", name) << kind << "delete" << refusal;
        }
    }
    void everyRoadOfAListedDive()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, road);
        QFETCH(QString, refusal);
        // Switches the planification option on before the window is made; the plan road chooses
        // "Add to planification".
        testkit::writeDataFile("options.ini", "[hidden]\nplanification=1\n");
        Logbook logbook(kind);
        MainWindow window;
        // Does something only for OlderHeldAtStart, which would otherwise list nothing.
        logbook.afterStart(window);
        QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef", "Wreck"}));
        // Drops the warning from start, so each road counts only its own prompts.
        mPrompts.clear();
        // Files of the oldest version are expected to give the opened dive no gases; the other
        // versions give it two.
        const int gases = kind == Kind::OldestReadOnly || kind == Kind::OldestHeld ? 0 : 2;

        if (road == "open") {
            testkit::openFromList(window, 2);
            QCOMPARE(window.currentDive().name, QString("Wreck"));
            QCOMPARE(window.currentDive().lines.size(), 400);
            QCOMPARE(window.currentDive().gases.size(), gases);
            QCOMPARE(window.currentDive().lines.at(200).depth, 32.0);
        } else if (road == "export") {
            const QString path = mFiles.filePath("wreck.csv");
            mPrompts.answer(path);
            chooseInDiveMenu(window, "Wreck", "Export");
            QCOMPARE(mPrompts.records().size(), 1);
            QCOMPARE(mPrompts.records().first().kind, QString("saveFile"));
            // Three lines before the profile, then one line for each of Wreck's 400 points: 403 in
            // all.
            QCOMPARE(recordsOf(path).size(), 3 + 400);
        } else if (road == "plan") {
            chooseInDiveMenu(window, "Wreck", "Add to planification");
            // value(0) gives an empty text when there is no record, so a failure message can be
            // printed either way.
            QVERIFY2(mPrompts.records().isEmpty(), qPrintable(mPrompts.records().value(0).text));
            const PlannedDive* planned = window.plan().currentPlannedDive();
            QVERIFY(planned);
            QCOMPARE(planned->name, QString("Wreck"));
            QCOMPARE(planned->lines.size(), 400);
        } else {
            clickRow(window, "Wreck");
            // Queued answer to the confirmation question, which is expected to be the first
            // record.
            mPrompts.answer(QMessageBox::Yes);
            chooseInDiveMenu(window, "Wreck", "Delete");
            QCOMPARE(mPrompts.records().first().kind, QString("question"));
            if (refusal.isEmpty()) {
                QCOMPARE(mPrompts.records().size(), 1);
                QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef"}));
                return;
            }
            // A refusal adds one critical message after the question, giving two records.
            QCOMPARE(mPrompts.records().size(), 2);
            const testkit::PromptRecord& message = mPrompts.records().at(1);
            QCOMPARE(message.kind, QString("critical"));
            QCOMPARE(message.title, QString("Database Error"));
            // For example, OlderHeld expects "Impossible to delete profile(\ndatabase is locked"
            // at the start.
            QVERIFY2(message.text.startsWith("Impossible to delete profile(\n" + refusal), qPrintable(message.text));
            // A refused delete keeps Wreck listed.
            QCOMPARE(testkit::sortedRowNames(window), (QStringList{"Cave", "Reef", "Wreck"}));
        }
    }

private:
    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(LogbookOpeningWindowTest)
#include "tst_logbookopeningwindow.moc"
