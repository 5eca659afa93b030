/*
 * Pages through the site's media listing, one request at a time. fetchAllMedia clears the kept
 * items and the character count and asks for page 1. While a page arrives, checkPageSize aborts it
 * once its body grows too large, and pageArrived handles it when it ends. A refusal, a network
 * error, a body that is not an array or a listing over its limits ends in mediaListFailed.
 * Otherwise the page is kept and the next one requested until the announced count or kMaxPages is
 * reached, then mediaListReady carries everything. mRefusal carries a size refusal from
 * checkPageSize to pageArrived, so fetchPage clears it before each page.
 */
#include "wordpressclient.h"

#include "serviceconfig.h"

#include "common/replybody.h"
#include "common/transfertimeout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

namespace {

// Bounds how much of an unexpected body a warning repeats.
constexpr qsizetype kMaxLoggedBody = 1024;

// The page count the site announces: the last "X-WP-TotalPages" header, whose
// name may come in any case (HTTP/2 sends it in lower case); 1 without one.
int totalPages(const QNetworkReply& reply)
{
    QByteArray value = "1";
    for (const auto& [name, headerValue] : reply.rawHeaderPairs())
        if (name.compare("X-WP-TotalPages", Qt::CaseInsensitive) == 0)
            value = headerValue;
    // Repeated headers may arrive folded into one list.
    return value.mid(value.lastIndexOf(',') + 1).trimmed().toInt();
}

// The title ("title", then "rendered") and the address ("source_url") of a
// media object of the listing.
MediaItem itemOf(const QJsonObject& media)
{
    // A missing key yields an empty string, not a failure.
    return {media.value(QLatin1String("title")).toObject().value(QLatin1String("rendered")).toString(),
            media.value(QLatin1String("source_url")).toString()};
}

} // namespace

WordPressClient::WordPressClient(const QString& baseUrl, QObject* parent)
    : QObject(parent)
    , mBaseUrl(baseUrl)
    , mGet(mNetwork, &timedRequest, &CheckedGet::toSecureAddress)
{
    // Checked both when the headers come and on each chunk, so an oversized page stops before it
    // has fully arrived.
    connect(&mGet, &CheckedGet::metaDataChanged, this, &WordPressClient::checkPageSize);
    connect(&mGet, &CheckedGet::readyRead, this, &WordPressClient::checkPageSize);
    connect(&mGet, &CheckedGet::finished, this, &WordPressClient::pageArrived);
}

void WordPressClient::fetchAllMedia()
{
    fetchAllMedia(QString());
}

void WordPressClient::fetchAllMedia(const QString& mimeType)
{
    mMimeType = mimeType;
    mMedia.clear();
    mHeldCharacters = 0;
    fetchPage(1);
}

void WordPressClient::fetchPage(int page)
{
    mRefusal.clear();
    mPage = page;
    mGet.start(pageRequest(page));
}

QNetworkRequest WordPressClient::pageRequest(int page) const
{
    QUrl url(ServiceConfig::joinAddress(mBaseUrl, QStringLiteral("wp-json/wp/v2/media")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("100"));
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    if (!mMimeType.isEmpty())
        query.addQueryItem(QStringLiteral("mime_type"), mMimeType);
    url.setQuery(query);
    return timedRequest(url);
}

void WordPressClient::checkPageSize(QNetworkReply* reply)
{
    // A page already refused and aborted is not refused again by later signals.
    if (!mRefusal.isEmpty())
        return;
    // Nothing is read before the page finishes, so bytesAvailable is the whole body received so
    // far.
    if (reply->bytesAvailable() > kMaxPageSize || announcesMoreThan(*reply, kMaxPageSize)) {
        mRefusal = QStringLiteral("Page refused, larger than %1 bytes").arg(kMaxPageSize);
        mGet.abort();
    }
}

QString WordPressClient::keep(const QJsonArray& page)
{
    for (const QJsonValue& value : page) {
        MediaItem media = itemOf(value.toObject());
        // Checked before appending, so exactly kMaxMedia items may be kept and one more fails.
        if (mMedia.size() == kMaxMedia)
            return QStringLiteral("Listing refused, more than %1 media").arg(kMaxMedia);
        mHeldCharacters += media.title.size() + media.address.size();
        if (mHeldCharacters > kMaxHeldCharacters)
            return QStringLiteral("Listing refused, more than %1 characters of titles and addresses")
                .arg(kMaxHeldCharacters);
        mMedia.append(std::move(media));
    }
    return {};
}

void WordPressClient::pageArrived(QNetworkReply* reply)
{
    // A size refusal set while the page arrived wins over whatever mGet reports at the end.
    if (mRefusal.isEmpty())
        mRefusal = mGet.stopText(QStringLiteral("Redirect refused: %1"),
                                 QStringLiteral("Redirected more than %1 times, stopped before %2"));
    if (!mRefusal.isEmpty()) {
        qWarning().noquote() << mRefusal;
        emit mediaListFailed();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Network error:" << reply->errorString();
        emit mediaListFailed();
        return;
    }
    const QByteArray body = reply->readAll();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray()) {
        qWarning().noquote() << "Unexpected response:" << QString::fromUtf8(body.left(kMaxLoggedBody));
        emit mediaListFailed();
        return;
    }
    if (const QString refusal = keep(document.array()); !refusal.isEmpty()) {
        qWarning().noquote() << refusal;
        emit mediaListFailed();
        return;
    }
    // With "X-WP-TotalPages: 3", pages 1 and 2 each request the next and page 3 emits. A header of
    // 250 still stops at page 100.
    if (mPage < std::min(totalPages(*reply), kMaxPages))
        fetchPage(mPage + 1);
    else
        emit mediaListReady(mMedia);
}
