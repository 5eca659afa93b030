/*
 * Fetches one web resource at a time for the firmware repository through CheckedGet, and decodes
 * the repository's table of contents. The configured Basic credential is attached only on secure
 * addresses of the repository's origins, and redirects are followed within one origin. The body
 * streams into mBody under FirmwareInfo::sSizeLimit. When the reply finishes, its redirect stop,
 * size, status and completeness settle one error code and text; data receives the body only on
 * success, and then downloaded is emitted.
 */
#include "device/firmwaredownloader.h"

#include "device/firmwareinfo.h"

#include "common/replybody.h"
#include "common/transfertimeout.h"
#include "common/webaddress.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

QString FirmwareDownloader::sUsername;
QString FirmwareDownloader::sAccessToken;
QString FirmwareDownloader::sContentsUrl;
QStringList FirmwareDownloader::sDownloadOrigins;

FirmwareDownloader::FirmwareDownloader(QObject* parent)
    : QObject(parent)
    // A redirect would carry the Authorization header to wherever it points:
    // only the same scheme, host and port are followed.
    , mGet(mManager, &FirmwareDownloader::buildRequest, &isSameOrigin)
{
    // Headers are checked for size first, the body is read as it arrives, and finished settles the
    // result.
    connect(&mGet, &CheckedGet::metaDataChanged, this, &FirmwareDownloader::checkAnnouncedSize);
    connect(&mGet, &CheckedGet::readyRead, this, &FirmwareDownloader::receive);
    connect(&mGet, &CheckedGet::finished, this, &FirmwareDownloader::fileDownloaded);
}

QUrl FirmwareDownloader::getUrl(UrlType type)
{
    // Any type other than UrlRepositoryContents gives the table of contents under the contents
    // address.
    return QUrl(type == UrlRepositoryContents ? sContentsUrl : sContentsUrl + QLatin1String("/toc-private.json"));
}

bool FirmwareDownloader::isRepositoryOrigin(const QUrl& url)
{
    if (isSameOrigin(url, QUrl(sContentsUrl)))
        return true;
    return std::any_of(sDownloadOrigins.cbegin(), sDownloadOrigins.cend(),
                       [&url](const QString& origin) { return isSameOrigin(url, QUrl(origin)); });
}

bool FirmwareDownloader::sendsCredentialTo(const QUrl& url)
{
    // The credential never travels in clear beyond this machine, nor to a
    // host the listing names without the configuration vouching for it.
    return !sAccessToken.isEmpty() && isSecureWebAddress(url) && isRepositoryOrigin(url);
}

QNetworkRequest FirmwareDownloader::buildRequest(const QUrl& url)
{
    QNetworkRequest request = timedRequest(url);
    if (sendsCredentialTo(url)) {
        // Basic authorisation: the Base64 of the UTF-8 text user:token.
        request.setRawHeader("Authorization",
                             "Basic " + QString(sUsername + QLatin1Char(':') + sAccessToken).toUtf8().toBase64());
    }
    return request;
}

int FirmwareDownloader::startDownLoad(QUrl url, int requestStep)
{
    // Set before any failure, so a caller can tell whose start failed.
    step = requestStep;
    // One request at a time: the answer of a dropped one is never taken.
    mGet.drop();
    // Clear what the previous request left.
    mBody.clear();
    mOversized = false;
    mWithoutCredential = false;
    setError(0, {});
    // A non-web address fails here, before any request is made and without a downloaded signal.
    if (!isWebAddress(url)) {
        setError(QNetworkReply::ProtocolUnknownError, tr("\"%1\" is not a web address.").arg(url.toDisplayString()));
        return mErrorCode;
    }
    // Noted so that a refusal of an address off the repository's origins can be explained in
    // failureText.
    mWithoutCredential = !sAccessToken.isEmpty() && !isRepositoryOrigin(url);
    mGet.start(buildRequest(url));
    // A reply may fail at once; dropping it keeps downloaded from following a failed start.
    if (const QNetworkReply* reply = mGet.reply(); reply->error() != QNetworkReply::NoError) {
        setError(reply->error(), reply->errorString());
        mGet.drop();
        return mErrorCode;
    }
    return QNetworkReply::NoError;
}

void FirmwareDownloader::checkAnnouncedSize(QNetworkReply* reply)
{
    if (announcesMoreThan(*reply, FirmwareInfo::sSizeLimit))
        refuseOversizedBody(reply);
}

