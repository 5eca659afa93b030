/*
 * Damages closed SQLite logbook files in set ways so that tests can check how the dive database
 * copes. Most kinds of damage edit the file's raw bytes, reading fields of the SQLite file format
 * from the header and free-list pages. The rest run SQL through RawSqlite, sometimes against the
 * schema table itself. Each function returns an empty string on success, or a message saying why
 * the damage could not be built. Raw connections are closed before the bytes are read or written,
 * so that no open handle overwrites the edit.
 */
#include "damagedlogbook.h"

#include "rawsqlite.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

namespace testkit {

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // A partial write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

qsizetype pageSize(const QByteArray& file)
{
    const quint16 size = qFromBigEndian<quint16>(file.constData() + 16);
    // The header keeps the page size at byte 16; the value 1 stands for 65536, which does not fit
    // in 16 bits.
    return size == 1 ? 65536 : size;
}

qsizetype pageOffset(const QByteArray& file, int page)
{
    // Pages are numbered from 1. For example, page 3 of a file with 4096-byte pages starts at
    // 8192.
    return qsizetype(page - 1) * pageSize(file);
}

quint32 word(const QByteArray& file, qsizetype at)
{
    return qFromBigEndian<quint32>(file.constData() + at);
}

void setWord(QByteArray& file, qsizetype at, quint32 value)
{
    qToBigEndian(value, file.data() + at);
}

// The lowest leaf page of a table: it holds its first rows.
int firstLeafPage(const QString& path, const QString& table)
{
    RawSqlite raw(path);
    // Uses the dbstat virtual table. When no leaf page is found, the NULL result becomes 0, which
    // callers reject with their page < 2 checks.
    return raw.value(QStringLiteral("SELECT MIN(pageno) FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'").arg(table))
        .toInt();
}

// The lowest leaf page of the samples: it holds the first samples of dive 1.
int firstSamplePage(const QString& path)
{
    return firstLeafPage(path, QStringLiteral("profiles"));
}

// A file changed behind SQLite's back says so in its header, as a change
// by another program does, so that a connection that holds the file reads
// it anew.
void countAChange(QByteArray& file)
{
    constexpr qsizetype kChangeCounter = 24;
    constexpr qsizetype kVersionValidFor = 92;
    // Bumps the change counter at byte 24 and copies it to the version-valid-for field at byte 92.
    // With these two matching, SQLite treats the header as current.
    const quint32 changes = word(file, kChangeCounter) + 1;
    setWord(file, kChangeCounter, changes);
    setWord(file, kVersionValidFor, changes);
}

QString ran(RawSqlite& raw, const QString& sql)
{
    // Returns an empty string when every statement ran, or SQLite's error otherwise.
    return raw.exec(sql) ? QString() : raw.lastError();
}

} // namespace

