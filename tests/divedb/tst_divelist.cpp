/*
 * Tests DiveDb's dive list and its small edits against a fresh logbook per test, which init
 * creates in a temporary folder of its own. Each test stores dives through DiveDb and checks the
 * outcome either through DiveDb's queries or through a separate RawSqlite connection that reads,
 * or writes as older versions did, the tables directly. initTestCase fixes the time zone so that
 * the dates built by local() map to the same epoch seconds on any machine. The damage tests flip
 * bits in a page of the file and check that the list hides only the dives on that page and that
 * the file is left byte for byte as it was.
 */
#include "damagedlogbook.h"
#include "divedb/divedb.h"
#include "diveconnection.h"
#include "divefixtures.h"
#include "rawsqlite.h"
#include "testenvironment.h"

#include <sqlite3.h>

#include <algorithm>

using testkit::RawSqlite;

namespace {

// Day 1 is 1 March 2024 local time; day 0 falls back to 29 February, 2024 being a leap year.
QDateTime local(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 3, 1).addDays(day - 1), QTime(hour, minute, second));
}

Filter byComputers(const QList<QString>& serials)
{
    Filter filter;
    filter.byComputer = true;
    filter.serials = serials;
    return filter;
}

// An invalid end leaves byEndDate false, so a start alone gives the one-day window of the "one
// day" row.
Filter byDates(const QDateTime& start, const QDateTime& end = {})
{
    Filter filter;
    filter.byDate = true;
    filter.startDate = start;
    filter.byEndDate = end.isValid();
    filter.endDate = end;
    return filter;
}

Filter withTimes(Filter filter, QTime start, QTime end)
{
    filter.byTime = true;
    filter.startTime = start;
    filter.endTime = end;
    return filter;
}

// count starts at -1 so that a call that never sets it shows; groups is optional.
QList<DiveInfo> listed(const Filter& filter, int* groups = nullptr,
                       SortField field = SortField::Date, SortOrder order = SortOrder::Ascending)
{
    QList<DiveInfo> list;
    int count = -1;
    DiveDb::instance()->getDives(filter, list, count, field, order);
    if (groups)
        *groups = count;
    return list;
}

QStringList namesOf(const QList<DiveInfo>& list)
{
    QStringList names;
    for (const DiveInfo& info : list)
        names.append(info.name);
    return names;
}

} // namespace

// Lets QTest data columns hold a Leaf, as the damaged-page rows below need.
Q_DECLARE_METATYPE(testkit::damage::Leaf)

Q_DECLARE_METATYPE(Filter)
Q_DECLARE_METATYPE(SortField)
Q_DECLARE_METATYPE(SortOrder)

