/*
 * Reads one stored dive into a Dive: its row, then its gases, then its samples, and readDive stops
 * at the first step that fails. The dive is built in a copy and moved into the caller's only after
 * every step succeeded, so a failed read leaves the caller's dive as it was. The dive row and
 * gases come through run and QSqlQuery, the samples through SqliteStatement. readToTheEnd and the
 * error check after the sample loop make a read that stopped on an error fail, rather than give a
 * shortened dive. Figures that follow from the samples are then computed by DiveAnalysis.
 */
#include "divedb/divedb.h"

#include "divedb/divecolumns.h"
#include "divedb/divedbstatements.h"
#include "divedb/sqlitestatement.h"
#include "divemodel/diveanalysis.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <utility>

using namespace divecolumns;

// Reading a stored dive back into memory, with what its samples give; from a
// file that could not be upgraded, with the columns it has.

namespace {

// The columns of the dive row that readDive selects, in order.
enum DiveColumn {
    // Starts at 1: column 0 of the selected row is not read here.
    ColName = 1,
    ColComputer,
    ColDateTime,
    ColSerial,
    ColPeriod,
    ColDiverMode,
    ColDiveMode,
    ColOcDiveMode,
    ColGfLow,
    ColGfHigh,
    ColWaterDensity,
    ColSurfacePressure,
    ColAlerts,
    ColAlertsAI,
    ColComputerType,
    ColGasSet,
    ColFirmware,
    ColPlace,
    ColSite,
    ColBuddy,
    ColDiveNumber,
    ColUploaded,
    ColDiverN2,
    ColDiverHe,
};

// The columns of a sample that readDive selects, in order.
enum SampleColumn {
    SamTime,
    SamDepth,
    SamTemperature,
    SamOtu,
    SamCns,
    SamDecoCeiling,
    SamGradientFactor,
    SamAlertFlag,
    SamGasIndex,
    SamBattery,
    SamTankPressure,
    SamGfLow,
    SamGfHigh,
    SamPpO2,
    SamAlertAI,
    SamAlertPelavix,
    SamTxIndex,
};

} // namespace

bool DiveDb::readDive(int id, Dive& dive)
{
    if (!isOpen())
        return refuseNotOpen();
    // A file that could not be upgraded at opening may be free now.
    retryUpgrade();
    // Read aside: the dive handed in changes only once everything was read.
    Dive read = dive;
    read.clear();
    // The row must be read first: readSamples tests computerModel, which readDiveRow sets.
    if (!readDiveRow(id, read) || !readGases(id, read) || !readSamples(id, read))
        return false;
    // The summary is built from the lines, so it comes after the samples are read.
    if (read.computerModel == DiveHeader::kPelavixModel)
        read.alertsPelavix = pelavixAlertSummary(read.lines);
    DiveAnalysis::calculateMaxTimeDepth(read);
    DiveAnalysis::calculateSpeeds(read, false);
    DiveAnalysis::createCeilPointsFromLines(read);
    dive = std::move(read);
    return true;
}

bool DiveDb::readDiveRow(int id, Dive& dive) const
{
    Run row = run(Statement::SelectDive, {id});
    if (!row)
        return false;
    // A query that ran but returned no row means there is no such dive.
    if (!row->next()) {
        mLastError = tr("Dive %1 is not in the database").arg(id);
        return false;
    }
    const auto number = [&row](int column) { return row->value(column).toInt(); };
    const auto text = [&row](int column) { return row->value(column).toString(); };
    dive.name = text(ColName);
    dive.computerName = text(ColComputer);
    dive.computerSerial = text(ColSerial);
    dive.firmwareVersion = text(ColFirmware);
    dive.beginTime = row->value(ColDateTime).toLongLong();
    // A stored period of 0 or less reads 1, so 0 becomes 1 and 5 stays 5.
    dive.samplePeriod = quint8(std::max(1, number(ColPeriod)));
    // A NULL mode reads 255, kept apart from a stored 0.
    dive.diverMode = row->value(ColDiverMode).isNull() ? quint8(255) : quint8(number(ColDiverMode));
    dive.divemode = quint8(number(ColDiveMode));
    dive.ocdivemode = quint8(number(ColOcDiveMode));
    dive.gfLow = quint8(number(ColGfLow));
    dive.gfHigh = quint8(number(ColGfHigh));
    // Any non-zero density reads 1, so a stored 3 becomes 1.
    dive.density = number(ColWaterDensity) != 0 ? 1 : 0;
    dive.surfacePressure = quint16(number(ColSurfacePressure));
    dive.computerModel = number(ColComputerType);
    dive.place = text(ColPlace);
    dive.site = text(ColSite);
    dive.buddy = text(ColBuddy);
    dive.diveNumber = quint16(number(ColDiveNumber));
    dive.alertsAI = quint8(number(ColAlertsAI));
    dive.uploaded = number(ColUploaded) != 0;
    dive.gasSet = quint16(number(ColGasSet));
    readTissueBlob(row->value(ColDiverN2).toByteArray(), dive.diverN2);
    readTissueBlob(row->value(ColDiverHe).toByteArray(), dive.diverHe);
    // The alert word is read as 64 bits before setDiveAlertWord takes it apart.
    setDiveAlertWord(dive, row->value(ColAlerts).toLongLong());
    return true;
}

