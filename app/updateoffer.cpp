#include "updateoffer.h"

#include "freename.h"

#include "common/webaddress.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cstring>

namespace {

bool isVersionCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// The version of an update title: the whole run of digits and dots after the
// prefix and its separator, three numbers joined by single dots; anything
// else (an empty part, a number too large) is no version.
std::optional<UpdateVersion> versionInTitle(const QString& title)
{
    const qsizetype start = qsizetype(std::strlen(kUpdateTitlePrefix)) + 1;
    qsizetype end = start;
    while (end < title.size() && isVersionCharacter(title.at(end)))
        ++end;
    const QStringList parts = title.mid(start, end - start).split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    std::array<int, 3> numbers{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool isNumber = false;
        numbers.at(size_t(i)) = parts.at(i).toInt(&isNumber);
        // The run holds only digits and dots: an empty part is what fails.
        if (!isNumber)
            return {};
    }
    return UpdateVersion{numbers[0], numbers[1], numbers[2]};
}

// The archive's name without its suffix; a name that is all suffix stays whole.
QString archiveBaseName(const QFileInfo& archive)
{
    const QString base = archive.completeBaseName();
    return base.isEmpty() ? archive.fileName() : base;
}

} // namespace

QString UpdateVersion::text() const
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion).arg(minorVersion).arg(patchVersion);
}

std::optional<UpdateOffer> findUpdateOffer(const QList<MediaItem>& media, const ApplicationVersion& current)
{
    const UpdateVersion running{current.majorVersion, current.minorVersion, current.patchVersion};
    for (const MediaItem& item : media) {
        if (!item.title.startsWith(QLatin1String(kUpdateTitlePrefix)))
            continue;
        const std::optional<UpdateVersion> version = versionInTitle(item.title);
        if (!version || *version <= running)
            return {};
        const QUrl archive(item.address);
        if (!isSecureWebAddress(archive)) {
            qWarning().noquote() << "Update archive refused, not an https address:" << archive.toString();
            return {};
        }
        return UpdateOffer{*version, archive};
    }
    return {};
}

QString installerNameFor(const QString& archive)
{
    return archiveBaseName(QFileInfo(archive)) + QLatin1String(kInstallerSuffix);
}

QString createUnpackFolder(const QString& folder, const QString& archiveName)
{
    const QString stem = QDir(folder).filePath(archiveBaseName(QFileInfo(archiveName)));
    // Creating fails on a name already taken, whatever holds it.
    return takeFreeName(stem, QString(), [](const QString& path) { return QDir().mkdir(path); });
}
