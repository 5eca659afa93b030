#include "damagedlogbook.h"
#include "divedb/divedb.h"
#include "divefixtures.h"
#include "olderlogbook.h"
#include "rawsqlite.h"
#include "storedvalues.h"
#include "testenvironment.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

using testkit::LogbookVersion;
using testkit::RawSqlite;

Q_DECLARE_METATYPE(testkit::LogbookVersion)

namespace {

DiveDb* db()
{
    return DiveDb::instance();
}

const QString kReadOnly = QStringLiteral("The logbook is read-only: nothing can be written to it, so no dive can be "
                                         "stored, changed or deleted. Its dives can still be read.");
const QString kDamaged = QStringLiteral("The logbook is damaged: to keep the dives it holds, nothing more is written "
                                        "to it until the program is started again. Its dives can still be read.");

// The three dives, with some of the fields that older versions kept.
QList<Dive> threeDives()
{
    QList<Dive> dives = testkit::threeDives();
    dives[0].place = "North reef";
    dives[1].buddy = "Ana";
    dives[1].divemode = 2;
    dives[1].gfLow = 30;
    dives[1].gfHigh = 85;
    dives[2].surfacePressure = 1008;
    dives[2].diveNumber = 41;
    return dives;
}

double largestTime(const Dive& dive)
{
    return dive.lines.isEmpty() ? 0.0 : dive.lines.constLast().timeSec;
}

double largestDepth(const Dive& dive)
{
    double deepest = 0.0;
    for (const DiveLine& line : dive.lines)
        deepest = std::max(deepest, line.depth);
    return deepest;
}

QList<DiveInfo> listed()
{
    QList<DiveInfo> rows;
    int groups = 0;
    if (!db()->getDives(Filter(), rows, groups, SortField::Date, SortOrder::Ascending))
        rows.clear();
    return rows;
}

QStringList namesOf(const QList<DiveInfo>& rows)
{
    QStringList names;
    for (const DiveInfo& row : rows)
        names.append(row.name);
    names.sort();
    return names;
}

const DiveInfo* rowOf(const QList<DiveInfo>& rows, const QString& name)
{
    for (const DiveInfo& row : rows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// Every field that the database keeps of a dive.
void compareDives(const Dive& read, const Dive& upgraded)
{
    QCOMPARE(read.name, upgraded.name);
    QCOMPARE(read.computerName, upgraded.computerName);
    QCOMPARE(read.computerSerial, upgraded.computerSerial);
    QCOMPARE(read.firmwareVersion, upgraded.firmwareVersion);
    QCOMPARE(read.beginTime, upgraded.beginTime);
    QCOMPARE(read.samplePeriod, upgraded.samplePeriod);
    QCOMPARE(read.diverMode, upgraded.diverMode);
    QCOMPARE(read.divemode, upgraded.divemode);
    QCOMPARE(read.ocdivemode, upgraded.ocdivemode);
    QCOMPARE(read.gfLow, upgraded.gfLow);
    QCOMPARE(read.gfHigh, upgraded.gfHigh);
    QCOMPARE(read.density, upgraded.density);
    QCOMPARE(read.surfacePressure, upgraded.surfacePressure);
    QCOMPARE(read.computerModel, upgraded.computerModel);
    QCOMPARE(read.place, upgraded.place);
    QCOMPARE(read.site, upgraded.site);
    QCOMPARE(read.buddy, upgraded.buddy);
    QCOMPARE(read.diveNumber, upgraded.diveNumber);
    QCOMPARE(read.alertsQuelm, upgraded.alertsQuelm);
    QCOMPARE(read.alertsAI, upgraded.alertsAI);
    QCOMPARE(read.uploaded, upgraded.uploaded);
    QCOMPARE(read.gasSet, upgraded.gasSet);
    testkit::compareStoredGasesAndSamples(read, upgraded);
}

// What another program does to the file while the program opens it.
enum class Hold { ReadOnly, Locked };

} // namespace

Q_DECLARE_METATYPE(Hold)

// Logbooks that the program could not upgrade or write when it opened them:
// files of older versions that are read-only or that another program holds,
// damaged ones, and read-only ones of today's version. Every dive is listed
// and reads as it would once upgraded, nothing is written where nothing
// need be, and each failure says why in words.
class OlderLogbookTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mFolder = std::make_unique<testkit::DatabaseFolder>();
        testkit::setNextLogbookOpening(false);
    }

