#pragma once

#include "common/checkedget.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QSaveFile;

// Downloads one file at a time into a file on disk. The file takes the first
// free name of the target's ("name.zip", else "name (2).zip" and so on) at
// once and stays empty while the body goes to a temporary file beside it; it
// gets the body only once it is complete. A failed or aborted download
// removes the file it took; an existing file is never replaced. Every
// download answers later, with exactly one of downloadFinished (with the path
// taken) and downloadFailed. The request and each of its hops fail after
// kTransferTimeout of silence; a redirect is followed only to https or to
// this computer, CheckedGet::kMaxRedirects times at most.
class GenericFileDownloader : public QObject
{
    Q_OBJECT

public:
    // No update comes near this size: a body that passes it, announced or
    // not, stops the download.
    static constexpr qint64 kMaxDownloadSize = qint64(1) << 30; // 1 GiB

    explicit GenericFileDownloader(QObject* parent = nullptr);
    ~GenericFileDownloader() override;

    // The largest body taken, kMaxDownloadSize unless set; for the next
    // download.
    void setMaxSize(qint64 bytes) { mMaxSize = bytes; }

    // Starts downloading `url` into `path`, or the first free name beside it,
    // aborting a download under way; an empty path means the user's download
    // folder (created when missing) and the file name of the URL.
    void download(const QUrl& url, const QString& path);
    // Aborts the download under way, which then fails; does nothing once it
    // has ended.
    void abort();

signals:
    void downloadFinished(const QString& path);
    void downloadFailed(const QString& error);
    // The bytes written so far, and the whole size (-1 when unknown).
    void progressChanged(qint64 received, qint64 total);

private:
    // The file that `path` (or, when empty, the URL) names; empty when none
    // can be had.
    static QString targetPath(const QUrl& url, const QString& path);
    // Creates the first free file of the name `wanted`, and its folder when
    // missing; its path, empty when none can be had.
    static QString takeFreePath(const QString& wanted);
    // Removes the file the download under way took, and its temporary.
    void discardFile();
    void failLater(const QString& error);
    void checkAnnouncedSize(QNetworkReply* reply);
    // Stops the download under way, which then fails with `reason`.
    void stop(const QString& reason);
    QString tooLarge() const;
    QString writeFailure() const;
    void writeArrived(QNetworkReply* reply);
    void finish(QNetworkReply* reply);
    // Why the finished download cannot be kept; empty when it can.
    QString failureOf(const QNetworkReply& reply);

    QNetworkAccessManager mNetwork;
    // Gone before the network: a download cut off by the end of its
    // downloader tells nobody.
    CheckedGet mGet;
    // The body on its way into the file taken; null once the download ended.
    std::unique_ptr<QSaveFile> mFile;
    // The file taken.
    QString mPath;
    qint64 mWritten = 0;
    qint64 mMaxSize = kMaxDownloadSize;
    // Why the download was stopped before its end (a refused redirect, a body
    // too large, a failed write); empty when it was not.
    QString mRefusal;
};