bool DiveDb::readToTheEnd(const QSqlQuery& rows) const
{
    // A read that stopped on an error is not the whole dive.
    if (rows.lastError().type() == QSqlError::NoError)
        return true;
    // debugQueryError marks the file damaged when SQLite's code reports damage; otherwise it keeps
    // the message in mLastError.
    debugQueryError(rows);
    return false;
}

bool DiveDb::readGases(int id, Dive& dive) const
{
    // The first version kept no gases.
    if (!hasTable("gases"))
        return true;
    Run gases = run(Statement::SelectGases, {id});
    if (!gases)
        return false;
    while (gases->next()) {
        DiveGas gas;
        // Fractions are stored as whole percentages, so 21 reads 0.21.
        gas.setFractionO2(gases->value(1).toInt() / 100.0);
        gas.setFractionHe(gases->value(2).toInt() / 100.0);
        gas.setLegacyGasClass(gases->value(3).toInt());
        dive.gases.append(gas);
    }
    return readToTheEnd(*gases);
}

bool DiveDb::readSamples(int id, Dive& dive) const
{
    // Thousands of rows: read through SQLite's own interface.
    SqliteStatement samples(mDatabase, textOf(Statement::SelectSamples), {id});
    // The model is tested once, not per sample.
    const bool pelavix = dive.computerModel == DiveHeader::kPelavixModel;
    while (samples.next()) {
        DiveLine line;
        line.timeSec = samples.real(SamTime);
        line.depth = samples.real(SamDepth);
        line.ambientTemp = samples.real(SamTemperature);
        line.otu = samples.real(SamOtu);
        line.cns = samples.real(SamCns);
        line.decoCeiling = samples.real(SamDecoCeiling);
        line.gradientFactor = samples.real(SamGradientFactor);
        line.alertFlag = quint8(samples.integer(SamAlertFlag));
        line.alertFlagTransmitter = quint8(samples.integer(SamAlertAI));
        line.gasIndex = int(samples.integer(SamGasIndex));
        line.battery = quint16(samples.integer(SamBattery));
        line.tankPressure = quint16(samples.integer(SamTankPressure));
        line.gfLow = quint8(samples.integer(SamGfLow));
        line.gfHigh = quint8(samples.integer(SamGfHigh));
        line.ppO2 = samples.real(SamPpO2);
        // A NULL index is passed on as nullopt rather than as 0.
        line.tankPressureTxIndex = transmitterIndexFromColumn(
            samples.isNull(SamTxIndex) ? std::nullopt : std::optional(samples.integer(SamTxIndex)));
        if (pelavix) {
            // The stored Pelavix alert is used when present. Otherwise it is derived from the two
            // flags set above, which must therefore be read first.
            setSampleAlertPelavix(
                line, samples.isNull(SamAlertPelavix)
                          ? pelavixAlertFromQuelm(line.alertFlag, line.alertFlagTransmitter)
                          : samples.integer(SamAlertPelavix));
        }
        // One non-finite sample fails the whole read. Samples are numbered from 1: after 9 lines
        // have been appended, a failing tenth reads "Sample 10".
        if (!line.hasFiniteValues()) {
            mLastError = tr("Sample %1 of dive %2 holds a value that is not a finite number")
                             .arg(dive.lines.size() + 1)
                             .arg(id);
            return false;
        }
        dive.lines.append(line);
    }
    // A read that stopped on an error is not the whole dive.
    if (samples.error().isEmpty())
        return true;
    // noteError marks the file damaged when the code reports damage, and otherwise keeps the
    // reason in mLastError.
    noteError(samples);
    return false;
}
