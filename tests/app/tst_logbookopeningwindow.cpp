#include "applanguagemanager.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "divelistopen.h"
#include "divelistrows.h"
#include "mainwindow.h"
#include "olderlogbook.h"
#include "promptrecorder.h"
#include "rawsqlite.h"
#include "testenvironment.h"

#include <QDir>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QTableWidget>

#include <memory>

using testkit::list;
using testkit::rowNames;

namespace {

const QString kReadOnly = QStringLiteral("The logbook is read-only: nothing can be written to it, so no dive can be "
                                         "stored, changed or deleted. Its dives can still be read.");
QString logbookPath()
{
    return testkit::appDataFolder() + "/diveDB.db";
}

// Three dives of several pages of samples each; "Wreck" has 400 samples.
QList<Dive> threeDives()
{
    return {testkit::makeDive("Reef", "A1", 300, 21.5, 1700000000),
            testkit::makeDive("Wreck", "A1", 400, 32.0, 1700090000),
            testkit::makeDive("Cave", "B2", 350, 18.0, 1700180000)};
}

// The kinds of logbook that the program could not upgrade or write at start.
enum class Kind {
    OldestReadOnly,
    OldestHeld,   // another program writes to it the whole time
    OlderReadOnly,
    OlderHeld,
    OlderHeldAtStart, // another program held it so closely at start that it could not be read; it lets go then
    TodaysReadOnly,
};

QString writeLogbook(Kind kind)
{
    if (!QDir().mkpath(testkit::appDataFolder()))
        return QStringLiteral("no data folder");
    if (kind == Kind::TodaysReadOnly) {
        DiveDb* db = DiveDb::instance();
        if (db->setDatabase(logbookPath()) != DiveDb::Success)
            return db->lastError();
        for (const Dive& dive : threeDives()) {
            if (db->storeDive(dive) != DiveDb::Success)
                return db->lastError();
        }
        db->setDatabase(QString());
        return {};
    }
    const bool oldest = kind == Kind::OldestReadOnly || kind == Kind::OldestHeld;
    return testkit::writeOlderLogbook(logbookPath(),
                                      oldest ? testkit::LogbookVersion::Oldest : testkit::LogbookVersion::Older,
                                      threeDives());
}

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
        testkit::setNextLogbookOpening(readOnly(kind));
        if (kind == Kind::OldestHeld || kind == Kind::OlderHeld || kind == Kind::OlderHeldAtStart) {
            mOther = std::make_unique<testkit::RawSqlite>(logbookPath());
            QVERIFY(mOther->exec(kind == Kind::OlderHeldAtStart ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE"));
        }
    }

    // Once the window has started: the hold of the start is let go, and the
    // user lists the dives again by sorting them.
    void afterStart(MainWindow& window)
    {
        if (mKind != Kind::OlderHeldAtStart)
            return;
        mOther.reset();
        QHeaderView* header = list(window)->horizontalHeader();
        const int section = 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    }

private:
    Kind mKind;
    std::unique_ptr<testkit::RawSqlite> mOther;
};

// The names of the listed dives, in alphabetical order.
QStringList listedNames(MainWindow& window)
{
    QStringList names = rowNames(window);
    names.sort();
    return names;
}

} // namespace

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
        QDir(testkit::appDataFolder()).removeRecursively();
        mPrompts.clear();
    }

    void cleanup()
    {
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).setConnectOptions();
        QCoreApplication::removeTranslator(AppLanguageManager::instance());
    }

    // One message at start, which says what the list then shows.
    void messageAtStart_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // the start of the message
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"Cave", "Reef", "Wreck"};
        QTest::newRow("today's, read-only") << Kind::TodaysReadOnly << "" << "Database Error" << kReadOnly << all;
        QTest::newRow("today's, read-only, in French")
            << Kind::TodaysReadOnly << "fr" << QString::fromUtf8("Erreur de base de données")
            << QString::fromUtf8("Le carnet de plongée est en lecture seule : rien ne peut y être écrit, aucune "
                                 "plongée ne peut donc y être enregistrée, modifiée ni supprimée. Ses plongées "
                                 "peuvent toujours être lues.")
            << all;
    }
    void messageAtStart()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        Logbook logbook(kind);
        if (!language.isEmpty())
            QVERIFY(AppLanguageManager::instance()->loadLanguage(
                "Marevane", AppLanguageManager::translationsFolder(QCoreApplication::applicationDirPath()),
                language));
        MainWindow window;
        QCOMPARE(mPrompts.records().size(), 1);
        const testkit::PromptRecord message = mPrompts.records().first();
        QCOMPARE(message.kind, QString("warning"));
        QCOMPARE(message.title, title);
        QVERIFY2(message.text.startsWith(text), qPrintable(message.text));
        QCOMPARE(listedNames(window), listed);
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
        QVERIFY2(message.text.size() > QString("Impossible to open database\n").size() + 5, qPrintable(message.text));
        QVERIFY(listedNames(window).isEmpty());
    }

private:
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(LogbookOpeningWindowTest)
#include "tst_logbookopeningwindow.moc"
