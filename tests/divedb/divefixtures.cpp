/*
 * Builds test dives: makeDive produces a full dive in memory with generated samples, threeDives
 * gives a fixed set of three, and addDivesWithoutSamples inserts bare dive rows straight into a
 * logbook file through SQL.
 */
#include "divefixtures.h"

#include "rawsqlite.h"

#include <cmath>

namespace testkit {

Dive makeDive(const QString& name, const QString& serial, int samples, double maxDepth,
              qint64 beginTime)
{
    Dive dive;
    dive.name = name;
    dive.computerSerial = serial;
    dive.computerName = QStringLiteral("Computer of ") + serial;
    dive.computerModel = 1;
    dive.beginTime = beginTime;
    dive.samplePeriod = 2;
    DiveGas nitrox;
    nitrox.setFractionO2(0.32);
    dive.gases = {DiveGas(), nitrox};
    // Depth rises linearly to maxDepth at sample half and falls back to 0 at the last sample. For
    // example, 300 samples give half = 150, with 21.5 m at i = 150 and 0 m at i = 299. The floor
    // of 1 avoids dividing by zero when samples < 2.
    const int half = std::max(1, samples / 2);
    for (int i = 0; i < samples; ++i) {
        DiveLine line;
        line.timeSec = 2.0 * i;
        line.depth = maxDepth * (i <= half ? double(i) / half : double(samples - 1 - i) / half);
        line.ambientTemp = 18.5;
        // The first gas covers the way down and the nitrox the rest.
        line.gasIndex = i < half ? 0 : 1;
        // Pressure falls by 1 bar per sample and repeats every 150 samples: sample 160 reads 190.
        line.tankPressure = quint16(200 - i % 150);
        // At 21.5 m this gives 0.21 × 3.15 ≈ 0.66.
        line.ppO2 = 0.21 * (1.0 + line.depth / 10.0);
        dive.lines.append(line);
    }
    return dive;
}

QList<Dive> threeDives()
{
    return {makeDive(QStringLiteral("Reef"), QStringLiteral("A1"), 300, 21.5, 1700000000),
            makeDive(QStringLiteral("Wreck"), QStringLiteral("A1"), 400, 32.0, 1700090000),
            makeDive(QStringLiteral("Cave"), QStringLiteral("B2"), 350, 18.0, 1700180000)};
}

QString addDivesWithoutSamples(const QString& path, int firstId, int lastId)
{
    RawSqlite raw(path);
    const bool written =
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                "INSERT INTO dives (diveid, name, computer, datetime, serial, uploaded) "
                                "SELECT i, 'Dive ' || i, 'Computer of A1', 1700000000 + i * 86400, 'A1', 0 FROM n; "
                                "INSERT INTO divefigures (diveid, maxtime, maxdepth) SELECT diveid, 0, 0 FROM dives "
                                "WHERE diveid BETWEEN %1 AND %2")
                     .arg(firstId)
                     .arg(lastId));
    return written ? QString() : raw.lastError();
}

} // namespace testkit
