/*
 * CheckedGet follows redirects by hand, one request per hop. start resets the hop count and stop
 * state, then ask sends a GET with manual redirect policy and wires the reply's signals to this
 * object. Headers and body are passed on only for answers that are not redirects; a redirect's
 * reply is aborted. When a reply finishes, follow either checks the hop against the rule and the
 * limit and asks again through mRequestOf, or the GET ends with finished. mReply always names the
 * hop under way, and mAborted stops a cancelled GET from following its redirect.
 */
#include "checkedget.h"

#include "webaddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <optional>
#include <utility>

namespace {

// Where a redirect answer sends the request; nothing for any other answer.
std::optional<QUrl> redirectTarget(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any other status, including 0 when no status attribute is set, is not a redirect.
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    const QByteArray location = reply.rawHeader("Location");
    if (!redirect || location.isEmpty())
        return {};
    return reply.url().resolved(QUrl::fromEncoded(location.trimmed()));
}

} // namespace

CheckedGet::CheckedGet(QNetworkAccessManager& network, RequestOf requestOf, HopRule rule, QObject* parent)
    : QObject(parent)
    , mNetwork(network)
    , mRequestOf(std::move(requestOf))
    , mRule(std::move(rule))
{
}

bool CheckedGet::toSecureAddress(const QUrl& /*from*/, const QUrl& to)
{
    return isSecureWebAddress(to);
}

CheckedGet::~CheckedGet()
{
    drop();
}

QString CheckedGet::stopText(const QString& refused, const QString& tooMany) const
{
    const QString address = mStoppedAt.toDisplayString();
    switch (mStop) {
    case Stop::None:
        break;
    case Stop::HopRefused:
        return refused.arg(address);
    case Stop::TooManyRedirects:
        return tooMany.arg(kMaxRedirects).arg(address);
    }
    return {};
}

void CheckedGet::start(const QNetworkRequest& request)
{
    drop();
    mRedirects = 0;
    mStop = Stop::None;
    mStoppedAt.clear();
    ask(request);
}

void CheckedGet::abort()
{
    if (!mReply)
        return;
    mAborted = true;
    mReply->abort();
}

void CheckedGet::drop()
{
    QNetworkReply* reply = std::exchange(mReply, nullptr);
    if (!reply)
        return;
    // Disconnecting first keeps the finished signal that abort raises from reaching replyFinished.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CheckedGet::ask(QNetworkRequest request)
{
    // Every redirect comes back as an answer of its own.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = mNetwork.get(request);
    mReply = reply;
    mAborted = false;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { headersArrived(reply); });
    // The body of a redirect is not wanted.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (!redirectTarget(*reply))
            emit readyRead(reply);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void CheckedGet::headersArrived(QNetworkReply* reply)
{
    if (!redirectTarget(*reply)) {
        emit metaDataChanged(reply);
        return;
    }
    // The rest of a redirect is not waited for; ended once the reply has
    // left its own signal.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void CheckedGet::replyFinished(QNetworkReply* reply)
{
    // Cleared before follow, which may call ask and set the next hop's reply.
    mReply = nullptr;
    reply->deleteLater();
    const std::optional<QUrl> hop = redirectTarget(*reply);
    if (hop && !mAborted) {
        follow(reply, *hop);
        return;
    }
    emit finished(reply);
}

void CheckedGet::follow(QNetworkReply* reply, const QUrl& hop)
{
    // A refused hop is reported even when the limit is also reached; after ten hops followed, an
    // eleventh stops as too many.
    if (!mRule(reply->url(), hop))
        mStop = Stop::HopRefused;
    else if (mRedirects == kMaxRedirects)
        mStop = Stop::TooManyRedirects;
    if (mStop != Stop::None) {
        mStoppedAt = hop;
        emit finished(reply);
        return;
    }
    ++mRedirects;
    ask(mRequestOf(hop));
}