// The dive list (filter, sort, computer groups) and the small edits of
// stored dives.
class DiveListTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testkit::TestEnvironment::setTimeZone("Europe/Paris"); }

    void init()
    {
        mFolder = std::make_unique<testkit::DatabaseFolder>();
        QCOMPARE(db()->setDatabase(mFolder->path()), int(DiveDb::Success));
    }

    void filterKeepsExactlyItsDives_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QStringList>("expected");
        const QDateTime start = local(1, 0);
        QTest::newRow("no filter")
            << Filter() << QStringList{"a-feb28",     "a-mar1-0000", "a-mar1-0800", "a-mar3-1800",
                                       "b-mar2-0000", "b-mar2-0300", "c-mar2-0001", "c-mar3-1801",
                                       "inject",      "o-brien"};
        QTest::newRow("two computers") << byComputers({"A1", "B2"})
                                       << QStringList{"a-feb28",     "a-mar1-0000", "a-mar1-0800",
                                                      "a-mar3-1800", "b-mar2-0000", "b-mar2-0300"};
        // A computer filter with no serials keeps every dive, the same ten as no filter.
        QTest::newRow("computers without serials")
            << byComputers({})
            << QStringList{"a-feb28",     "a-mar1-0000", "a-mar1-0800", "a-mar3-1800",
                           "b-mar2-0000", "b-mar2-0300", "c-mar2-0001", "c-mar3-1801",
                           "inject",      "o-brien"};
        // Up to and including the start plus 86400 s.
        QTest::newRow("one day") << byDates(start)
                                 << QStringList{"a-mar1-0000", "a-mar1-0800", "b-mar2-0000",
                                                "inject", "o-brien"};
        // Although the end is 3 March 00:00, the dives at 18:00 and 18:00:01 that day are kept, so
        // the end date reaches through its day; a-feb28, one second before the start, is still
        // out.
        QTest::newRow("date range") << byDates(start, local(3, 0))
                                    << QStringList{"a-mar1-0000", "a-mar1-0800", "a-mar3-1800",
                                                   "b-mar2-0000", "b-mar2-0300", "c-mar2-0001",
                                                   "c-mar3-1801", "inject",      "o-brien"};
        // One range from the first day's start time to the last day's end
        // time, not a window on each day.
        QTest::newRow("times over a date range")
            << withTimes(byDates(start, local(3, 0)), QTime(8, 0), QTime(18, 0))
            << QStringList{"a-mar1-0800", "a-mar3-1800", "b-mar2-0000", "b-mar2-0300",
                           "c-mar2-0001", "inject",      "o-brien"};
        // On 1 March alone, 08:00 to 18:00 keeps the dives at 08:00, 12:00 and 13:00, while
        // a-mar1-0000 falls before the window.
        QTest::newRow("times on one day") << withTimes(byDates(start), QTime(8, 0), QTime(18, 0))
                                          << QStringList{"a-mar1-0800", "inject", "o-brien"};
        Filter both = byDates(start);
        both.byComputer = true;
        both.serials = {"A1", "B2"};
        QTest::newRow("computers and one day")
            << both << QStringList{"a-mar1-0000", "a-mar1-0800", "b-mar2-0000"};
        // Serials are compared as values: a quote matches only O'Brien, the SQL-like text only its
        // own dive, and ":serial" is not taken as a placeholder, so it matches nothing.
        QTest::newRow("serial with a quote") << byComputers({"O'Brien"}) << QStringList{"o-brien"};
        QTest::newRow("serial that looks like SQL")
            << byComputers({"x' OR '1'='1"}) << QStringList{"inject"};
        QTest::newRow("serial with a placeholder") << byComputers({":serial"}) << QStringList{};
    }

    void filterKeepsExactlyItsDives()
    {
        QFETCH(Filter, filter);
        QFETCH(QStringList, expected);
        // Begin times one second apart straddle each filter edge, so an off-by-one in a bound
        // changes the list.
        const struct
        {
            const char* name;
            const char* serial;
            QDateTime begin;
        } dives[] = {
            {"a-feb28", "A1", local(0, 23, 59, 59)},  {"a-mar1-0000", "A1", local(1, 0)},
            {"a-mar1-0800", "A1", local(1, 8)},       {"b-mar2-0000", "B2", local(2, 0)},
            {"c-mar2-0001", "C3", local(2, 0, 0, 1)}, {"b-mar2-0300", "B2", local(2, 3)},
            {"a-mar3-1800", "A1", local(3, 18)},      {"c-mar3-1801", "C3", local(3, 18, 0, 1)},
            {"o-brien", "O'Brien", local(1, 12)},     {"inject", "x' OR '1'='1", local(1, 13)},
        };
        for (const auto& dive : dives) {
            // Three samples at 10 m are enough: only name, serial and begin time matter to the
            // filter.
            QCOMPARE(db()->storeDive(testkit::makeDive(dive.name, dive.serial, 3, 10.0,
                                                       dive.begin.toSecsSinceEpoch())),
                     int(DiveDb::Success));
        }
        QStringList names = namesOf(listed(filter));
        // Sorted because this test checks which dives are kept, not their order.
        names.sort();
        QCOMPARE(names, expected);
    }

    void rowsAreGroupedByComputerAndSortedInside_data()
    {
        QTest::addColumn<SortField>("field");
        QTest::addColumn<SortOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // Rows come out grouped as A1 "Alpha", A1 "Beta", then B2 "Gamma", and the sort applies
        // inside each group only.
        QTest::newRow("date ascending") << SortField::Date << SortOrder::Ascending
                                        << QStringList{"a10", "a30", "b20", "b40", "g5", "g50"};
        QTest::newRow("date descending") << SortField::Date << SortOrder::Descending
                                         << QStringList{"a30", "a10", "b40", "b20", "g50", "g5"};
        QTest::newRow("depth descending") << SortField::MaxDepth << SortOrder::Descending
                                          << QStringList{"a30", "a10", "b40", "b20", "g50", "g5"};
        // SortOrder(7) is outside the enum's values, and the list still comes out descending.
        QTest::newRow("depth, any other order descends")
            << SortField::MaxDepth << SortOrder(7)
            << QStringList{"a30", "a10", "b40", "b20", "g50", "g5"};
        // Longer dives have more samples here: a10 is the longest of its group.
        QTest::newRow("duration ascending") << SortField::Duration << SortOrder::Ascending
                                            << QStringList{"a30", "a10", "b40", "b20", "g50", "g5"};
    }

    void rowsAreGroupedByComputerAndSortedInside()
    {
        QFETCH(SortField, field);
        QFETCH(SortOrder, order);
        QFETCH(QStringList, expected);
        // Serial A1 came with two owner names: its dives of each name stay
        // together. Dates interleave the two names on purpose.
        const struct
        {
            const char* name;
            const char* serial;
            const char* computer;
            double depth;
            int samples;
            int day;
        } dives[] = {
            {"g5", "B2", "Gamma", 5.0, 40, 1},  {"a10", "A1", "Alpha", 10.0, 60, 2},
            {"b20", "A1", "Beta", 20.0, 30, 3}, {"a30", "A1", "Alpha", 30.0, 20, 4},
            {"b40", "A1", "Beta", 40.0, 10, 5}, {"g50", "B2", "Gamma", 50.0, 20, 6},
        };
        // Durations follow the sample count at 2 s a sample, (n − 1) × 2: a30 38 s before a10 118
        // s, b40 18 s before b20 58 s, g50 38 s before g5 78 s, which is the "duration ascending"
        // row.
        for (const auto& d : dives) {
            Dive dive = testkit::makeDive(d.name, d.serial, d.samples, d.depth,
                                          local(d.day, 9).toSecsSinceEpoch());
            dive.computerName = d.computer;
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        int groups = 0;
        const QList<DiveInfo> list = listed(Filter(), &groups, field, order);
        QCOMPARE(namesOf(list), expected);
        // Three groups, since serial A1 counts once for each of its two computer names.
        QCOMPARE(groups, 3);
    }

    void listRowCarriesTheDiveFigures()
    {
        Dive dive = testkit::makeDive("Reef", "S1", 101, 27.5, local(2, 10).toSecsSinceEpoch());
        dive.gfLow = 35;
        dive.gfHigh = 75;
        QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        const QList<DiveInfo> list = listed(Filter());
        QCOMPARE(list.size(), 1);
        const DiveInfo& info = list.first();
        QCOMPARE(info.id, 1);
        QCOMPARE(info.name, QString("Reef"));
        QCOMPARE(info.serial, QString("S1"));
        QCOMPARE(info.computer, QString("Computer of S1"));
        QCOMPARE(info.dateTime, local(2, 10));
        // 101 samples 2 s apart give (101 − 1) × 2 = 200 s.
        QCOMPARE(info.maxTime, 200.0);
        QCOMPARE(info.maxDepth, 27.5);
        QCOMPARE(info.gfLow, 35);
        QCOMPARE(info.gfHigh, 75);
        DiveInfo one;
        QVERIFY(db()->getDiveInfo(1, one));
        QCOMPARE(one.maxDepth, 27.5);
        // No dive 2 exists, so getDiveInfo reports false.
        QVERIFY(!db()->getDiveInfo(2, one));
    }

    // Older versions of the program keep no figures: their deletes and
    // rewrites drop the figures, and opening the file computes them again.
    void figuresFollowWritesOfOlderVersions()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 11, 20.0)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Wreck", "S1", 11, 30.0)), int(DiveDb::Success));
        {
            // Scoped so the raw connection is closed before DiveDb opens the file again below.
            RawSqlite raw(mFolder->path());
            // An older delete, then an older store that takes the same id.
            QVERIFY(raw.exec(
                "DELETE FROM profiles WHERE diveid = 2; DELETE FROM gases WHERE diveid = 2;"
                "DELETE FROM dives WHERE diveid = 2;"
                "INSERT INTO dives (diveid, name, serial, computer, datetime) "
                "VALUES (2, 'Cave', 'S1', 'Old', 1700000100);"
                "INSERT INTO profiles (diveid, pointid, time, depth) VALUES "
                "(2, 0, 0, 0), (2, 1, 600, 45.5);"));
            // An older rewrite of the first dive.
            QVERIFY(
                raw.exec("UPDATE dives SET name = 'Reef', datetime = 1700000000 WHERE diveid = 1;"
                         "DELETE FROM profiles WHERE diveid = 1;"
                         "INSERT INTO profiles (diveid, pointid, time, depth) VALUES "
                         "(1, 0, 0, 0), (1, 1, 900, 12.0);"));
        }
        // Reopening the file computes the figures again from the profiles the raw connection
        // wrote, not from the 11 samples first stored.
        QCOMPARE(db()->setDatabase(mFolder->path()), int(DiveDb::Success));
        const QList<DiveInfo> list = listed(Filter());
        // Reef at 1700000000 lists before Cave at 1700000100; Reef's 900 s and 12 m come from its
        // rewritten profile, Cave's 600 s and 45.5 m from its inserted one.
        QCOMPARE(namesOf(list), QStringList({"Reef", "Cave"}));
        QCOMPARE(list.at(0).maxTime, 900.0);
        QCOMPARE(list.at(0).maxDepth, 12.0);
        QCOMPARE(list.at(1).maxTime, 600.0);
        QCOMPARE(list.at(1).maxDepth, 45.5);
    }

    void renameDive()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 3)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Wreck", "S1", 3)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Cave", "S2", 3)), int(DiveDb::Success));
        QVERIFY(!db()->renameDive(1, "Reef"));   // its own name
        QVERIFY(!db()->renameDive(1, "Wreck"));  // another dive of the computer
        QVERIFY(!db()->renameDive(9, "Unused")); // no such dive
        QVERIFY(db()->renameDive(1, "Cave"));    // taken on another computer only
        // getDiveByName is keyed by name and serial, so "Cave" now finds dive 1 on S1 while dive 3
        // keeps it on S2.
        QCOMPARE(db()->getDiveByName("Cave", "S1"), 1);
        QVERIFY(db()->renameDive(1, "Drift"));
        Dive read;
        QVERIFY(db()->readDive(1, read));
        QCOMPARE(read.name, QString("Drift"));
        QCOMPARE(db()->getSerialOfDive(3), QString("S2"));
        // An unknown id gives a null QString.
        QCOMPARE(db()->getSerialOfDive(9), QString());
    }

    // A name that cannot be checked is not taken as free: the dive keeps its
    // name, and the reason is the last error.
    // A page of the dives table that cannot be read hides the dives on it
    // alone: the list reaches the others by their ids, says that some are
    // missing, and writes nothing.
    void damagedPageOfDivesHidesItsDivesAlone_data()
    {
        using testkit::damage::Leaf;
        QTest::addColumn<Leaf>("leaf");
        QTest::addColumn<bool>("byComputer");
        QTest::newRow("first page") << Leaf::First << false;
        QTest::newRow("middle page") << Leaf::Middle << false;
        QTest::newRow("last page") << Leaf::Last << false;
        QTest::newRow("middle page, filtered by computer") << Leaf::Middle << true;
    }
    void damagedPageOfDivesHidesItsDivesAlone()
    {
        using testkit::damage::Leaf;
        QFETCH(Leaf, leaf);
        QFETCH(bool, byComputer);
        // 240 small dives spread the dives table over enough pages for the first, middle and last
        // leaf to be distinct pages.
        constexpr int kDives = 240;
        for (int i = 1; i <= kDives; ++i)
            QCOMPARE(db()->storeDive(testkit::makeDive(QStringLiteral("Dive %1").arg(i), "S1", 2)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Other", "S2", 2)), int(DiveDb::Success));
        QCOMPARE(listed(Filter()).size(), kDives + 1);
        QVERIFY(!db()->listMissesDives());
        // The file is let go before it is damaged and opened again after.
        db()->setDatabase(QString());
        const QString damage = testkit::damage::leafPageFlipped(mFolder->path(), "dives", leaf);
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
        db()->setDatabase(mFolder->path());
        // Bytes are taken after reopening, so the last check shows that listing and sorting wrote
        // nothing.
        const QByteArray file = testkit::fileBytes(mFolder->path());

        Filter filter;
        filter.byComputer = byComputer;
        filter.serials = byComputer ? QList<QString>{"S1"} : QList<QString>{};
        QList<DiveInfo> rows;
        int groups = 0;
        // getDives still succeeds; the damage shows only through listMissesDives and lastError.
        QVERIFY2(db()->getDives(filter, rows, groups, SortField::Date, SortOrder::Ascending),
                 qPrintable(db()->lastError()));
        QVERIFY(db()->listMissesDives());
        QCOMPARE(db()->lastError(), DiveDb::damagedMessage());
        const QStringList names = namesOf(rows);
        // The other computer's dive was stored last, on the last page.
        QCOMPARE(names.contains("Other"), !byComputer && leaf != Leaf::Last);
        QList<int> missing;
        for (int i = 1; i <= kDives; ++i) {
            if (!names.contains(QStringLiteral("Dive %1").arg(i)))
                missing.append(i);
        }
        QVERIFY(!missing.isEmpty());
        // The missing ids form one unbroken run, as one page holds consecutive ids: a run from 97
        // to 113 gives 113 − 97 + 1 = 17 missing dives.
        QCOMPARE(missing.last() - missing.first() + 1, missing.size());
        // The run starts at id 1 only when the first page is damaged, and ends at 240 only when
        // the last one is.
        QCOMPARE(missing.first() == 1, leaf == Leaf::First);
        QCOMPARE(missing.last() == kDives, leaf == Leaf::Last);
        // Every sort lists the same dives.
        QStringList sorted = names;
        sorted.sort();
        // Each of the six field and order pairs must list the same set of dives as the first
        // listing.
        for (const SortField field : {SortField::Date, SortField::Duration, SortField::MaxDepth}) {
            for (const SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
                QStringList again = namesOf(listed(filter, nullptr, field, order));
                again.sort();
                QCOMPARE(again, sorted);
            }
        }
        QCOMPARE(testkit::fileBytes(mFolder->path()), file);
    }

    void renameIsRefusedWhenTheNameCannotBeChecked_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("error");
        // The check reads the serials; the rename itself does not.
        QTest::newRow("check cannot read the serials") << false << "Dive 2" << "serial";
        // The check reads every dive; the rename, the last one only.
        QTest::newRow("check stops on a damaged page") << true << "Cave" << DiveDb::damagedMessage();
    }

    void renameIsRefusedWhenTheNameCannotBeChecked()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, newName);
        QFETCH(QString, error);
        // Enough dives for several pages, with a long place each.
        for (int i = 1; i <= 40; ++i) {
            Dive dive = testkit::makeDive(QStringLiteral("Dive %1").arg(i), "S1", 3);
            // 400 characters of place per dive spread the 40 rows over several pages; the letter
            // cycles with i, 'b' for dive 1.
            dive.place = QString(400, QChar('a' + i % 26));
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        if (damaged) {
            const QString damage = testkit::damage::firstLeafPageFlipped(mFolder->path(), "dives");
            QVERIFY2(damage.isEmpty(), qPrintable(damage));
        } else {
            // The authorizer sits on DiveDb's own SQLite connection, so it applies to every
            // statement DiveDb prepares until it is removed below.
            sqlite3_set_authorizer(testkit::diveDbConnection(), &denySerials, nullptr);
        }
        const QByteArray file = testkit::fileBytes(mFolder->path());

        QVERIFY(!db()->renameDive(40, newName));
        // Removed right after the rename, so only the rename ran under it and later statements
        // read serials again.
        sqlite3_set_authorizer(testkit::diveDbConnection(), nullptr, nullptr);
        QVERIFY2(db()->lastError().contains(error), qPrintable(db()->lastError()));
        // The refused rename left the file byte for byte as it was.
        QCOMPARE(testkit::fileBytes(mFolder->path()), file);
    }

    void deleteDiveRemovesItsRowsOnly()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 30)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Wreck", "S1", 40)), int(DiveDb::Success));
        QVERIFY(db()->deleteDive(1));
        RawSqlite raw(mFolder->path());
        // Dive 1 has no row left in each of the four tables, while dive 2 still has rows in each.
        for (const char* table : {"dives", "gases", "profiles", "divefigures"}) {
            QCOMPARE(
                raw.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE diveid = 1").arg(table))
                    .toInt(),
                0);
            QVERIFY(raw.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE diveid = 2").arg(table))
                        .toInt() > 0);
        }
        QVERIFY(db()->deleteDive(77)); // an unknown id deletes nothing, and succeeds
        QCOMPARE(namesOf(listed(Filter())), QStringList({"Wreck"}));
        QCOMPARE(db()->getNbDives(), 1);
    }

    void computerNameBySerial()
    {
        for (const char* name : {"One", "Two"}) {
            Dive dive = testkit::makeDive(name, "S1", 3);
            dive.computerName = "Old";
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        Dive other = testkit::makeDive("Three", "S2", 3);
        other.computerName = "Other";
        QCOMPARE(db()->storeDive(other), int(DiveDb::Success));
        Dive unknown = testkit::makeDive("Four", "", 3);
        QCOMPARE(db()->storeDive(unknown), int(DiveDb::Success));

        bool changed = false;
        // The first call renames the two S1 dives from "Old" and reports a change; the same name
        // again changes nothing.
        QCOMPARE(db()->checkComputerNameBySerial("S1", "New", changed), int(DiveDb::Success));
        QVERIFY(changed);
        QCOMPARE(db()->checkComputerNameBySerial("S1", "New", changed), int(DiveDb::Success));
        QVERIFY(!changed);
        // An empty name is kept as storing keeps it.
        QCOMPARE(db()->checkComputerNameBySerial("S1", "", changed), int(DiveDb::Success));
        QVERIFY(changed);
        QCOMPARE(db()->checkComputerNameBySerial("S1", "", changed), int(DiveDb::Success));
        QVERIFY(!changed);
        // An empty serial names the dives stored without one.
        QCOMPARE(db()->checkComputerNameBySerial("", "Found", changed), int(DiveDb::Success));
        QVERIFY(changed);
        // Names come sorted: "Found" for the dive without serial, "No name" for S1's empty name,
        // then "Other".
        QCOMPARE(db()->getDistinctComputerName(), QList<QString>({"Found", "No name", "Other"}));

        QList<QString> names;
        const QList<QString> serials = db()->getDistinctSerialNumber(names);
        // The empty serial is listed under the label "No serial number"; names match serials index
        // for index.
        QCOMPARE(serials, QList<QString>({"No serial number", "S1", "S2"}));
        QCOMPARE(names, QList<QString>({"Found", "No name", "Other"}));
    }

    // Rows of older versions may have no serial at all, or an empty one:
    // each is listed with its own computer names.
    void distinctSerialsOfRowsWithoutOne()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 3)), int(DiveDb::Success));
        {
            RawSqlite raw(mFolder->path());
            // Raw rows without profiles or figures, as older versions could leave them.
            QVERIFY2(raw.exec("INSERT INTO dives (diveid, name, computer, serial) VALUES "
                              "(5, 'Old', 'Quelm', NULL), (6, 'Older', 'Aquarius', NULL), "
                              "(7, 'Blank', 'Nemo', '')"),
                     qPrintable(raw.lastError()));
        }
        QList<QString> names;
        const QList<QString> serials = db()->getDistinctSerialNumber(names);
        QCOMPARE(serials.size(), 3);
        // The NULL serial comes first as a null QString and the empty one second, two separate
        // entries although both look empty.
        QVERIFY(serials.at(0).isNull());
        QCOMPARE(serials.at(1), QString(""));
        QCOMPARE(serials.at(2), QString("S1"));
        // Each serial's computer names are sorted and joined with ", ": the two NULL-serial rows
        // give "Aquarius, Quelm".
        QCOMPARE(names, QList<QString>({"Aquarius, Quelm", "Nemo", "Computer of S1"}));
    }

    void distinctSerialsJoinTheirComputerNames()
    {
        for (const auto& [name, computer] :
             {std::pair{"One", "Beta"}, std::pair{"Two", "Alpha"}, std::pair{"Three", "Beta"}}) {
            Dive dive = testkit::makeDive(name, "S1", 3);
            dive.computerName = computer;
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        QList<QString> names;
        QCOMPARE(db()->getDistinctSerialNumber(names), QList<QString>({"S1"}));
        // Beta appears twice among the dives but once in the joined, sorted names.
        QCOMPARE(names, QList<QString>({"Alpha, Beta"}));
    }

    void userInformation()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 3)), int(DiveDb::Success));
        QCOMPARE(db()->storeUserInformation(1, {"Marseille", "Impérial", "Lou"}),
                 int(DiveDb::Success));
        // An id with no dive gives NotFound.
        QCOMPARE(db()->storeUserInformation(5, {"Nowhere", "", ""}), int(DiveDb::NotFound));
        Dive read;
        QVERIFY(db()->readDive(1, read));
        QCOMPARE(read.place, QString("Marseille"));
        // fromUtf8 decodes the accented literal so it equals what was stored.
        QCOMPARE(read.site, QString::fromUtf8("Impérial"));
        QCOMPARE(read.buddy, QString("Lou"));
    }

    void diveNumbersOfAComputer()
    {
        const struct
        {
            const char* name;
            const char* serial;
            quint16 number;
        } dives[] = {{"d12", "S1", 12},
                     {"file", "S1", 0},
                     {"d65535", "S1", 65535},
                     {"d3", "S2", 3},
                     {"imported", "S3", 0},
                     {"d7", "", 7}};
        for (const auto& d : dives) {
            Dive dive = testkit::makeDive(d.name, d.serial, 3);
            dive.diveNumber = d.number;
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        QList<unsigned short> numbers = db()->getDiveIdsByComputer("S1");
        std::sort(numbers.begin(), numbers.end());
        // Dives numbered 0 are left out for S1, and 65535, the top of quint16, is kept.
        QCOMPARE(numbers, QList<unsigned short>({12, 65535}));
        // S3's only dive is numbered 0, so it yields no number.
        QVERIFY(db()->getDiveIdsByComputer("S3").isEmpty());
        // An empty serial names the dives stored without one: a download
        // from such a computer offers only the dives not stored yet.
        QCOMPARE(db()->getDiveIdsByComputer(""), QList<unsigned short>({7}));
    }

    void uploadMarks()
    {
        const struct
        {
            const char* name;
            const char* computer;
            int day;
        } dives[] = {{"late", "Pelavix", 9},
                     {"early", "Pelavix", 2},
                     {"other", "Quelm", 1},
                     {"middle", "Pelavix", 5}};
        for (const auto& d : dives) {
            Dive dive =
                testkit::makeDive(d.name, "S1", 3, 10.0, local(d.day, 9).toSecsSinceEpoch());
            dive.computerName = d.computer;
            QCOMPARE(db()->storeDive(dive), int(DiveDb::Success));
        }
        // Only the "Pelavix" dives, ordered by date: early (id 2, day 2), middle (id 4, day 5),
        // late (id 1, day 9); the "Quelm" dive, id 3, is left out.
        QCOMPARE(db()->getNotUploadedPelavixDiveIds(), QList<int>({2, 4, 1}));
        QVERIFY(db()->markUploaded(4, true));
        QCOMPARE(db()->getNotUploadedPelavixDiveIds(), QList<int>({2, 1}));
        QVERIFY(db()->markUploaded(4, false));
        QCOMPARE(db()->getNotUploadedPelavixDiveIds(), QList<int>({2, 4, 1}));
        // An unknown id reports false.
        QVERIFY(!db()->markUploaded(40, true));
    }

    void clearDatabaseEmptiesEveryTable()
    {
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 30)), int(DiveDb::Success));
        QCOMPARE(db()->storeDive(testkit::makeDive("Wreck", "S2", 30)), int(DiveDb::Success));
        QCOMPARE(db()->clearDatabase(), int(DiveDb::Success));
        RawSqlite raw(mFolder->path());
        for (const char* table : {"dives", "gases", "profiles", "divefigures"})
            QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(db()->storeDive(testkit::makeDive("Reef", "S1", 30)), int(DiveDb::Success));
        // After clearing, ids count from 1 again.
        QCOMPARE(db()->getDiveByName("Reef", "S1"), 1);
    }

private:
    static DiveDb* db() { return DiveDb::instance(); }

    // An authorizer that refuses every read of dives.serial.
    static int denySerials(void*, int action, const char* table, const char* column, const char*, const char*)
    {
        // For SQLITE_READ, SQLite passes the table and column names as the third and fourth
        // arguments; every other action and read is allowed.
        return action == SQLITE_READ && qstrcmp(table, "dives") == 0 && qstrcmp(column, "serial") == 0
                   ? SQLITE_DENY
                   : SQLITE_OK;
    }

    std::unique_ptr<testkit::DatabaseFolder> mFolder;
};

MAREVANE_TEST_MAIN(DiveListTest)
#include "tst_divelist.moc"
