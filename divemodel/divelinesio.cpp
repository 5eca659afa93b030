/*
 * Chooses a dive-file class by the file's suffix and gives the file classes shared helpers for
 * reporting limit errors and writing whole files. getDiveFormatOfFile turns a path into a
 * DiveFormat. getReader and getWriter map that format to a new object of the matching class, with
 * the binary format readable but not writable here. The stream read and write of this class do
 * nothing and fail.
 */
#include "divemodel/divelinesio.h"

#include "common/textfiles.h"
#include "divemodel/binaryfile.h"
#include "divemodel/csvfile.h"
#include "divemodel/dive.h"
#include "divemodel/planificator.h"
#include "divemodel/uddffile.h"

#include <QFileInfo>

// This class reads nothing from a stream and reports failure.
bool DiveLinesIO::read(QDataStream&, Dive&)
{
    return false;
}

bool DiveLinesIO::write(QDataStream&, Dive&)
{
    return false;
}

// Takes a message from divelimits: empty means the dive is within limits; otherwise the message
// becomes this object's error string.
bool DiveLinesIO::withinLimits(const QString& limitError)
{
    if (limitError.isEmpty())
        return true;
    setErrorString(limitError);
    return false;
}

bool DiveLinesIO::writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QString reason;
    const bool written = writeFileAtomically(path, bytes, &reason);
    // A successful write clears the error string, so an earlier failure's message does not linger.
    setErrorString(written ? QString() : reason);
    return written;
}

DiveFormat DiveLinesIO::getDiveFormatOfFile(const QString& path)
{
    // Compared in lower case and only after the last dot: "Dive.CSV" and "a.tar.csv" both give
    // Csv.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return DiveFormat::Csv;
    if (suffix == QLatin1String("uddf"))
        return DiveFormat::Uddf;
    if (suffix == QLatin1String("divebin"))
        return DiveFormat::Binary;
    if (suffix == QLatin1String("diveplan"))
        return DiveFormat::Plan;
    return DiveFormat::Unknown;
}

std::unique_ptr<DiveLinesIO> DiveLinesIO::getReader(const QString& path)
{
    switch (getDiveFormatOfFile(path)) {
    case DiveFormat::Csv:
        return std::make_unique<CsvFile>();
    case DiveFormat::Uddf:
        return std::make_unique<UddfFile>();
    case DiveFormat::Binary:
        return std::make_unique<BinaryFile>();
    case DiveFormat::Plan:
        return std::make_unique<Planificator>();
    case DiveFormat::Unknown:
        break;
    }
    // An unknown suffix gives no reader, so callers must check for null.
    return nullptr;
}

std::unique_ptr<DiveLinesIO> DiveLinesIO::getWriter(DiveFormat format)
{
    switch (format) {
    case DiveFormat::Csv:
        return std::make_unique<CsvFile>();
    case DiveFormat::Uddf:
        return std::make_unique<UddfFile>();
    case DiveFormat::Plan:
        return std::make_unique<Planificator>();
    // The binary format has a reader but no writer, so it gives null here, as Unknown does.
    case DiveFormat::Binary:
    case DiveFormat::Unknown:
        break;
    }
    return nullptr;
}

std::unique_ptr<DiveLinesIO> DiveLinesIO::getWriter(const QString& path)
{
    // The path's suffix alone decides the writer.
    return getWriter(getDiveFormatOfFile(path));
}
