/*
 * Tests the client that fetches the site's media listing page by page, against a local HTTP server
 * that init() starts fresh for each test. Each test sets routes on that server, runs
 * WordPressClient::fetchAllMedia through fetchAll or checkFailure, and then checks either the list
 * carried by mediaListReady or the request targets the server recorded. mediaPage and pageTarget
 * build the JSON bodies and the exact targets, so expected targets must match, byte for byte, the
 * query the client writes. Failures are proven by a single mediaListFailed emission, no
 * mediaListReady emission, and the warning text the client logs, matched as an anchored regular
 * expression.
 */
#include "wordpressclient.h"
#include "common/transfertimeout.h"
#include "testenvironment.h"
#include "testhttpserver.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using testkit::HttpRoute;

// Registered so HttpRoute values can fill a QTest data column, as failuresEmitNoList_data does.
Q_DECLARE_METATYPE(testkit::HttpRoute)

namespace {

// Path of the listing on the site. Routed bare, as in aHugePageCountStopsAtOneHundredPages and
// failuresEmitNoList, it answers every page whatever the query.
const QByteArray kMediaPath = "/wp-json/wp/v2/media";

// Media numbered from `first`, `count` of them, as the listing sends them.
QByteArray mediaPage(int first, int count)
{
    // Ids run from first to first + count - 1, so mediaPage(100, 100) gives ids 100 to 199 titled
    // "Media 100" to "Media 199". Consecutive pages therefore join into one gapless run, which
    // pagesComeInOrder checks index by index.
    QJsonArray page;
    for (int id = first; id < first + count; ++id)
        page.append(QJsonObject{{"id", id}, {"title", QJsonObject{{"rendered", QString("Media %1").arg(id)}}}});
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QByteArray pageTarget(int page)
{
    // Query order is per_page, page, then mime_type. The client is asked for application/zip in
    // fetchAll, so this must be exactly the target it sends.
    return kMediaPath + "?per_page=100&page=" + QByteArray::number(page) + "&mime_type=application/zip";
}

} // namespace

// The web site's media listing, page after page, against a server on this
// machine.
class UpdateListingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new server for each test, so routes and recorded requests never carry over. This also
        // restores the server after aRefusedConnectionEmitsNoList destroys it.
        mServer = std::make_unique<testkit::TestHttpServer>();
        QVERIFY(mServer->start());
    }

    // A page that stalls fails after a while instead of keeping the client.
    void pageRequestsGiveUpOnSilence()
    {
        // Nothing is sent here: only the request the client would build for page 2 is inspected.
        // Without a MIME type, the URL carries no mime_type parameter.
        const WordPressClient client("https://site.example/");
        const QNetworkRequest request = client.pageRequest(2);
        QCOMPARE(request.url(), QUrl("https://site.example/wp-json/wp/v2/media?per_page=100&page=2"));
        // kTransferTimeout from common/transfertimeout.h must be set on each page request, so a
        // silent server ends the page with an error.
        QCOMPARE(request.transferTimeout(), kTransferTimeout);
    }

    void pagesComeInOrder_data()
    {
        QTest::addColumn<QByteArray>("headerName");
        // Both spellings must be read as the page count, so the header name must be matched
        // without regard to case.
        QTest::newRow("as WordPress writes it") << QByteArray("X-WP-TotalPages");
        QTest::newRow("lower case, as HTTP/2 sends it") << QByteArray("x-wp-totalpages");
    }
    void pagesComeInOrder()
    {
        QFETCH(QByteArray, headerName);
        // Every page claims 3 pages. With 100 + 100 + 50 media, the client must stop after the
        // third page and keep page order, for 250 media in all.
        const QList<QPair<QByteArray, QByteArray>> headers{{headerName, "3"}};
        mServer->setRoute(pageTarget(1), {200, headers, mediaPage(0, 100), HttpRoute::Delivery::Whole});
        mServer->setRoute(pageTarget(2), {200, headers, mediaPage(100, 100), HttpRoute::Delivery::Whole});
        mServer->setRoute(pageTarget(3), {200, headers, mediaPage(200, 50), HttpRoute::Delivery::Whole});

        const QList<MediaItem> media = fetchAll();
        QCOMPARE(media.size(), 250);
        for (int id = 0; id < media.size(); ++id)
            QCOMPARE(media.at(id).title, QString("Media %1").arg(id));
        // Exactly three requests, in page order, and none past the announced count.
        QCOMPARE(targets(), (QList<QByteArray>{pageTarget(1), pageTarget(2), pageTarget(3)}));
    }

    void withoutThePageCountOnePage()
    {
        // No page-count header: the first page, although it is full at 100 media, is taken as the
        // only one.
        mServer->setRoute(pageTarget(1), {200, {}, mediaPage(0, 100), HttpRoute::Delivery::Whole});
        QCOMPARE(fetchAll().size(), 100);
        QCOMPARE(targets(), QList<QByteArray>{pageTarget(1)});
    }

    void theLastPageCountWins()
    {
        // Two page-count headers that differ only in case. The later one, 2, must decide, so the
        // client asks for page 2 and nothing up to page 5.
        mServer->setRoute(pageTarget(1), {200, {{"X-WP-TotalPages", "5"}, {"x-wp-totalpages", "2"}}, mediaPage(0, 1),
                                          HttpRoute::Delivery::Whole});
        mServer->setRoute(pageTarget(2), {200, {}, mediaPage(1, 1), HttpRoute::Delivery::Whole});
        QCOMPARE(fetchAll().size(), 2);
        QCOMPARE(targets(), (QList<QByteArray>{pageTarget(1), pageTarget(2)}));
    }

    void aHugePageCountStopsAtOneHundredPages()
    {
        // Every page answers the same, and claims a million pages.
        mServer->setRoute(kMediaPath,
                          {200, {{"X-WP-TotalPages", "1000000"}}, mediaPage(0, 1), HttpRoute::Delivery::Whole});
        // The announced million is capped at kMaxPages. With one medium per page, there are
        // kMaxPages media and kMaxPages requests, and the last request is for page kMaxPages.
        QCOMPARE(fetchAll().size(), WordPressClient::kMaxPages);
        QCOMPARE(mServer->requests().size(), WordPressClient::kMaxPages);
        QCOMPARE(mServer->requests().last().target, pageTarget(WordPressClient::kMaxPages));
    }

    void oneSlashAfterTheRoot_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("bare root") << QString();
        QTest::newRow("root with a slash") << QString("/");
        QTest::newRow("root with a folder") << QString("/blog/");
    }
    void oneSlashAfterTheRoot()
    {
        QFETCH(QString, suffix);
        // The folder is the suffix without its trailing slash: "/blog/" gives "/blog", while ""
        // and "/" give nothing. The expected target therefore never holds a double slash.
        const QByteArray folder = suffix.size() > 1 ? suffix.chopped(1).toUtf8() : QByteArray();
        mServer->setRoute(folder + kMediaPath, {200, {}, "[]", HttpRoute::Delivery::Whole});
        // The root is the server URL plus the suffix, so the client must put exactly one slash
        // before kMediaPath, whatever the root ends with.
        WordPressClient client(mServer->url("").toString() + suffix);
        QSignalSpy ready(&client, &WordPressClient::mediaListReady);
        // Called without a MIME type, so the expected target ends at page=1.
        client.fetchAllMedia();
        QVERIFY(ready.wait());
        QCOMPARE(targets(), QList<QByteArray>{folder + kMediaPath + "?per_page=100&page=1"});
    }

    void failuresEmitNoList_data()
    {
        QTest::addColumn<HttpRoute>("route");
        QTest::addColumn<QString>("warning");
        // Patterns are anchored at both ends in failuresEmitNoList, so each must cover the whole
        // message, and literal braces are escaped in the next row.
        QTest::newRow("status 500") << HttpRoute{500, {}, "oops", HttpRoute::Delivery::Whole} << "Network error: .*";
        QTest::newRow("not an array") << HttpRoute{200, {}, "{\"id\": 1}", HttpRoute::Delivery::Whole}
                                      << "Unexpected response: \\{\"id\": 1\\}";
        // An empty body is an unexpected response with nothing after the colon.
        QTest::newRow("empty body") << HttpRoute{200, {}, "", HttpRoute::Delivery::Whole} << "Unexpected response: ";
        QTest::newRow("corrupted") << HttpRoute{200, {}, "[{\"id\": 1}, {\"id\"", HttpRoute::Delivery::Whole}
                                   << "Unexpected response: .*";
        // A body that ends early is reported as a network error, not as unreadable JSON.
        QTest::newRow("cut short") << HttpRoute{200, {}, mediaPage(0, 100), HttpRoute::Delivery::CutShort}
                                   << "Network error: .*";
        // One byte over kMaxPageSize. The two rows differ only in the route's last field, and both
        // must give the same refusal.
        const QByteArray overTheBound(WordPressClient::kMaxPageSize + 1, ' ');
        const QString tooLarge = QString("Page refused, larger than %1 bytes").arg(WordPressClient::kMaxPageSize);
        QTest::newRow("over the bound, announced")
            << HttpRoute{200, {}, overTheBound, HttpRoute::Delivery::Whole, true} << tooLarge;
        QTest::newRow("over the bound, not announced")
            << HttpRoute{200, {}, overTheBound, HttpRoute::Delivery::Whole, false} << tooLarge;
        // The whole listing is bounded too: 100 pages of 101 media hold more
        // than the 10,000 media it may keep, 100 pages of a title of 30,000
        // characters more than its 2 Mi characters of titles and addresses.
        const QList<QPair<QByteArray, QByteArray>> hundredPages{{"X-WP-TotalPages", "100"}};
        // Built by hand as "[{" plus 100 more ",{}", so one page holds 101 objects without ids or
        // titles.
        QByteArray manyMedia = "[{}";
        for (int i = 1; i < 101; ++i)
            manyMedia += ",{}";
        QTest::newRow("more media than the listing holds")
            << HttpRoute{200, hundredPages, manyMedia + "]", HttpRoute::Delivery::Whole}
            << "Listing refused, more than 10000 media";
        // One 30,000-character title per page. Titles alone pass 2,097,152 characters by the
        // seventieth page (70 × 30,000 = 2,100,000).
        const QByteArray longTitle = "[{\"title\":{\"rendered\":\"" + QByteArray(30000, 'x') + "\"}}]";
        QTest::newRow("more text than the listing holds")
            << HttpRoute{200, hundredPages, longTitle, HttpRoute::Delivery::Whole}
            << "Listing refused, more than 2097152 characters of titles and addresses";
    }
    void failuresEmitNoList()
    {
        QFETCH(HttpRoute, route);
        QFETCH(QString, warning);
        // Routed on the bare path, so every page request of the listing gets this answer.
        mServer->setRoute(kMediaPath, route);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + warning + "$"));
        checkFailure();
    }

    void aFailingLaterPageEmitsNoList()
    {
        mServer->setRoute(pageTarget(1),
                          {200, {{"X-WP-TotalPages", "2"}}, mediaPage(0, 100), HttpRoute::Delivery::Whole});
        // Page 2 fails after page 1 succeeded, so the 100 media already fetched must not be
        // delivered.
        mServer->setRoute(pageTarget(2), {404, {}, {}, HttpRoute::Delivery::Whole});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Network error: .*"));
        checkFailure();
        // Both pages were asked, so the failure came from page 2 and not from an early stop.
        QCOMPARE(mServer->requests().size(), 2);
    }

    // Each page's hops must be https or http to this machine. Plain http to
    // 0.0.0.0 is not this machine by that rule, yet reaches the second server
    // here, so a hop wrongly followed shows as a request there.
    void redirects_data()
    {
        QTest::addColumn<int>("redirectedPage");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("followed");
        QTest::newRow("first page elsewhere") << 1 << QByteArray("0.0.0.0") << false;
        QTest::newRow("second page elsewhere") << 2 << QByteArray("0.0.0.0") << false;
        QTest::newRow("second page to this machine") << 2 << QByteArray("127.0.0.1") << true;
    }
    void redirects()
    {
        QFETCH(int, redirectedPage);
        QFETCH(QByteArray, host);
        QFETCH(bool, followed);
        // A second server, reachable only through the Location header. Any request it records
        // means a redirect was followed.
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        const QList<QPair<QByteArray, QByteArray>> headers{{"X-WP-TotalPages", "2"}};
        // Each page is served by one server: the redirected page by the second, the other page by
        // the first. For the redirected page, the first server answers a 302 set just below, which
        // overwrites this route.
        for (int page = 1; page <= 2; ++page) {
            const HttpRoute served{200, headers, mediaPage(page * 100, 1), HttpRoute::Delivery::Whole};
            (page == redirectedPage ? second : *mServer).setRoute(pageTarget(page), served);
        }
        // Plain http to the second server's port with the same target, so only the host decides
        // whether the hop is allowed.
        const QByteArray location =
            "http://" + host + ':' + QByteArray::number(second.port()) + pageTarget(redirectedPage);
        mServer->setRoute(pageTarget(redirectedPage),
                          {302, {{"Location", location}}, "moved", HttpRoute::Delivery::Whole});
        if (followed) {
            QCOMPARE(fetchAll().size(), 2);
            QCOMPARE(second.requests().size(), 1);
            return;
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Redirect refused: " + QRegularExpression::escape(location) + "$"));
        checkFailure();
        QVERIFY(second.requests().isEmpty());
        // Requests on the first server end at the redirected page: one when page 1 is redirected,
        // two when page 2 is. No page after a refused hop is asked.
        QCOMPARE(mServer->requests().size(), redirectedPage);
    }

    // A page comes whole through any number of allowed hops up to the
    // limit, each hop asked once; a hop off the rule, or one too many, ends
    // the listing with a warning naming where it led.
    void aPageThroughHops_data()
    {
        // One letter a hop (testkit::RedirectChain).
        QTest::addColumn<QByteArray>("hops");
        // The redirect, counted from 1, that the listing stops at; 0 when
        // the page arrives.
        QTest::addColumn<int>("stoppedAt");
        QTest::newRow("one hop") << QByteArray("B") << 0;
        QTest::newRow("two hops") << QByteArray("BA") << 0;
        QTest::newRow("five hops") << QByteArray("BARBR") << 0;
        QTest::newRow("a second hop elsewhere") << QByteArray("BX") << 2;
        QTest::newRow("a fifth hop elsewhere") << QByteArray("BARBX") << 5;
        QTest::newRow("a loop") << QByteArray("BL") << 11;
    }
    void aPageThroughHops()
    {
        QFETCH(QByteArray, hops);
        QFETCH(int, stoppedAt);
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        // The chain runs from page 1's target, through the hops its letters describe, to "/moved".
        const testkit::RedirectChain chain(*mServer, second, pageTarget(1), hops, "/moved");
        // Both servers serve the page at "/moved", so the last hop arrives whichever server it
        // names.
        for (testkit::TestHttpServer* server : {mServer.get(), &second})
            server->setRoute("/moved", {200, {}, mediaPage(0, 100), HttpRoute::Delivery::Whole});
        if (stoppedAt == 0) {
            QCOMPARE(fetchAll().size(), 100);
            // One count per hop, each equal to 1.
            QCOMPARE(chain.timesAsked(), QList<qsizetype>(hops.size(), 1));
            return;
        }
        const QString address = chain.location(stoppedAt);
        // Past ten hops the message changes. The "a loop" row stops at redirect 11, so its warning
        // names where the eleventh hop would lead. At ten or fewer, the refusal names the hop that
        // broke the rule.
        const QString warning = stoppedAt > 10 ? "Redirected more than 10 times, stopped before " + address
                                               : "Redirect refused: " + address;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(warning) + "$"));
        checkFailure();
        // The final target is never asked once the chain is cut.
        QCOMPARE(chain.targetAsked(), 0);
    }

    void aRefusedConnectionEmitsNoList()
    {
        const QString root = mServer->url("").toString();
        // With the server destroyed, nothing answers at the kept root, so the connection is
        // refused.
        mServer.reset();
        // Anchored only at the start, so any detail after "Connection refused" is accepted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Network error: Connection refused"));
        WordPressClient client(root);
        QSignalSpy ready(&client, &WordPressClient::mediaListReady);
        QSignalSpy failed(&client, &WordPressClient::mediaListFailed);
        client.fetchAllMedia("application/zip");
        QVERIFY(failed.wait());
        QVERIFY(ready.isEmpty());
    }

