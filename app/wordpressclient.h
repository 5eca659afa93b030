#pragma once

#include "mediaitem.h"

#include "common/checkedget.h"

#include <QJsonArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QNetworkReply;

// Reads the media listing of a WordPress site
// ("<root>/wp-json/wp/v2/media"), page after page of 100 items, and hands
// over the title and the address of every media once the last page has come.
// Nothing else of a media is kept: a page of media objects takes some
// twenty times its size in memory once parsed, and a listing may run to a
// hundred pages.
class WordPressClient : public QObject
{
    Q_OBJECT

public:
    // However many pages the site announces, no more are fetched.
    static constexpr int kMaxPages = 100;
    // A page of 100 media is some hundred kilobytes; a larger body, announced
    // or not, stops the listing.
    static constexpr qint64 kMaxPageSize = qint64(8) << 20; // 8 MiB
    // What the whole listing may hold, a full page of each page fetched; a
    // listing that holds more fails.
    static constexpr qsizetype kMaxMedia = qsizetype(kMaxPages) * 100;
    // Titles and addresses run to some hundred characters a media.
    static constexpr qsizetype kMaxHeldCharacters = qsizetype(2) << 20;

    // `baseUrl` is the site's root, with or without a trailing "/".
    WordPressClient(const QString& baseUrl, QObject* parent = nullptr);

    // Fetches the whole listing, of every type or only of `mimeType`.
    void fetchAllMedia();
    void fetchAllMedia(const QString& mimeType);
    // Fetches one page and, unless it is the last, the next.
    void fetchPage(int page);
    // The request of one page, which fails after kTransferTimeout of silence
    // as each of its hops does. A redirect is followed only to https or to
    // this computer, CheckedGet::kMaxRedirects times at most.
    QNetworkRequest pageRequest(int page) const;

signals:
    // The media of every page, in the order received: of each, its title
    // ("title", then "rendered") and its address ("source_url"), empty when
    // it has none.
    void mediaListReady(const QList<MediaItem>& media);
    // A page could not be had or was not a list, or the listing holds more
    // than it may (a warning says why); the listing ends there.
    void mediaListFailed();

private:
    void pageArrived(QNetworkReply* reply);
    // Keeps the title and the address of each media of `page`, within what
    // the listing may hold; why not, when it cannot.
    QString keep(const QJsonArray& page);
    // Stops a page that grows past kMaxPageSize.
    void checkPageSize(QNetworkReply* reply);

    QString mBaseUrl;
    QString mMimeType;
    QList<MediaItem> mMedia;
    // The characters of the titles and addresses kept.
    qsizetype mHeldCharacters = 0;
    // The page under way.
    int mPage = 0;
    // Why the page under way was stopped; empty when it was not.
    QString mRefusal;
    QNetworkAccessManager mNetwork;
    CheckedGet mGet;
};
