#include "damagedlogbook.h"
#include "divedb/divedb.h"
#include "diveconnection.h"
#include "divefixtures.h"
#include "filecheckwatch.h"
#include "logbookwrites.h"
#include "olderlogbook.h"
#include "rawsqlite.h"
#include "testenvironment.h"

#include <QProcess>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Damage = std::function<QString(const QString&)>;
using Verdict = WholeFileCheck::Verdict;

DiveDb* db()
{
    return DiveDb::instance();
}

const QString kWholeFileCheck = QStringLiteral("quick_check");

// Another program that takes a lock on the file as each check begins, on the
// check's thread, and lets it go as the check ends.
class LockAside
{
public:
    LockAside(const QString& file, const QString& lock)
        : mFile(file)
        , mLock(lock)
    {}

    std::function<void()> atStart()
    {
        return [this] {
            mConnection.emplace(mFile);
            mConnection->exec(mLock);
        };
    }
    std::function<void()> atEnd()
    {
        return [this] { mConnection.reset(); };
    }

private:
    QString mFile;
    QString mLock;
    std::optional<testkit::RawSqlite> mConnection;
};

} // namespace

// The first write after opening needs SQLite's check of the whole file,
// which on a large logbook takes a second: it runs aside from the moment the
// file is opened, never on the window's connection, and its verdict still
// keeps every write out of a damaged file.
class FirstWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mFolder = std::make_unique<testkit::DatabaseFolder>();
        QVERIFY(testkit::buildSmallLogbook(path()));
    }

    void cleanup()
    {
        db()->setDatabase(QString());
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).setConnectOptions();
    }

    void firstWriteLeavesTheCheckToItsOwnConnection_data() { testkit::addWriteKindRows(); }

    void firstWriteLeavesTheCheckToItsOwnConnection()
    {
        QFETCH(QString, kind);
        testkit::CheckWatch watch;
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Sound});
        const testkit::StatementTrace window;

        QVERIFY2(testkit::performWrite(kind), qPrintable(db()->lastError()));
        QVERIFY(testkit::performWrite("computer name"));
        QCOMPARE(window.count(kWholeFileCheck), 0);
    }

    void damagedFileIsRefusedOnTheCheckAside_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("kind");
        const std::pair<const char*, Damage> damages[] = {
            {"samples' index out of step", testkit::damage::samplesIndexOutOfStep},
            {"page of a dive listed as free", testkit::damage::pageInUseListedAsFree},
            {"flipped bits in a page of samples", testkit::damage::firstSamplePageFlipped},
        };
        for (const auto& [name, damage] : damages) {
            for (const char* kind : {"store", "rename"})
                QTest::addRow("%s, %s", name, kind) << damage << QString(kind);
        }
    }

    void damagedFileIsRefusedOnTheCheckAside()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, kind);
        const QString error = damage(path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        testkit::CheckWatch watch;
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Damaged});
        const QByteArray file = testkit::fileBytes(path());
        const testkit::StatementTrace window;

        QVERIFY(!testkit::performWrite(kind));
        QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
        QCOMPARE(testkit::fileBytes(path()), file);
        QCOMPARE(window.count(kWholeFileCheck), 0);
    }

    // A write that comes while the check runs waits for its verdict, and
    // meanwhile lets the window paint; the check goes on aside.
    void firstWriteWaitsForTheCheckUnderWay_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        const Damage sound;
        QTest::newRow("sound file, store") << sound << "store" << true;
        QTest::newRow("sound file, delete") << sound << "delete" << true;
        QTest::newRow("damaged file, store") << Damage(testkit::damage::pageInUseListedAsFree) << "store" << false;
        QTest::newRow("damaged file, rename") << Damage(testkit::damage::samplesIndexOutOfStep) << "rename" << false;
    }

    void firstWriteWaitsForTheCheckUnderWay()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, kind);
        QFETCH(bool, written);
        if (damage) {
            const QString error = damage(path());
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        testkit::CheckWatch watch(true);
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));
        const QByteArray file = testkit::fileBytes(path());
        const testkit::StatementTrace window;
        int waited = 0;
        db()->setWriteProgress([&] {
            ++waited;
            watch.letGo();
        });

        QCOMPARE(testkit::performWrite(kind), written);
        db()->setWriteProgress(nullptr);
        QVERIFY(waited > 0);
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{written ? Verdict::Sound : Verdict::Damaged});
        QCOMPARE(window.count(kWholeFileCheck), 0);
        if (!written) {
            QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
            QCOMPARE(testkit::fileBytes(path()), file);
        }
    }

    // Opening another file stops the check of the one before; only the
    // check of the file open says whether it may be written.
    void checkOfTheFileBeforeDoesNotCarryOver_data()
    {
        QTest::addColumn<bool>("firstDamaged");
        QTest::newRow("damaged file, then a sound one") << true;
        QTest::newRow("sound file, then a damaged one") << false;
    }

    void checkOfTheFileBeforeDoesNotCarryOver()
    {
        QFETCH(bool, firstDamaged);
        const QString second = mFolder->path("second.db");
        QVERIFY(testkit::buildSmallLogbook(second));
        const QString error = testkit::damage::pageInUseListedAsFree(firstDamaged ? path() : second);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        testkit::CheckWatch watch(true);
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));

        QCOMPARE(db()->setDatabase(second), int(DiveDb::Success));
        QCOMPARE(watch.stopped(), 1);
        const QByteArray file = testkit::fileBytes(second);
        const testkit::StatementTrace window;
        watch.letGo();
        QCOMPARE(testkit::performWrite("store"), firstDamaged);
        QCOMPARE(watch.waitForVerdicts(2),
                 (QList<Verdict>{Verdict::NotRun, firstDamaged ? Verdict::Sound : Verdict::Damaged}));
        QCOMPARE(window.count(kWholeFileCheck), 0);
        if (!firstDamaged) {
            QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
            QCOMPARE(testkit::fileBytes(second), file);
        }
    }

    // A file that another program holds locked as the check begins is
    // checked on the window's connection at the first write, as before.
    void checkThatCannotRunAsideRunsAtTheFirstWrite_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound file") << false;
        QTest::newRow("damaged file") << true;
    }

    void checkThatCannotRunAsideRunsAtTheFirstWrite()
    {
        QFETCH(bool, damaged);
        if (damaged) {
            const QString error = testkit::damage::pageInUseListedAsFree(path());
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        LockAside otherProgram(path(), "BEGIN EXCLUSIVE");
        testkit::CheckWatch watch(false, otherProgram.atStart(), otherProgram.atEnd());
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::NotRun});
        const QByteArray before = testkit::fileBytes(path());
        const testkit::StatementTrace window;

        QCOMPARE(testkit::performWrite("store"), !damaged);
        QCOMPARE(window.count(kWholeFileCheck), 1);
        if (damaged) {
            QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
            QCOMPARE(testkit::fileBytes(path()), before);
        }
    }

    // The verdict tells of the file as it was when the check began: once
    // another program wrote to it, the first write checks it again.
    void fileWrittenByAnotherProgramIsCheckedAgain_data()
    {
        QTest::addColumn<Damage>("otherProgram");
        QTest::addColumn<bool>("written");
        QTest::newRow("sound change") << Damage([](const QString& path) {
            testkit::RawSqlite raw(path);
            return raw.exec("UPDATE dives SET buddy = 'Ana' WHERE diveid = 1") ? QString() : raw.lastError();
        }) << true;
        QTest::newRow("samples' index out of step") << Damage(testkit::damage::samplesIndexOutOfStep) << false;
    }

    void fileWrittenByAnotherProgramIsCheckedAgain()
    {
        QFETCH(Damage, otherProgram);
        QFETCH(bool, written);
        testkit::CheckWatch watch;
        QCOMPARE(db()->setDatabase(path()), int(DiveDb::Success));
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Sound});
        const QString error = otherProgram(path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray file = testkit::fileBytes(path());
        const testkit::StatementTrace window;

        QCOMPARE(testkit::performWrite("rename"), written);
        QCOMPARE(window.count(kWholeFileCheck), 1);
        if (!written) {
            QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
            QCOMPARE(testkit::fileBytes(path()), file);
        }
    }

    // An older logbook that another program held locked at opening is
    // brought up to date once it is free, even while its check reads it
    // under a lock of its own; the check then begins again on the file
    // brought up to date.
    void retriedUpgradeDoesNotWaitForTheCheck()
    {
        const QString older = mFolder->path("older.db");
        const QString built = testkit::writeOlderLogbook(older, testkit::LogbookVersion::Older, testkit::threeDives());
        QVERIFY2(built.isEmpty(), qPrintable(built));
        testkit::setNextLogbookOpening(false);
        // The check's read lock, as it holds it while it reads.
        LockAside reading(older, "BEGIN; SELECT COUNT(*) FROM dives");
        testkit::CheckWatch watch(true, reading.atStart(), reading.atEnd());
        auto otherProgram = std::make_unique<testkit::RawSqlite>(older);
        QVERIFY(otherProgram->exec("BEGIN IMMEDIATE"));
        QCOMPARE(db()->setDatabase(older), int(DiveDb::SqlFailed));
        QVERIFY(db()->isOlderFile());
        watch.waitForHeld(1);
        otherProgram.reset();

        QVERIFY2(db()->retryUpgrade(), qPrintable(db()->lastError()));
        QVERIFY(!db()->isOlderFile());
        QCOMPARE(watch.stopped(), 1);
        watch.letGo();
        QVERIFY(testkit::performWrite("store"));
        QCOMPARE(watch.waitForVerdicts(2), (QList<Verdict>{Verdict::NotRun, Verdict::Sound}));
    }

    // Reading the dives of an older logbook that another program holds
    // retries the upgrade each time; an attempt that cannot write leaves the
    // check's verdict as it was, and the upgrade once the file is free takes
    // it: one check in all, none on the window's connection.
    void failedRetriesKeepTheVerdict()
    {
        const QString older = mFolder->path("older.db");
        const QString built = testkit::writeOlderLogbook(older, testkit::LogbookVersion::Older, testkit::threeDives());
        QVERIFY2(built.isEmpty(), qPrintable(built));
        testkit::setNextLogbookOpening(false);
        testkit::CheckWatch watch;
        auto otherProgram = std::make_unique<testkit::RawSqlite>(older);
        QVERIFY(otherProgram->exec("BEGIN IMMEDIATE"));
        QCOMPARE(db()->setDatabase(older), int(DiveDb::SqlFailed));
        QVERIFY(db()->isOlderFile());
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Sound});
        const testkit::StatementTrace window;

        for (int id = 1; id <= 3; ++id) {
            Dive dive;
            QVERIFY2(db()->readDive(id, dive), qPrintable(db()->lastError()));
            QVERIFY(db()->isOlderFile());
        }
        otherProgram.reset();
        QVERIFY2(db()->retryUpgrade(), qPrintable(db()->lastError()));
        QVERIFY2(testkit::performWrite("store"), qPrintable(db()->lastError()));

        QCOMPARE(window.count(kWholeFileCheck), 0);
        // Closing the file ends any check still under way: every one shows.
        db()->setDatabase(QString());
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Sound});
    }

    // A file found damaged by the check takes no upgrade when the retry
    // could write: the file stays as it was.
    void damagedOlderFileTakesNoRetriedUpgrade()
    {
        const QString older = mFolder->path("older.db");
        const QString built = testkit::writeOlderLogbook(older, testkit::LogbookVersion::Older, testkit::threeDives());
        QVERIFY2(built.isEmpty(), qPrintable(built));
        const QString error = testkit::damage::samplesIndexOutOfStep(older);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        testkit::setNextLogbookOpening(false);
        testkit::CheckWatch watch;
        auto otherProgram = std::make_unique<testkit::RawSqlite>(older);
        QVERIFY(otherProgram->exec("BEGIN IMMEDIATE"));
        QCOMPARE(db()->setDatabase(older), int(DiveDb::SqlFailed));
        QVERIFY(db()->isOlderFile());
        QCOMPARE(watch.waitForVerdicts(1), QList<Verdict>{Verdict::Damaged});
        otherProgram.reset();
        const QByteArray file = testkit::fileBytes(older);

        QVERIFY(!db()->retryUpgrade());
        QVERIFY(db()->isOlderFile());
        QVERIFY(db()->isDamaged());
        QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
        QCOMPARE(testkit::fileBytes(older), file);
    }

    // Quitting while a check runs stops it before the program ends.
    void quitStopsTheCheckUnderWay()
    {
        QProcess program;
        program.start(QStringLiteral(MAREVANE_CHECK_QUITTER), {path()});
        QVERIFY2(program.waitForFinished(-1), qPrintable(program.errorString()));
        const QByteArray said = program.readAllStandardOutput();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(said, QByteArray("held\nstopped\n"));
    }

private:
    QString path() const { return mFolder->path(); }

    std::unique_ptr<testkit::DatabaseFolder> mFolder;
};

MAREVANE_TEST_MAIN(FirstWriteTest)
#include "tst_firstwrite.moc"
