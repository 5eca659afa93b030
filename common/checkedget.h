#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// A GET that follows its redirects itself, one request per hop, each hop
// checked against a rule before it is asked and the hops counted. Qt's own
// redirect policies are not used: under Qt 6.4 a reply that goes through
// several hops may end without an error and without its body, or with the
// body twice. The signals speak of the final answer only: the body of a
// redirect is never handed on, so what arrives is measured against the answer
// it belongs to.
class CheckedGet : public QObject
{
    Q_OBJECT

public:
    // Hosting services send a download on once or twice; past this, the
    // redirects go round in a loop.
    static constexpr int kMaxRedirects = 10;

    // Whether a redirect from `from` to `to` may be followed.
    using HopRule = std::function<bool(const QUrl& from, const QUrl& to)>;
    // The rule of a road held to https or this computer, wherever it starts:
    // the hop must lead to such an address.
    static bool toSecureAddress(const QUrl& from, const QUrl& to);
    // The request of each hop's address.
    using RequestOf = std::function<QNetworkRequest(const QUrl& url)>;

    // Why a GET ended at a redirect rather than at an answer.
    enum class Stop { None, HopRefused, TooManyRedirects };

    CheckedGet(QNetworkAccessManager& network, RequestOf requestOf, HopRule rule, QObject* parent = nullptr);
    // A GET under way is dropped without a signal.
    ~CheckedGet() override;

    // Starts a GET of `request`, dropping one under way without a signal.
    void start(const QNetworkRequest& request);
    // Aborts the GET under way, which then finishes with Qt's cancellation
    // error; does nothing once it has finished.
    void abort();
    // Drops the GET under way: no signal of it follows.
    void drop();

    // The reply of the hop under way; null when no GET is under way.
    QNetworkReply* reply() const { return mReply; }
    // Why the last GET ended at a redirect; Stop::None when it did not.
    Stop stop() const { return mStop; }
    // Why the last GET ended at a redirect, in the caller's words: `refused`
    // with %1 the address, or `tooMany` with %1 the most redirects followed
    // and %2 the address. Empty when it did not end at one.
    QString stopText(const QString& refused, const QString& tooMany) const;

signals:
    // The headers, then the body, of the final answer.
    void metaDataChanged(QNetworkReply* reply);
    void readyRead(QNetworkReply* reply);
    // The GET ended: at its final answer, with whatever error that reply
    // has, or at a redirect it did not follow (stop() and stopText() say why;
    // the reply is the redirect's). The reply is deleted later.
    void finished(QNetworkReply* reply);

private:
    void ask(QNetworkRequest request);
    void headersArrived(QNetworkReply* reply);
    void replyFinished(QNetworkReply* reply);
    // Follows the redirect of `reply` to `hop`, or ends the GET there.
    void follow(QNetworkReply* reply, const QUrl& hop);

    QNetworkAccessManager& mNetwork;
    RequestOf mRequestOf;
    HopRule mRule;
    QPointer<QNetworkReply> mReply;
    bool mAborted = false;
    int mRedirects = 0;
    Stop mStop = Stop::None;
    // Where the redirect the GET ended at led.
    QUrl mStoppedAt;
};