namespace damage {

QString samplesIndexOutOfStep(const QString& path)
{
    RawSqlite raw(path);
    // This is the rowid of dive 2's sample 10; the shadow index files that rowid under key (4,
    // 100000) instead.
    const qint64 moved = raw.value("SELECT rowid FROM profiles WHERE diveid = 2 AND pointid = 10").toLongLong();
    // A table of the same key, filled as the samples' index should be but
    // for that one sample; its index then takes the place of theirs.
    return ran(raw, QStringLiteral("CREATE TABLE shadow (diveid INTEGER, pointid INTEGER, PRIMARY KEY(diveid, pointid));"
                                   "INSERT INTO shadow (rowid, diveid, pointid) "
                                   "SELECT rowid, diveid, pointid FROM profiles WHERE rowid <> %1;"
                                   "INSERT INTO shadow (rowid, diveid, pointid) VALUES (%1, 4, 100000);"
                                   "PRAGMA writable_schema = ON;"
                                   "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master "
                                   "WHERE name = 'sqlite_autoindex_shadow_1') "
                                   "WHERE name = 'sqlite_autoindex_profiles_1';"
                                   "DELETE FROM sqlite_master WHERE tbl_name = 'shadow';"
                                   "PRAGMA writable_schema = OFF;")
                        .arg(moved));
}

QString pageInUseListedAsFree(const QString& path)
{
    // Deleting the last dive leaves free pages; the first of them is
    // replaced by a page of dive 1.
    {
        RawSqlite raw(path);
        if (const QString error = ran(raw, "DELETE FROM profiles WHERE diveid = 3; DELETE FROM gases WHERE "
                                           "diveid = 3; DELETE FROM dives WHERE diveid = 3");
            !error.isEmpty())
            return error;
    }
    const int inUse = firstSamplePage(path);
    QByteArray file = contentsOf(path);
    // Byte 32 of the header holds the first free-list trunk page, and 0 means no free pages.
    const quint32 trunk = word(file, 32);
    if (trunk == 0 || inUse < 2)
        return QStringLiteral("no free pages");
    const qsizetype list = pageOffset(file, int(trunk));
    // A trunk page holds the next trunk at offset 0, its leaf count at 4, and its leaf page
    // numbers from 8.
    if (word(file, list + 4) == 0)
        return QStringLiteral("the free list has no leaves");
    // Overwrites the first leaf entry with the in-use page. The header's change counter is not
    // bumped here.
    setWord(file, list + 8, quint32(inUse));
    return write(path, file) ? QString() : QStringLiteral("cannot write the file");
}

QString firstSamplePageFlipped(const QString& path)
{
    return firstLeafPageFlipped(path, QStringLiteral("profiles"));
}

namespace {

// Flips the bits of the type of the page.
QString pageFlipped(const QString& path, int page, const QString& table)
{
    QByteArray file = contentsOf(path);
    // Page 1 begins with the file header, so the page's type byte is not at its start there. A
    // result of 0 means no leaf page was found.
    if (page < 2)
        return QStringLiteral("no leaf page of ") + table;
    file[pageOffset(file, page)] = char(file.at(pageOffset(file, page)) ^ 0x0f);
    countAChange(file);
    return write(path, file) ? QString() : QStringLiteral("cannot write the file");
}

} // namespace

QString firstLeafPageFlipped(const QString& path, const QString& table)
{
    return pageFlipped(path, firstLeafPage(path, table), table);
}

QString leafPageFlipped(const QString& path, const QString& table, Leaf leaf)
{
    int page = 0;
    {
        RawSqlite raw(path);
        // The paths of the table's pages sort in the order of its keys.
        const QString leaves = QStringLiteral("FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'").arg(table);
        const int count = raw.value("SELECT COUNT(*) " + leaves).toInt();
        if (count < 3)
            return table + QStringLiteral(" has fewer than three leaf pages");
        // For example, with 7 leaf pages First takes index 0, Middle index 3 and Last index 6.
        const int index = leaf == Leaf::First ? 0 : leaf == Leaf::Middle ? count / 2 : count - 1;
        page = raw.value(QStringLiteral("SELECT pageno %1 ORDER BY path LIMIT 1 OFFSET %2").arg(leaves).arg(index))
                   .toInt();
    }
    return pageFlipped(path, page, table);
}

QString lastPagesCut(const QString& path, int pages)
{
    QByteArray file = contentsOf(path);
    // For example, 10 pages of 4096 bytes with pages = 2 keep 32768 bytes. At least two pages must
    // remain.
    const qsizetype kept = file.size() - pages * pageSize(file);
    if (pages < 1 || kept < 2 * pageSize(file))
        return QStringLiteral("the file has too few pages");
    file.truncate(kept);
    return write(path, file) ? QString() : QStringLiteral("cannot write the file");
}

QString diveIdSharedWithoutKey(const QString& path)
{
    RawSqlite raw(path);
    // The stored CREATE text was read before the rename, so it still names the table dives. If the
    // key clause is not found, the key stays and the duplicate insert fails, which returns an
    // error.
    const QString keyless = raw.value("SELECT sql FROM sqlite_master WHERE name = 'dives'")
                                .toString()
                                .remove(QStringLiteral(", PRIMARY KEY(diveid)"));
    return ran(raw, QStringLiteral("ALTER TABLE dives RENAME TO keyed; %1; INSERT INTO dives SELECT * FROM keyed; "
                                   "DROP TABLE keyed; INSERT INTO dives SELECT * FROM dives WHERE diveid = 2; "
                                   "UPDATE dives SET name = 'Second wreck' WHERE rowid = (SELECT MAX(rowid) FROM dives)")
                        .arg(keyless));
}

QString samplesDroppedByATrigger(const QString& path)
{
    RawSqlite raw(path);
    // Deletes each inserted sample whose pointid ends in 9, such as 9, 19 and 29, right after it
    // is written.
    return ran(raw, "CREATE TRIGGER thinning AFTER INSERT ON profiles WHEN NEW.pointid % 10 = 9 "
                    "BEGIN DELETE FROM profiles WHERE rowid = NEW.rowid; END");
}

QString randomBitsFlipped(const QString& path, quint32 seed, int bits)
{
    QByteArray file = contentsOf(path);
    if (file.isEmpty())
        return QStringLiteral("no file");
    QRandomGenerator random(seed);
    for (int i = 0; i < bits; ++i) {
        // The same seed always picks the same positions. A position can come up twice, so a bit
        // may flip back. The header's change counter is not bumped.
        const qsizetype at = qsizetype(random.bounded(quint32(file.size())));
        file[at] = char(file.at(at) ^ (1 << random.bounded(8)));
    }
    return write(path, file) ? QString() : QStringLiteral("cannot write the file");
}

} // namespace damage

bool passesQuickCheck(const QString& path)
{
    RawSqlite raw(path);
    const QList<QList<QVariant>> rows = raw.rows("PRAGMA quick_check");
    // quick_check returns one row reading "ok" for a sound file, and one row per problem
    // otherwise.
    return rows.size() == 1 && rows.first().value(0).toString() == "ok";
}

} // namespace testkit
