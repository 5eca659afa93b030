/*
 * Builds the three-dive logbook that other tests damage or change, and gives the list of write
 * kinds that one data-driven test runs in turn through performWrite. Each kind either stores a new
 * dive or changes dive 3 or the whole logbook.
 */
#include "logbookwrites.h"

#include "divedb/divedb.h"
#include "divefixtures.h"

#include <QTest>

namespace testkit {

bool buildSmallLogbook(const QString& path)
{
    DiveDb* db = DiveDb::instance();
    if (db->setDatabase(path) != DiveDb::Success)
        return false;
    const QList<QString> names = {"North wall", "Wreck", "Drift"};
    for (int i = 0; i < names.size(); ++i) {
        // Depths grow with the index: 20, 25 and 30 m for i = 0, 1 and 2.
        if (db->storeDive(makeDive(names.at(i), "PX1", 600, 20.0 + 5 * i)) != DiveDb::Success)
            return false;
    }
    // The file is released so that a test can damage or inspect it before opening it again.
    db->setDatabase(QString());
    return true;
}

const QList<QString>& writeKinds()
{
    static const QList<QString> kinds = {"store", "rewrite",     "delete",       "clear",
                                         "rename", "place", "upload mark", "computer name"};
    return kinds;
}

void addWriteKindRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : writeKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

bool performWrite(const QString& kind)
{
    DiveDb* db = DiveDb::instance();
    if (kind == "store")
        return db->storeDive(makeDive("Night dive", "PX1", 2400, 18.0)) == DiveDb::Success;
    if (kind == "rewrite")
        return db->updateDiveById(3, makeDive("Drift", "PX1", 30)) == DiveDb::Success;
    if (kind == "delete")
        return db->deleteDive(3);
    if (kind == "clear")
        return db->clearDatabase() == DiveDb::Success;
    if (kind == "rename")
        return db->renameDive(3, "Blue drift");
    if (kind == "place")
        return db->storeUserInformation(3, {"Niolon", "", ""}) == DiveDb::Success;
    if (kind == "upload mark")
        return db->markUploaded(3, true);
    // Any kind not matched above, "computer name" among them, renames computer PX1; `changed` is
    // only there for the call's signature.
    bool changed = false;
    return db->checkComputerNameBySerial("PX1", "Renamed", changed) == DiveDb::Success;
}

} // namespace testkit
