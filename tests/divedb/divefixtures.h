#pragma once

#include "divemodel/dive.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace testkit {

// A dive of `samples` samples, one every 2 s, going down to `maxDepth` and
// back up, with a gas of air and one of nitrox 32.
Dive makeDive(const QString& name, const QString& serial, int samples, double maxDepth = 30.0,
              qint64 beginTime = 1700000000);

// Three dives of several pages of samples each, on two computers: "Reef"
// (300 samples, 21.5 m) and "Wreck" (400 samples, 32 m) on A1, "Cave"
// (350 samples, 18 m) on B2, a day apart.
QList<Dive> threeDives();

// Writes dives `firstId` to `lastId` of today's version straight into the
// logbook, named "Dive <id>", without samples but with their figures: enough
// of them fill several pages of each table. Empty text, or what went wrong.
QString addDivesWithoutSamples(const QString& path, int firstId, int lastId);

// A folder of its own for each test's database files.
class DatabaseFolder
{
public:
    QString path(const QString& fileName = QStringLiteral("diveDB.db")) const
    {
        return mFolder.filePath(fileName);
    }

private:
    QTemporaryDir mFolder;
};

} // namespace testkit