    void cleanup()
    {
        db()->setDatabase(QString());
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).setConnectOptions();
    }

    // A file of an older version that cannot be upgraded is read with the
    // columns it has: each dive reads as it does once the file is upgraded,
    // and the file is left as it was.
    void olderFileReadsAsOnceUpgraded_data()
    {
        QTest::addColumn<LogbookVersion>("version");
        QTest::addColumn<Hold>("hold");
        QTest::newRow("oldest, read-only") << LogbookVersion::Oldest << Hold::ReadOnly;
        QTest::newRow("oldest, held by another program") << LogbookVersion::Oldest << Hold::Locked;
        QTest::newRow("older, read-only") << LogbookVersion::Older << Hold::ReadOnly;
        QTest::newRow("older, held by another program") << LogbookVersion::Older << Hold::Locked;
    }
    void olderFileReadsAsOnceUpgraded()
    {
        QFETCH(LogbookVersion, version);
        QFETCH(Hold, hold);
        const QString path = mFolder->path();
        const QString copy = mFolder->path("copy.db");
        const QString written = testkit::writeOlderLogbook(path, version, threeDives());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QVERIFY(QFile::copy(path, copy));
        const QByteArray before = testkit::fileBytes(path);

        QList<Dive> asTheyAre;
        {
            testkit::setNextLogbookOpening(hold == Hold::ReadOnly);
            RawSqlite other(path);
            if (hold == Hold::Locked)
                QVERIFY(other.exec("BEGIN IMMEDIATE"));
            QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
            QVERIFY(db()->isOlderFile());
            QCOMPARE(namesOf(listed()), (QStringList{"Cave", "Reef", "Wreck"}));
            for (int id = 1; id <= 3; ++id) {
                Dive dive;
                QVERIFY2(db()->readDive(id, dive), qPrintable(db()->lastError()));
                asTheyAre.append(dive);
            }
            db()->setDatabase(QString());
        }
        QCOMPARE(testkit::fileBytes(path), before);

        testkit::setNextLogbookOpening(false);
        QCOMPARE(db()->setDatabase(copy), int(DiveDb::Success));
        for (int id = 1; id <= 3; ++id) {
            Dive upgraded;
            QVERIFY(db()->readDive(id, upgraded));
            compareDives(asTheyAre.at(id - 1), upgraded);
        }
    }

    // A full disk: the upgrade of a file without a table of gases cannot run,
    // but deleting a dive frees room and needs no new table.
    void deleteWithoutRoomForTheUpgrade()
    {
        const QString path = mFolder->path();
        const QString written = testkit::writeOlderLogbook(path, LogbookVersion::Oldest, threeDives());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        {
            RawSqlite other(path);
            QVERIFY(other.exec("BEGIN IMMEDIATE"));
            QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
            // No page can be added to the file any more.
            QSqlQuery full(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
            QVERIFY(full.exec("PRAGMA max_page_count = 1"));
        }

        QVERIFY2(db()->deleteDive(2), qPrintable(db()->lastError()));
        RawSqlite raw(path);
        QCOMPARE(raw.value("SELECT COUNT(*) FROM profiles WHERE diveid = 2").toInt(), 0);
        QCOMPARE(raw.value("SELECT group_concat(name) FROM (SELECT name FROM dives ORDER BY diveid)").toString(),
                 QString("Reef,Cave"));
        QCOMPARE(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'gases'").toInt(), 0);
        QCOMPARE(namesOf(listed()), (QStringList{"Cave", "Reef"}));
    }

    // Another program held the file so closely at opening that it could not
    // even be looked at: once it lets go, the next read finds an older file
    // and upgrades it.
    void fileHeldAtOpeningIsUpgradedOnceFree()
    {
        const QString path = mFolder->path();
        const QString written = testkit::writeOlderLogbook(path, LogbookVersion::Older, threeDives());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        {
            RawSqlite other(path);
            QVERIFY(other.exec("BEGIN EXCLUSIVE"));
            QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
            QVERIFY(db()->lastError().contains("locked"));
            Dive held;
            QVERIFY(!db()->readDive(2, held));
            QVERIFY2(db()->lastError().contains("locked"), qPrintable(db()->lastError()));
        }

        Dive wreck;
        QVERIFY2(db()->readDive(2, wreck), qPrintable(db()->lastError()));
        QCOMPARE(wreck.name, QString("Wreck"));
        QCOMPARE(wreck.gases.size(), 2);
        RawSqlite raw(path);
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 1);
        QCOMPARE(raw.value("SELECT maxdepth FROM divefigures WHERE diveid = 2").toDouble(), 32.0);
    }

    // A logbook of today's version needs no upgrade: read-only, or while
    // another program writes to it, it opens as it is, its list takes the
    // figures that it keeps (also those of a dive whose samples cannot be
    // read), and a write is refused with the reason.
    void todaysFileOpensAsItIs_data()
    {
        QTest::addColumn<Hold>("hold");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("read-only") << Hold::ReadOnly << kReadOnly;
        QTest::newRow("held by another program") << Hold::Locked << "database is locked";
    }
    void todaysFileOpensAsItIs()
    {
        QFETCH(Hold, hold);
        QFETCH(QString, refusal);
        const QString path = mFolder->path();
        QCOMPARE(db()->setDatabase(path), int(DiveDb::Success));
        const QList<Dive> dives = threeDives();
        for (const Dive& dive : dives)
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        db()->setDatabase(QString());
        const QString damaged = testkit::damage::firstSamplePageFlipped(path);
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        const QByteArray before = testkit::fileBytes(path);

        {
            testkit::setNextLogbookOpening(hold == Hold::ReadOnly);
            RawSqlite other(path);
            if (hold == Hold::Locked)
                QVERIFY(other.exec("BEGIN IMMEDIATE"));
            QCOMPARE(db()->setDatabase(path), int(DiveDb::Success));
            QVERIFY(!db()->isOlderFile());
            const QList<DiveInfo> rows = listed();
            QCOMPARE(namesOf(rows), (QStringList{"Cave", "Reef", "Wreck"}));
            for (const Dive& dive : dives) {
                QCOMPARE(rowOf(rows, dive.name)->maxTime, largestTime(dive));
                QCOMPARE(rowOf(rows, dive.name)->maxDepth, largestDepth(dive));
            }
            Dive wreck;
            QVERIFY2(db()->readDive(2, wreck), qPrintable(db()->lastError()));
            QCOMPARE(wreck.lines.size(), 400);

            QCOMPARE(db()->storeDive(testkit::makeDive("Drift", "A1", 20)), int(DiveDb::SqlFailed));
            QVERIFY2(db()->lastError().startsWith(refusal), qPrintable(db()->lastError()));
            QVERIFY(!db()->deleteDive(3));
            QVERIFY2(db()->lastError().startsWith(refusal), qPrintable(db()->lastError()));
            db()->setDatabase(QString());
        }
        QCOMPARE(testkit::fileBytes(path), before);
    }

    // A damaged logbook that could not be upgraded lists every dive; a dive
    // whose samples cannot be read is listed with figures of 0.
    void damagedFileListsEveryDive_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unreadable");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("older, a page of samples unreadable") << "older" << "Reef" << kDamaged;
        QTest::newRow("oldest, read-only, a page of samples unreadable") << "oldest, read-only" << "Reef" << kReadOnly;
        QTest::newRow("dives added by an older version, a page unreadable") << "added" << "Reef" << kDamaged;
        QTest::newRow("older, cut short") << "cut" << "Cave" << kDamaged;
        QTest::newRow("older, cut short in its free pages") << "cut free" << "" << kDamaged;
    }
    void damagedFileListsEveryDive()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unreadable);
        QFETCH(QString, refusal);
        const QString path = mFolder->path();
        const QList<Dive> dives = threeDives();
        QString built;
        if (kind == "added") {
            QCOMPARE(db()->setDatabase(path), int(DiveDb::Success));
            db()->setDatabase(QString());
            built = testkit::addDivesAsAnOlderVersion(path, 1, dives);
        } else {
            built = testkit::writeOlderLogbook(path, kind == "oldest, read-only" ? LogbookVersion::Oldest
                                                                                  : LogbookVersion::Older,
                                               dives);
        }
        QVERIFY2(built.isEmpty(), qPrintable(built));
        if (kind == "cut free") {
            // Pages left free at the end of the file by a table dropped.
            RawSqlite raw(path);
            QVERIFY(raw.exec("CREATE TABLE spare (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < 6) INSERT INTO spare SELECT randomblob(3000) FROM n; DROP TABLE spare"));
        }
        const QString damaged = kind == "cut"        ? testkit::damage::lastPagesCut(path, 3)
                                : kind == "cut free" ? testkit::damage::lastPagesCut(path, 1)
                                                     : testkit::damage::firstSamplePageFlipped(path);
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        const QByteArray before = testkit::fileBytes(path);

        testkit::setNextLogbookOpening(kind == "oldest, read-only");
        QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
        QVERIFY2(db()->isOlderFile(), qPrintable(db()->lastError()));
        const QList<DiveInfo> rows = listed();
        QCOMPARE(namesOf(rows), (QStringList{"Cave", "Reef", "Wreck"}));
        for (const Dive& dive : dives) {
            const DiveInfo* row = rowOf(rows, dive.name);
            const bool lost = dive.name == unreadable;
            QCOMPARE(row->maxTime, lost ? 0.0 : largestTime(dive));
            QCOMPARE(row->maxDepth, lost ? 0.0 : largestDepth(dive));
        }
        // Nothing more is written; a file that SQLite finds damaged before
        // anything is read of it is not even upgraded.
        QCOMPARE(db()->storeDive(testkit::makeDive("Drift", "A1", 20)), int(DiveDb::SqlFailed));
        QCOMPARE(db()->lastError(), refusal);
        if (kind.startsWith("cut"))
            QCOMPARE(testkit::fileBytes(path), before);
    }

    // A dive list that meets a damaged page marks the file damaged, as any
    // other read does: the next write is refused, although the whole-file
    // check of the first write had passed before the damage came.
    void listMeetingDamageStopsWrites()
    {
        const QString path = mFolder->path();
        QCOMPARE(db()->setDatabase(path), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "A1", 20)), int(DiveDb::Success));
        // Enough dives for their figures to fill several pages.
        const QString added = testkit::addDivesWithoutSamples(path, 2, 600);
        QVERIFY2(added.isEmpty(), qPrintable(added));
        RawSqlite raw(path);
        QCOMPARE(listed().size(), 600);
        QCOMPARE(db()->storeDive(testkit::makeDive("Wreck", "A1", 20)), int(DiveDb::Success));

        const QString damaged = testkit::damage::firstLeafPageFlipped(path, "divefigures");
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        QList<DiveInfo> rows;
        int groups = 0;
        QVERIFY(!db()->getDives(Filter(), rows, groups, SortField::Date, SortOrder::Ascending));
        QCOMPARE(db()->lastError(), kDamaged);
        QCOMPARE(db()->storeDive(testkit::makeDive("Drift", "A1", 20)), int(DiveDb::SqlFailed));
        QCOMPARE(db()->lastError(), kDamaged);
        QCOMPARE(raw.value("SELECT COUNT(*) FROM dives").toInt(), 601);
    }

    // Opening no file forgets the one before, and says why nothing is open.
    void emptyPathForgetsTheFileBefore()
    {
        const QString path = mFolder->path();
        const QString written = testkit::writeOlderLogbook(path, LogbookVersion::Older, threeDives());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        testkit::setNextLogbookOpening(true);
        QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
        QVERIFY(db()->isOlderFile());

        QCOMPARE(db()->setDatabase(QString()), int(DiveDb::NotOpen));
        QVERIFY(!db()->isOlderFile());
        QCOMPARE(db()->lastError(), QString("No file name was given for the logbook"));
    }

    // An upgrade tried again that finds the file damaged says so, and the
    // file takes no write.
    void retryFindingDamageSaysSo()
    {
        const QString path = mFolder->path();
        const QString written = testkit::writeOlderLogbook(path, LogbookVersion::Older, threeDives());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        const QString damaged = testkit::damage::firstSamplePageFlipped(path);
        QVERIFY2(damaged.isEmpty(), qPrintable(damaged));
        {
            RawSqlite other(path);
            QVERIFY(other.exec("BEGIN IMMEDIATE"));
            QCOMPARE(db()->setDatabase(path), int(DiveDb::SqlFailed));
            QVERIFY(db()->isOlderFile());
        }

        QVERIFY(!db()->retryUpgrade());
        QCOMPARE(db()->lastError(), kDamaged);
        QVERIFY(!db()->deleteDive(2));
        QCOMPARE(db()->lastError(), kDamaged);
        RawSqlite raw(path);
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 0);
    }

    // Without an open file, reading, renaming and deleting a dive say why
    // they fail, instead of leaving an older reason.
    void closedLogbookSaysWhy_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("read") << "read";
        QTest::newRow("rename") << "rename";
        QTest::newRow("delete") << "delete";
    }
    void closedLogbookSaysWhy()
    {
        QFETCH(QString, operation);
        QCOMPARE(db()->setDatabase(mFolder->path()), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "A1", 20)), int(DiveDb::Success));
        db()->setDatabase(QString());

        Dive dive;
        const bool done = operation == "read"     ? db()->readDive(1, dive)
                          : operation == "rename" ? db()->renameDive(1, "Arch")
                                                  : db()->deleteDive(1);
        QVERIFY(!done);
        QCOMPARE(db()->lastError(), QString("The database is not open"));
    }

private:
    std::unique_ptr<testkit::DatabaseFolder> mFolder;
};

MAREVANE_TEST_MAIN(OlderLogbookTest)
#include "tst_olderlogbook.moc"
