/*
 * Tests the file downloader against a local HTTP server: a download lands whole in the download
 * folder or a given path, or fails and leaves nothing. init starts a fresh server for each test
 * and removes the download folder. Each test sets a route's status, body and delivery, then
 * watches the finished, failed and progress signals. Failures must be reported once and must leave
 * the folder as it was. This covers error statuses, bodies cut short, redirect hops, a size bound,
 * a write the disk refuses, an abort, a downloader destroyed mid-body and URLs with no usable file
 * name.
 */
#include "genericfiledownloader.h"
#include "filesizelimit.h"
#include "processsetup.h"
#include "testenvironment.h"
#include "testhttpserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <memory>

using testkit::HttpRoute;

// Lets the delivery enum be a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(HttpRoute::Delivery)

namespace {

// The bound the size tests lower the downloader's to.
constexpr qsizetype kBound = 1024 * 1024;

// Fills the buffer with (i × 31) mod 251. For example i = 1 gives 31 and i = 9 gives 279 − 251 =
// 28. The pattern repeats only every 251 bytes, so a shifted or truncated body does not compare
// equal.
QByteArray archiveBytes(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i * 31 % 251);
    return data;
}

} // namespace

// Downloading a file into the download folder: whole or not at all.
class UpdateDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new server for each test, so routes and recorded requests do not carry over.
        mServer = std::make_unique<testkit::TestHttpServer>();
        QVERIFY(mServer->start());
        // Each test starts without a download folder; the first test checks that downloading
        // creates it.
        QDir(downloads()).removeRecursively();
    }

    void intoTheDownloadFolder()
    {
        const QByteArray body = archiveBytes(300000);
        mServer->setRoute("/files/MarevaneDmg_2.10.0.zip", {200, {}, body, HttpRoute::Delivery::Whole});
        // The test environment places the download location under the home folder.
        QCOMPARE(downloads(), QDir::homePath() + "/Downloads");
        QVERIFY(!QFileInfo::exists(downloads()));
        GenericFileDownloader downloader;
        QSignalSpy finished(&downloader, &GenericFileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        QSignalSpy progress(&downloader, &GenericFileDownloader::progressChanged);
        // An empty path means the file is named after the URL's last segment inside the download
        // folder.
        downloader.download(mServer->url("/files/MarevaneDmg_2.10.0.zip"), QString());
        QVERIFY(finished.wait());
        const QString path = downloads() + "/MarevaneDmg_2.10.0.zip";
        QCOMPARE(finished.first().first().toString(), path);
        QVERIFY(failed.isEmpty());
        QCOMPARE(testkit::fileBytes(path), body);
        QCOMPARE(folderEntries(), QStringList{"MarevaneDmg_2.10.0.zip"});
        // The last progress step reports received and total both equal to the body size.
        QCOMPARE(progress.last().at(0).toLongLong(), body.size());
        QCOMPARE(progress.last().at(1).toLongLong(), body.size());
        // Over: aborting changes nothing.
        downloader.abort();
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
        QVERIFY(failed.isEmpty());
    }

    void toAGivenPath()
    {
        mServer->setRoute("/a.bin", {200, {}, "payload", HttpRoute::Delivery::Whole});
        // A path outside the download folder, which is reported back unchanged.
        const QString path = QDir(QDir::homePath()).filePath("chosen/file.bin");
        GenericFileDownloader downloader;
        QSignalSpy finished(&downloader, &GenericFileDownloader::downloadFinished);
        downloader.download(mServer->url("/a.bin"), path);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toString(), path);
        QCOMPARE(testkit::fileBytes(path), QByteArray("payload"));
    }

    void failuresLeaveNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<HttpRoute::Delivery>("delivery");
        QTest::addColumn<QString>("error");
        // Each error is a regular expression searched within the report: plain texts match part of
        // it, while ^...$ requires the whole message.
        QTest::newRow("not found") << 404 << HttpRoute::Delivery::Whole << "server replied: Not Found";
        QTest::newRow("server error") << 500 << HttpRoute::Delivery::Whole << "server replied: Internal Server Error";
        // Qt reports the closed connection, or, when it has sent the request
        // again on a fresh connection, ends the reply without an error: the
        // downloader then finds the body short of its Content-Length.
        QTest::newRow("cut short") << 200 << HttpRoute::Delivery::CutShort << "closed|^The download was cut short$";
        // A 302 with no Location header counts as a status that is not the file.
        QTest::newRow("a redirect without an address")
            << 302 << HttpRoute::Delivery::Whole << "^The server answered with status 302 instead of the file$";
    }
    void failuresLeaveNothing()
    {
        QFETCH(int, status);
        QFETCH(HttpRoute::Delivery, delivery);
        QFETCH(QString, error);
        mServer->setRoute("/u.zip", {status, {}, archiveBytes(200000), delivery});
        // What a failed download replaces stays as it was.
        QVERIFY(QDir().mkpath(downloads()));
        writeFile(downloads() + "/u.zip", "the previous download");
        GenericFileDownloader downloader;
        QSignalSpy finished(&downloader, &GenericFileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        downloader.download(mServer->url("/u.zip"), QString());
        QVERIFY(failed.wait());
        const QString reported = failed.first().first().toString();
        QVERIFY2(reported.contains(QRegularExpression(error)), qPrintable(reported));
        // Lets late events run, so a second failure signal would show up here.
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        QVERIFY(finished.isEmpty());
        QCOMPARE(folderEntries(), QStringList{"u.zip"});
        QCOMPARE(testkit::fileBytes(downloads() + "/u.zip"), QByteArray("the previous download"));
    }

    // The body is measured against the answer it belongs to, however many
    // hops led there: it arrives whole, or the download fails.
    void throughTwoHops_data()
    {
        QTest::addColumn<HttpRoute::Delivery>("delivery");
        QTest::newRow("whole") << HttpRoute::Delivery::Whole;
        QTest::newRow("cut short") << HttpRoute::Delivery::CutShort;
    }
    void throughTwoHops()
    {
        QFETCH(HttpRoute::Delivery, delivery);
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        // The chain leads from /u.zip to /moved.zip through the two servers.
        const testkit::RedirectChain chain(*mServer, second, "/u.zip", "BA", "/moved.zip");
        const QByteArray body = archiveBytes(300000);
        mServer->setRoute("/moved.zip", {200, {}, body, delivery});
        GenericFileDownloader downloader;
        QSignalSpy finished(&downloader, &GenericFileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        downloader.download(mServer->url("/u.zip"), QString());
        // Waits until either signal arrives, since the row decides which one is due.
        QTRY_VERIFY(!finished.isEmpty() || !failed.isEmpty());
        if (delivery == HttpRoute::Delivery::Whole) {
            QVERIFY(failed.isEmpty());
            // The file is named after the first URL, u.zip, not the URL it was moved to.
            QCOMPARE(testkit::fileBytes(downloads() + "/u.zip"), body);
            // Each hop of the chain was requested once.
            QCOMPARE(chain.timesAsked(), (QList<qsizetype>{1, 1}));
            return;
        }
        QVERIFY(finished.isEmpty());
        const QString reported = failed.first().first().toString();
        QVERIFY2(reported.contains(QRegularExpression("closed|^The download was cut short$")), qPrintable(reported));
        // A short body after redirects leaves no file either.
        QCOMPARE(folderEntries(), QStringList{});
    }

    // A body past the bound stops the download as soon as it passes it,
    // announced or not, and leaves nothing.
    void aBodyOverTheBoundStops_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("announced, one byte over") << true << kBound + 1 << false;
        QTest::newRow("not announced, one byte over") << false << kBound + 1 << false;
        QTest::newRow("not announced, far over") << false << 8 * kBound << false;
        QTest::newRow("announced, at the bound") << true << kBound << true;
        QTest::newRow("not announced, at the bound") << false << kBound << true;
    }
    void aBodyOverTheBoundStops()
    {
        QFETCH(bool, announced);
        QFETCH(qsizetype, size);
        QFETCH(bool, taken);
        const QByteArray body = archiveBytes(size);
        // announced decides whether the route states the body size up front, so the bound is
        // tested both before the body and while it streams.
        mServer->setRoute("/u.zip", {200, {}, body, HttpRoute::Delivery::Whole, announced});
        GenericFileDownloader downloader;
        // Rows put the limit inclusive: exactly kBound bytes are taken, kBound + 1 are refused.
        downloader.setMaxSize(kBound);
        QSignalSpy finished(&downloader, &GenericFileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        QSignalSpy progress(&downloader, &GenericFileDownloader::progressChanged);
        downloader.download(mServer->url("/u.zip"), QString());
        QTRY_VERIFY(!finished.isEmpty() || !failed.isEmpty());
        // No progress step may report more received than the bound, so the download stops as it
        // passes it rather than after the whole body.
        for (const QList<QVariant>& step : progress)
            QVERIFY(step.at(0).toLongLong() <= kBound);
        if (taken) {
            QCOMPARE(testkit::fileBytes(downloads() + "/u.zip"), body);
            return;
        }
        QCOMPARE(failed.first().first().toString(),
                 QString("The download is larger than 1 MB, more than any update, and was stopped"));
        QCOMPARE(folderEntries(), QStringList{});
    }

    // A disk that takes no more (here, the file size this process may write)
    // says so, and leaves nothing.
    void aFailedWriteSaysWhy()
    {
        mServer->setRoute("/u.zip", {200, {}, archiveBytes(300000), HttpRoute::Delivery::Whole});
        // Runs the process setup before the file size limit is lowered.
        processsetup::prepare();
        // 100,000 bytes is below the 300,000-byte body, so writing fails with EFBIG.
        const testkit::FileSizeLimit limited(100000);
        QVERIFY(limited.lowered());
        GenericFileDownloader downloader;
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        downloader.download(mServer->url("/u.zip"), QString());
        QVERIFY(failed.wait());
        // The reason is the system's text for EFBIG, so the check holds whatever wording the
        // platform uses.
        QCOMPARE(failed.first().first().toString(), "Cannot write output file: " + QString(std::strerror(EFBIG)));
        QCOMPARE(folderEntries(), QStringList{});
    }

    void abortMidBodyFailsOnce()
    {
        // Stall holds the body back until releaseStalled, keeping the download in progress.
        mServer->setRoute("/u.zip", {200, {}, archiveBytes(400000), HttpRoute::Delivery::Stall});
        GenericFileDownloader downloader;
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        QSignalSpy progress(&downloader, &GenericFileDownloader::progressChanged);
        downloader.download(mServer->url("/u.zip"), QString());
        // The first progress step already knows the total of 400,000 bytes.
        QVERIFY(progress.wait());
        QCOMPARE(progress.last().at(1).toLongLong(), 400000);
        downloader.abort();
        // Checked with no wait: the failure is emitted during abort itself.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QString("Operation canceled"));
        // A second cancel and the rest of the body change nothing: the abort
        // closed the connection, so only what is already posted is left.
        downloader.abort();
        // Sends the held-back body after the abort; it must not produce a file or a second
        // failure.
        mServer->releaseStalled();
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(folderEntries(), QStringList{});
    }

    void aDownloaderGoneMidBodyLeavesNothing()
    {
        mServer->setRoute("/u.zip", {200, {}, archiveBytes(400000), HttpRoute::Delivery::Stall});
        auto downloader = std::make_unique<GenericFileDownloader>();
        QSignalSpy progress(downloader.get(), &GenericFileDownloader::progressChanged);
        downloader->download(mServer->url("/u.zip"), QString());
        QVERIFY(progress.wait());
        // Destroying the downloader while the body is pending must leave no partial file.
        downloader.reset();
        QCOMPARE(folderEntries(), QStringList{});
    }

    void noFileToWrite_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("blockFolder");
        // "/" gives no file name, and an encoded ".." must not become one.
        QTest::newRow("no file name") << QByteArray("/") << false;
        QTest::newRow("encoded way up") << QByteArray("/files/%2E%2E") << false;
        // The download folder's path is taken by a regular file, so no folder can be made there.
        QTest::newRow("folder is a file") << QByteArray("/u.zip") << true;
    }
    void noFileToWrite()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, blockFolder);
        mServer->setRoute(target, {200, {}, "payload", HttpRoute::Delivery::Whole});
        if (blockFolder)
            writeFile(downloads(), "a file where the folder should be");
        GenericFileDownloader downloader;
        QSignalSpy failed(&downloader, &GenericFileDownloader::downloadFailed);
        downloader.download(mServer->url(target), QString());
        // The answer comes later, like any other.
        QVERIFY(failed.isEmpty());
        QVERIFY(failed.wait());
        QCOMPARE(failed.first().first().toString(), QString("Cannot write output file"));
        // The problem is found before any request reaches the server.
        QVERIFY(mServer->requests().isEmpty());
        // The blocking file stays a file, and with no block no folder is created.
        QCOMPARE(QFileInfo(downloads()).isFile(), blockFolder);
        QCOMPARE(QFileInfo::exists(downloads()), blockFolder);
        // Removes the blocking file so the next test finds the download path free.
        QFile::remove(downloads());
    }

private:
    static QString downloads()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }

    static QStringList folderEntries()
    {
        // Hidden entries are listed too, so a leftover temporary or partial file would be seen.
        return QDir(downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static void writeFile(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    std::unique_ptr<testkit::TestHttpServer> mServer;
};

MAREVANE_TEST_MAIN(UpdateDownloadTest)
#include "tst_updatedownload.moc"