void FirmwareDownloader::receive(QNetworkReply* reply)
{
    // After a refusal, data still arriving before the abort is ignored.
    if (mOversized)
        return;
    // Reading at most one byte past the limit is enough to detect it. With a limit of 1000 and 990
    // bytes held, up to 11 bytes are read, and 1001 bytes trigger the refusal.
    mBody += reply->read(FirmwareInfo::sSizeLimit + 1 - mBody.size());
    if (mBody.size() > FirmwareInfo::sSizeLimit)
        refuseOversizedBody(reply);
}

void FirmwareDownloader::refuseOversizedBody(QNetworkReply* reply)
{
    mOversized = true;
    mBody.clear();
    // Ended once the reply has left its own signal.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void FirmwareDownloader::fileDownloaded(QNetworkReply* reply)
{
    // Takes what arrived after the last readyRead.
    receive(reply);
    if (reply->error() != QNetworkReply::NoError)
        qDebug() << "Firmware repository:" << reply->errorString();
    const int code = errorCodeOf(*reply);
    setError(code, code == 0 ? QString() : failureText(*reply, code));
    // A failed reply's body (an error page, half an image) is never taken
    // for the answer.
    data = mErrorCode == 0 ? std::exchange(mBody, {}) : QByteArray();
    // The buffer is emptied on failure as well.
    mBody.clear();
    // Emitted for every finished reply, failed or not.
    emit downloaded();
}

int FirmwareDownloader::replyErrorCode(const QNetworkReply& reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return reply.error();
    // Without a network error, a reply with no HTTP status is a protocol failure. A 2xx status
    // gives 0 and any other status its own number, so 404 gives 404.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return QNetworkReply::ProtocolFailure;
    return status >= 200 && status < 300 ? 0 : status;
}

int FirmwareDownloader::errorCodeOf(const QNetworkReply& reply) const
{
    // A refused redirect hop or too many redirects outrank any other cause.
    switch (mGet.stop()) {
    case CheckedGet::Stop::None:
        break;
    case CheckedGet::Stop::HopRefused:
        return QNetworkReply::InsecureRedirectError;
    case CheckedGet::Stop::TooManyRedirects:
        return QNetworkReply::TooManyRedirectsError;
    }
    // The oversize refusal outranks the network error that aborting gives the reply.
    if (mOversized)
        return QNetworkReply::UnknownContentError;
    const int code = replyErrorCode(reply);
    // A 2xx answer whose body isBodyComplete rejects counts as cut short.
    if (code == 0 && !isBodyComplete(reply, mBody.size()))
        return QNetworkReply::RemoteHostClosedError;
    return code;
}

QString FirmwareDownloader::failureText(const QNetworkReply& reply, int code) const
{
    if (mGet.stop() != CheckedGet::Stop::None)
        return mGet.stopText(tr("The request was sent on to %1, another site than the one asked, and was stopped."),
                             tr("The request was sent on more than %1 times and was stopped before %2."));
    if (mOversized)
        return tr("The answer is larger than %1 bytes.").arg(FirmwareInfo::sSizeLimit);
    QString text = replyErrorText(reply, code);
    // What hosting services answer a request that lacks the credential.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The hint applies only when a configured token was withheld because the address lies off the
    // repository's origins.
    if (mWithoutCredential && (status == 401 || status == 403 || status == 404)) {
        text += QLatin1Char(' ')
                + tr("The address lies outside the firmware repository: it was asked without the "
                     "repository's credential.");
    }
    return text;
}

QString FirmwareDownloader::replyErrorText(const QNetworkReply& reply, int code)
{
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    if (code == QNetworkReply::ProtocolFailure)
        return tr("The answer is no HTTP reply.");
    if (code == QNetworkReply::RemoteHostClosedError)
        return tr("The answer was cut short.");
    return tr("The server answered with status %1.").arg(code);
}

void FirmwareDownloader::setError(int code, const QString& text)
{
    mErrorCode = code;
    mErrorText = text;
}

QJsonArray FirmwareDownloader::getFirmwareList() const
{
    // Any step that fails, from invalid JSON to a missing or non-string content field, ends in an
    // empty array.
    const QString content = QJsonDocument::fromJson(data).object().value(QLatin1String("content")).toString();
    // The Base64 text is broken into lines, which decoding skips.
    return QJsonDocument::fromJson(QByteArray::fromBase64(content.toUtf8())).array();
}
