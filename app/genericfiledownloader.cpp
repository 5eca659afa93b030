#include "genericfiledownloader.h"

#include "freename.h"

#include "common/replybody.h"
#include "common/transfertimeout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

GenericFileDownloader::GenericFileDownloader(QObject* parent)
    : QObject(parent)
    , mGet(mNetwork, &timedRequest, &CheckedGet::toSecureAddress)
{
    connect(&mGet, &CheckedGet::metaDataChanged, this, &GenericFileDownloader::checkAnnouncedSize);
    connect(&mGet, &CheckedGet::readyRead, this, &GenericFileDownloader::writeArrived);
    connect(&mGet, &CheckedGet::finished, this, &GenericFileDownloader::finish);
}

GenericFileDownloader::~GenericFileDownloader()
{
    // A download cut off by the end of its downloader leaves nothing.
    discardFile();
}

QString GenericFileDownloader::targetPath(const QUrl& url, const QString& path)
{
    if (!path.isEmpty())
        return path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString name = url.fileName();
    // The decoded name holds no "/"; it must not name the folder itself or
    // its parent either.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QDir(folder).filePath(name);
}

QString GenericFileDownloader::takeFreePath(const QString& wanted)
{
    if (wanted.isEmpty() || !QDir().mkpath(QFileInfo(wanted).absolutePath()))
        return {};
    // "Thesis.docx" goes on as "Thesis (2).docx"; a name that is all suffix
    // or has none, as a whole.
    const QFileInfo info(wanted);
    const QString suffix =
        info.completeBaseName().isEmpty() || info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    // Creating the file fails on a name already taken, whatever holds it.
    return takeFreeName(wanted.chopped(suffix.size()), suffix,
                        [](const QString& candidate) { return QFile(candidate).open(QIODevice::NewOnly); });
}

void GenericFileDownloader::download(const QUrl& url, const QString& path)
{
    abort();
    mWritten = 0;
    mRefusal.clear();
    mPath = takeFreePath(targetPath(url, path));
    if (mPath.isEmpty()) {
        failLater(tr("Cannot write output file"));
        return;
    }
    // The file taken stays empty until the body has come whole.
    mFile = std::make_unique<QSaveFile>(mPath);
    if (!mFile->open(QIODevice::WriteOnly)) {
        discardFile();
        failLater(tr("Cannot write output file"));
        return;
    }
    mGet.start(timedRequest(url));
}

void GenericFileDownloader::discardFile()
{
    if (!mFile)
        return;
    // Uncommitted, it takes its temporary away with it.
    mFile.reset();
    QFile::remove(mPath);
}

void GenericFileDownloader::abort()
{
    mGet.abort();
}

void GenericFileDownloader::failLater(const QString& error)
{
    QMetaObject::invokeMethod(this, [this, error] { emit downloadFailed(error); }, Qt::QueuedConnection);
}

void GenericFileDownloader::stop(const QString& reason)
{
    mRefusal = reason;
    mGet.abort();
}

QString GenericFileDownloader::tooLarge() const
{
    return tr("The download is larger than %1 MB, more than any update, and was stopped")
        .arg(QLocale().toString(mMaxSize / (1024 * 1024)));
}

QString GenericFileDownloader::writeFailure() const
{
    // Qt often tells a failed write only as an "Unknown error"; the system's
    // reason (a full disk...) is still at hand.
    const int reason = errno;
    return tr("Cannot write output file: %1")
        .arg(reason != 0 ? QString::fromLocal8Bit(std::strerror(reason)) : mFile->errorString());
}

void GenericFileDownloader::checkAnnouncedSize(QNetworkReply* reply)
{
    if (announcesMoreThan(*reply, mMaxSize))
        stop(tooLarge());
}

void GenericFileDownloader::writeArrived(QNetworkReply* reply)
{
    if (!mRefusal.isEmpty())
        return;
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    if (data.size() > mMaxSize - mWritten) {
        stop(tooLarge());
        return;
    }
    mWritten += data.size();
    if (mFile->write(data) != data.size()) {
        stop(writeFailure());
        return;
    }
    const QVariant total = reply->header(QNetworkRequest::ContentLengthHeader);
    emit progressChanged(mWritten, total.isValid() ? total.toLongLong() : -1);
}

QString GenericFileDownloader::failureOf(const QNetworkReply& reply)
{
    if (!mRefusal.isEmpty())
        return mRefusal;
    if (mGet.stop() != CheckedGet::Stop::None)
        return mGet.stopText(
            tr("The download was sent on to %1, which is neither an https address nor this computer"),
            tr("The download was sent on more than %1 times and was stopped before %2"));
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    // Only an answer that is the file is kept: a redirect without an address,
    // say, is not.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return tr("The server answered with status %1 instead of the file").arg(status);
    // A body cut short of its Content-Length is no file either.
    if (!isBodyComplete(reply, mWritten))
        return tr("The download was cut short");
    if (!mFile->commit())
        return writeFailure();
    return {};
}

void GenericFileDownloader::finish(QNetworkReply* reply)
{
    if (reply->error() == QNetworkReply::NoError && mGet.stop() == CheckedGet::Stop::None)
        writeArrived(reply);
    const QString error = failureOf(*reply);
    if (!error.isEmpty()) {
        discardFile();
        emit downloadFailed(error);
        return;
    }
    mFile.reset();
    emit downloadFinished(mPath);
}