private:
    // Runs one full listing for application/zip against mServer and returns the media, or an empty
    // list on any failure.
    QList<MediaItem> fetchAll()
    {
        WordPressClient client(mServer->url("").toString());
        QSignalSpy ready(&client, &WordPressClient::mediaListReady);
        QSignalSpy failed(&client, &WordPressClient::mediaListFailed);
        client.fetchAllMedia("application/zip");
        // Ten-second limit. A missing listing is logged here and then yields an empty list below,
        // which fails the caller's size check.
        if (!ready.wait(10000))
            qWarning("no listing");
        // Once whole, the listing is handed over once: nothing is left to
        // come but what is already posted.
        QCoreApplication::processEvents();
        // A second emission or any failure signal also gives an empty list, so callers catch a
        // listing handed over twice.
        if (ready.size() != 1 || !failed.isEmpty())
            return {};
        // First argument of the only emission: the list carried by mediaListReady.
        return ready.first().first().value<QList<MediaItem>>();
    }

    void checkFailure()
    {
        WordPressClient client(mServer->url("").toString());
        QSignalSpy ready(&client, &WordPressClient::mediaListReady);
        QSignalSpy failed(&client, &WordPressClient::mediaListFailed);
        client.fetchAllMedia("application/zip");
        // QSignalSpy::wait defaults to five seconds.
        QVERIFY(failed.wait());
        // The listing ends at a failure: nothing is left to come but what is
        // already posted.
        QCoreApplication::processEvents();
        // Exactly one failure and no list, even after queued events have run.
        QCOMPARE(failed.size(), 1);
        QVERIFY(ready.isEmpty());
    }

    QList<QByteArray> targets() const
    {
        QList<QByteArray> list;
        // Whole request targets, path and query, in the order the server received them.
        for (const testkit::HttpRequest& request : mServer->requests())
            list.append(request.target);
        return list;
    }

    // Replaced in init for each test; aRefusedConnectionEmitsNoList destroys it early.
    std::unique_ptr<testkit::TestHttpServer> mServer;
};

// Test entry point from testenvironment.h. The moc include after it is needed because the Q_OBJECT
// class is declared in this source file.
MAREVANE_TEST_MAIN(UpdateListingTest)
#include "tst_updatelisting.moc"
