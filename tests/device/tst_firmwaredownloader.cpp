/*
 * Tests the firmware downloader against a local HTTP server that is created anew for each test.
 * The tests check which requests carry the Basic credential, how failed, cut, oversized and
 * redirected replies end, and how the table of contents is parsed. Each test sets the downloader's
 * static settings (credential, contents address, download origins, size limit), gives the server
 * its routes, and runs one download through fetch, which starts it and waits for the downloaded
 * signal. The server's request log then shows what went over the wire, and the downloader's error
 * code, error text and data show how it judged the reply.
 */
#include "device/firmwaredownloader.h"
#include "device/firmwareinfo.h"
#include "firmwarekit.h"
#include "testenvironment.h"
#include "testhttpserver.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

using testkit::HttpRoute;

namespace {

// Builds a route with the given status and body and no extra headers. Delivery::Whole is the
// default; the CutShort and Stall deliveries produce truncated and held-open replies.
HttpRoute route(int status, const QByteArray& body, HttpRoute::Delivery delivery = HttpRoute::Delivery::Whole)
{
    return {status, {}, body, delivery};
}

} // namespace

// The repository downloads: the credential on the wire, the refusal of
// failed, cut and oversized replies, and the table of contents.
class FirmwareDownloaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. A fresh server means each test's request log starts empty,
    // and the repository addresses are pointed at it, which addressesOfTheRepository checks.
    void init()
    {
        mServer = std::make_unique<testkit::TestHttpServer>();
        QVERIFY(mServer->start());
        testkit::useTestRepository(*mServer);
    }

    // Both repository addresses follow from the test server's URL, and the table of contents file
    // lies directly under the contents address.
    void addressesOfTheRepository()
    {
        const QString contents = mServer->url("/repos/maker/firmware/contents").toString();
        QCOMPARE(FirmwareDownloader::getUrl(FirmwareDownloader::UrlRepositoryContents).toString(), contents);
        QCOMPARE(FirmwareDownloader::getUrl(FirmwareDownloader::UrlTocFile).toString(),
                 contents + "/toc-private.json");
    }

    // The non-ASCII row shows how the expected header is formed: "Basic " plus the Base64 of
    // user:token in UTF-8. An empty user still sends a header, but an empty token sends none.
    void authorizationOnTheWire_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("user and token") << "user" << "token" << true << QByteArray("Basic dXNlcjp0b2tlbg==");
        QTest::newRow("non-ASCII user") << QString::fromUtf8("plongée") << "t0k3n" << true
                                        << "Basic " + QString::fromUtf8("plongée:t0k3n").toUtf8().toBase64();
        QTest::newRow("token alone") << "" << "token" << true << QByteArray("Basic OnRva2Vu");
        QTest::newRow("no token") << "user" << "" << false << QByteArray();
    }
    // The credential is set before the downloader is built. The test then inspects the single
    // logged request: hasAuthorization says whether the header went out at all, and authorization
    // holds its raw bytes, which are empty when it did not.
    void authorizationOnTheWire()
    {
        QFETCH(QString, user);
        QFETCH(QString, token);
        QFETCH(bool, sent);
        QFETCH(QByteArray, header);
        FirmwareDownloader::sUsername = user;
        FirmwareDownloader::sAccessToken = token;
        mServer->setRoute("/image.bin", route(200, "image"));
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, mServer->url("/image.bin")));
        QCOMPARE(mServer->requests().size(), 1);
        QCOMPARE(mServer->requests().first().hasAuthorization, sent);
        QCOMPARE(mServer->requests().first().authorization, header);
    }

    // Only scheme, host and port matter. Host case is ignored and 443 counts as https's default
    // port, but another port, plain http on the contents host, a host that merely ends like a
    // named one, or another name for loopback are all refused. A named origin over plain http is
    // honoured only for 127.0.0.1.
    void credentialOnlyToTheRepositoryOrigins_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("sent");
        QTest::newRow("contents origin") << "https://api.repository.example/repos/x" << true;
        QTest::newRow("HTTPS, host in capitals") << "HTTPS://API.Repository.example/repos/x" << true;
        QTest::newRow("contents host, its default port") << "https://api.repository.example:443/x" << true;
        QTest::newRow("contents host, another port") << "https://api.repository.example:8443/x" << false;
        QTest::newRow("contents host over http") << "http://api.repository.example/repos/x" << false;
        QTest::newRow("download origin") << "https://raw.repository.example/maker/fw.bin" << true;
        QTest::newRow("another https host") << "https://cdn.elsewhere.example/fw.bin" << false;
        QTest::newRow("a host ending like a named one") << "https://raw.repository.example.elsewhere.example/x"
                                                        << false;
        QTest::newRow("loopback download origin") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("loopback, another port") << "http://127.0.0.1:8081/x" << false;
        QTest::newRow("loopback, another name") << "http://localhost:8080/x" << false;
        QTest::newRow("named, clear text beyond this machine") << "http://0.0.0.0:8082/x" << false;
        QTest::newRow("named, clear text to another host") << "http://raw2.repository.example/x" << false;
    }
    // buildRequest and sendsCredentialTo must agree, so the Authorization header appears exactly
    // when the URL is a credential origin. Nothing is sent, so the public-looking hosts need no
    // network. Every built request also carries the class's transfer timeout.
    void credentialOnlyToTheRepositoryOrigins()
    {
        QFETCH(QString, url);
        QFETCH(bool, sent);
        FirmwareDownloader::sContentsUrl = "https://api.repository.example/repos/maker/firmware/contents";
        FirmwareDownloader::sDownloadOrigins = {"https://raw.repository.example", "http://127.0.0.1:8080/",
                                                "http://0.0.0.0:8082", "http://raw2.repository.example"};
        // Built, never sent: no network beyond this machine.
        const QNetworkRequest request = FirmwareDownloader::buildRequest(QUrl(url));
        QCOMPARE(FirmwareDownloader::sendsCredentialTo(QUrl(url)), sent);
        QCOMPARE(request.hasRawHeader("Authorization"), sent);
        if (sent)
            QCOMPARE(request.rawHeader("Authorization"), QByteArray("Basic dXNlcjp0b2tlbg=="));
        QCOMPARE(request.transferTimeout(), FirmwareDownloader::kTransferTimeout);
    }

    // Covers a second local server whose origin either is or is not listed among the download
    // origins.
    void requestOutsideTheOriginsGoesWithoutTheCredential_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << true;
        QTest::newRow("not named") << false;
    }
    // When the other server is named, the credential goes along. When it is unnamed, the request
    // goes without it and askedWithoutCredential reports this. In both cases the image still
    // arrives.
    void requestOutsideTheOriginsGoesWithoutTheCredential()
    {
        QFETCH(bool, named);
        testkit::TestHttpServer other;
        QVERIFY(other.start());
        if (named)
            FirmwareDownloader::sDownloadOrigins = {other.url("").toString()};
        other.setRoute("/image.bin", route(200, "image"));
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, other.url("/image.bin")));
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.requests().first().hasAuthorization, named);
        QCOMPARE(downloader.askedWithoutCredential(), !named);
        QCOMPARE(downloader.downloadedData(), QByteArray("image"));
    }

    // A code of -1 accepts any non-zero error. The test sets the cap to 1024 bytes: 1025 bytes
    // with a Content-Length are refused from the announced length, and 5000 bytes without one are
    // refused while arriving. Both give UnknownContentError.
    void failedRepliesLeaveNoBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delivery");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<int>("code"); // -1: any error
        const int whole = int(HttpRoute::Delivery::Whole);
        QTest::newRow("404 page") << 404 << QByteArray("<html>Not Found</html>") << whole << true
                                  << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("401 document") << 401 << QByteArray("{\"message\":\"Bad credentials\"}") << whole << true
                                      << int(QNetworkReply::AuthenticationRequiredError);
        QTest::newRow("500") << 500 << QByteArray("oops") << whole << true
                             << int(QNetworkReply::InternalServerError);
        QTest::newRow("cut short") << 200 << QByteArray(4000, 'c') << int(HttpRoute::Delivery::CutShort) << true
                                   << -1;
        QTest::newRow("announces more than the cap") << 200 << QByteArray(1025, 'a') << whole << true
                                                     << int(QNetworkReply::UnknownContentError);
        QTest::newRow("delivers more than the cap") << 200 << QByteArray(5000, 'd') << whole << false
                                                    << int(QNetworkReply::UnknownContentError);
    }
    // Every failure must end the same way: a matching error code, a non-empty error text and empty
    // data. A body such as an HTML 404 page must never reach downloadedData.
    void failedRepliesLeaveNoBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delivery);
        QFETCH(bool, announced);
        QFETCH(int, code);
        FirmwareInfo::sSizeLimit = 1024;
        HttpRoute answer = route(status, body, HttpRoute::Delivery(delivery));
        answer.announceLength = announced;
        mServer->setRoute("/image.bin", answer);
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, mServer->url("/image.bin")));
        if (code == -1)
            QVERIFY(downloader.errorCode() != 0);
        else
            QCOMPARE(downloader.errorCode(), code);
        QVERIFY(!downloader.errorText().isEmpty());
        QVERIFY(downloader.downloadedData().isEmpty());
    }

    // The body is exactly the 64 KiB cap, with distinct first and last bytes. A lost edge byte, or
    // a cap check that refuses a size equal to the limit, therefore fails the comparison.
    void bodiesUpToTheCapArriveWhole_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced") << true;
        QTest::newRow("unannounced") << false;
    }
    void bodiesUpToTheCapArriveWhole()
    {
        QFETCH(bool, announced);
        FirmwareInfo::sSizeLimit = 64 * 1024;
        QByteArray body(FirmwareInfo::sSizeLimit, 'i');
        body[0] = 'A';
        body[body.size() - 1] = 'Z';
        HttpRoute answer = route(200, body);
        answer.announceLength = announced;
        mServer->setRoute("/image.bin", answer);
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, mServer->url("/image.bin")));
        QCOMPARE(downloader.errorCode(), 0);
        QCOMPARE(downloader.errorText(), QString());
        QCOMPARE(downloader.downloadedData(), body);
    }

    void startRefusesWhatIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("local file") << "file:///etc/hostname";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x";
        QTest::newRow("empty") << "";
        QTest::newRow("no host") << "http:///x";
    }
    // File and ftp addresses, an empty URL and a URL without a host are refused at once with
    // ProtocolUnknownError. The step passed in is still recorded. No downloaded signal follows
    // even after events are processed, and no request reaches the server.
    void startRefusesWhatIsNoWebAddress()
    {
        QFETCH(QString, url);
        FirmwareDownloader downloader(nullptr);
        QSignalSpy downloaded(&downloader, &FirmwareDownloader::downloaded);
        QCOMPARE(downloader.startDownLoad(QUrl(url), 4), int(QNetworkReply::ProtocolUnknownError));
        QCOMPARE(downloader.step, 4);
        QCoreApplication::processEvents();
        QVERIFY(downloaded.isEmpty());
        QVERIFY(mServer->requests().isEmpty());
    }

    // The first route stalls, so its reply stays open while the second download starts. Waiting on
    // requestReceived ensures the first request really reached the server before it is replaced.
    // After the stall is released, exactly one downloaded signal has fired, for step 1 and with
    // the second body, so the dropped request neither signals nor overwrites the data.
    void aNewRequestDropsTheOneUnderWay()
    {
        mServer->setRoute("/first", route(200, QByteArray(100000, '1'), HttpRoute::Delivery::Stall));
        mServer->setRoute("/second", route(200, "second"));
        FirmwareDownloader downloader(nullptr);
        QSignalSpy downloaded(&downloader, &FirmwareDownloader::downloaded);
        QSignalSpy received(mServer.get(), &testkit::TestHttpServer::requestReceived);
        QCOMPARE(downloader.startDownLoad(mServer->url("/first"), 0), 0);
        QVERIFY(received.wait());
        QCOMPARE(downloader.startDownLoad(mServer->url("/second"), 1), 0);
        QVERIFY(downloaded.wait());
        mServer->releaseStalled();
        QCoreApplication::processEvents();
        QCOMPARE(downloaded.size(), 1);
        QCOMPARE(downloader.step, 1);
        QCOMPARE(downloader.downloadedData(), QByteArray("second"));
    }

    void redirectsStayWithTheRepository_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same host") << QByteArray("127.0.0.1") << true;
        // The credential would travel along to the other host.
        QTest::newRow("another host") << QByteArray("localhost") << false;
    }
    // A 302 to the same host and port is followed, with the credential on both requests. A 302 to
    // localhost on the same port reaches the same server, yet is refused because localhost is
    // another origin. A refused redirect leaves one logged request, an error and no data. The
    // expected header equals the one in the user-and-token row.
    void redirectsStayWithTheRepository()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, followed);
        const QByteArray target = "http://" + host + ':' + QByteArray::number(mServer->port()) + "/target";
        mServer->setRoute("/moved", {302, {{"Location", target}}, {}, HttpRoute::Delivery::Whole});
        mServer->setRoute("/target", route(200, "image"));
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, mServer->url("/moved")));
        QCOMPARE(mServer->requests().size(), followed ? 2 : 1);
        for (const testkit::HttpRequest& request : mServer->requests())
            QCOMPARE(request.authorization, QByteArray("Basic dXNlcjp0b2tlbg=="));
        QCOMPARE(downloader.errorCode() == 0, followed);
        QCOMPARE(downloader.downloadedData(), followed ? QByteArray("image") : QByteArray());
    }

    void imageRedirectsStayWithinTheirOrigin_data()
    {
        QTest::addColumn<bool>("named");       // the image host is a download origin
        QTest::addColumn<QByteArray>("target"); // "image host", "repository" or "beyond"
        QTest::addColumn<bool>("followed");
        QTest::newRow("within the image host") << true << QByteArray("image host") << true;
        QTest::newRow("within an unnamed host") << false << QByteArray("image host") << true;
        QTest::newRow("image host to the repository") << true << QByteArray("repository") << false;
        QTest::newRow("to clear text beyond this machine") << true << QByteArray("beyond") << false;
    }
    void imageRedirectsStayWithinTheirOrigin()
    {
        QFETCH(bool, named);
        QFETCH(QByteArray, target);
        QFETCH(bool, followed);
        testkit::TestHttpServer imageHost;
        QVERIFY(imageHost.start());
        if (named)
            FirmwareDownloader::sDownloadOrigins = {imageHost.url("").toString()};
        // 0.0.0.0 is no loopback address, yet it reaches the repository
        // server here: a redirect wrongly followed shows as a request there.
        const QByteArray location = target == "image host" ? imageHost.url("/target").toEncoded()
                                    : target == "repository"
                                        ? mServer->url("/target").toEncoded()
                                        : "http://0.0.0.0:" + QByteArray::number(mServer->port()) + "/target";
        imageHost.setRoute("/moved", {302, {{"Location", location}}, {}, HttpRoute::Delivery::Whole});
        imageHost.setRoute("/target", route(200, "image"));
        mServer->setRoute("/target", route(200, "image"));
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, imageHost.url("/moved")));
        QVERIFY(mServer->requests().isEmpty());
        QCOMPARE(imageHost.requests().size(), followed ? 2 : 1);
        for (const testkit::HttpRequest& request : imageHost.requests())
            QCOMPARE(request.hasAuthorization, named);
        QCOMPARE(downloader.errorCode() == 0, followed);
        QCOMPARE(downloader.errorText().isEmpty(), followed);
        QCOMPARE(downloader.downloadedData(), followed ? QByteArray("image") : QByteArray());
    }

    // An image comes whole through any number of hops within its origin up
    // to the limit, each hop asked once and with the credential; a hop to
    // another origin, or one too many, is not asked and says where it led.
    void anImageThroughHops_data()
    {
        // One letter a hop (testkit::RedirectChain); the first server
        // is the repository, the second another origin.
        QTest::addColumn<QByteArray>("hops");
        // The redirect, counted from 1, that the download stops at; 0 when
        // the image arrives.
        QTest::addColumn<int>("stoppedAt");
        // The loop row stops at redirect 11: ten redirects are followed and the eleventh is
        // refused as too many.
        QTest::newRow("one hop") << QByteArray("R") << 0;
        QTest::newRow("two hops") << QByteArray("RA") << 0;
        QTest::newRow("five hops") << QByteArray("RARAR") << 0;
        QTest::newRow("a second hop to another origin") << QByteArray("RB") << 2;
        QTest::newRow("a fifth hop to another origin") << QByteArray("RARAB") << 5;
        QTest::newRow("a loop") << QByteArray("RL") << 11;
    }
    void anImageThroughHops()
    {
        QFETCH(QByteArray, hops);
        QFETCH(int, stoppedAt);
        testkit::TestHttpServer other;
        QVERIFY(other.start());
        // Byte i is i * 37 % 253, so a dropped or reordered chunk changes the compared bytes. For
        // example, byte 7 is 259 % 253 = 6.
        QByteArray image(300'000, '\0');
        for (qsizetype i = 0; i < image.size(); ++i)
            image[i] = char(i * 37 % 253);
        const testkit::RedirectChain chain(*mServer, other, "/image.bin", hops, "/moved.bin");
        // Both servers serve the image at the chain's final path, so a hop wrongly followed to the
        // other server would show up in its log, which must stay empty.
        for (testkit::TestHttpServer* server : {mServer.get(), &other})
            server->setRoute("/moved.bin", route(200, image));
        FirmwareDownloader downloader(nullptr);
        QVERIFY(fetch(downloader, mServer->url("/image.bin")));
        // Every request the repository logged, each hop included, must carry the expected
        // credential.
        for (const testkit::HttpRequest& request : mServer->requests())
            QCOMPARE(request.authorization, QByteArray("Basic dXNlcjp0b2tlbg=="));
        QVERIFY(other.requests().isEmpty());
        if (stoppedAt == 0) {
            QCOMPARE(downloader.errorCode(), 0);
            QCOMPARE(downloader.downloadedData(), image);
            // Each hop was requested exactly once, with no repeats or retries along the chain.
            QCOMPARE(chain.timesAsked(), QList<qsizetype>(hops.size(), 1));
            return;
        }
        // The error text names the address of the redirect the download stopped at, taken from the
        // chain by its index counted from 1.
        const QString address = chain.location(stoppedAt);
        QCOMPARE(downloader.downloadedData(), QByteArray());
        QCOMPARE(chain.targetAsked(), 0);
        // Going beyond ten redirects gives TooManyRedirectsError. An earlier stop in these rows
        // can only be a hop to another origin, which gives InsecureRedirectError.
        if (stoppedAt > 10) {
            QCOMPARE(downloader.errorCode(), int(QNetworkReply::TooManyRedirectsError));
            QCOMPARE(downloader.errorText(),
                     "The request was sent on more than 10 times and was stopped before " + address + ".");
        } else {
            QCOMPARE(downloader.errorCode(), int(QNetworkReply::InsecureRedirectError));
            QCOMPARE(downloader.errorText(),
                     "The request was sent on to " + address + ", another site than the one asked, and was stopped.");
        }
    }

    void tableOfContents_data()
    {
        // Each reply wraps the table as the Base64 content field of a contents document, as
        // contentsReply builds it. Any fault gives an empty array, never a partial one: broken
        // reply JSON, a missing or non-text content field, bad Base64, a cut table, or a table
        // that is not an array.
        const QByteArray toc = R"([{"File":"fw.bin","Version":"0x02000C00"},{"File":"old.bin","Version":"0x02000B00"}])";
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("entries");
        QTest::newRow("whole") << testkit::contentsReply(toc) << 2;
        QTest::newRow("reply cut") << testkit::contentsReply(toc).left(testkit::contentsReply(toc).size() / 2) << 0;
        QTest::newRow("table cut") << testkit::contentsReply(toc.left(toc.size() - 5)) << 0;
        QTest::newRow("not Base64") << QByteArray(R"({"content":"%%%% not base64 %%%%"})") << 0;
        QTest::newRow("no content") << QByteArray(R"({"message":"Not Found"})") << 0;
        QTest::newRow("content not text") << QByteArray(R"({"content":12})") << 0;
        QTest::newRow("table is an object") << testkit::contentsReply(R"({"File":"fw.bin"})") << 0;
        QTest::newRow("reply is an array") << QByteArray("[1,2]") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe{\"content\"", 14) << 0;
    }
    // data is set directly with no download, so getFirmwareList is tested purely as a parser of
    // whatever data holds.
    void tableOfContents()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, entries);
        FirmwareDownloader downloader(nullptr);
        downloader.data = reply;
        const QJsonArray table = downloader.getFirmwareList();
        QCOMPARE(table.size(), entries);
        if (entries > 0)
            QCOMPARE(table.at(0).toObject().value("File").toString(), QString("fw.bin"));
    }

private:
    // Starts the download and waits for its end.
    static bool fetch(FirmwareDownloader& downloader, const QUrl& url)
    {
        // The spy is attached before the download starts, so no emission of downloaded can escape
        // it.
        QSignalSpy downloaded(&downloader, &FirmwareDownloader::downloaded);
        if (downloader.startDownLoad(url, 2) != 0)
            return false;
        // Returns true only for exactly one downloaded signal within 10 s, with the step still 2.
        // A failed download also returns true, so callers check errorCode, errorText and
        // downloadedData themselves.
        return downloaded.wait(10000) && downloaded.size() == 1 && downloader.step == 2;
    }

    // init recreates this server before every test. Tests that need a second origin start their
    // own local server alongside it.
    std::unique_ptr<testkit::TestHttpServer> mServer;
};

// The generated .moc file is included below because the Q_OBJECT class is declared in this source
// file rather than in a header.
MAREVANE_TEST_MAIN(FirmwareDownloaderTest)
#include "tst_firmwaredownloader.moc"
