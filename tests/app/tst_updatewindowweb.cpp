#include "heapinuse.h"
#include "mainwindow.h"
#include "testenvironment.h"
#include "updatewindowkit.h"
#include "wordpressclient.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

using testkit::HttpRoute;
using testkit::kArchivePath;
using testkit::kListingPath;
using testkit::PromptRecord;

namespace {

// An installer of a real archive's size that does not shrink in the archive.
QByteArray largeInstaller()
{
    QByteArray data(300'000, '\0');
    QRandomGenerator generator(39);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / sizeof(quint32));
    return data;
}

// A media item as a WordPress site describes it: its address and title among
// some thirty small fields, about a kilobyte in all.
QJsonObject siteMedia(int id, const QString& title, const QString& address)
{
    const QString slug = QString("media-%1").arg(id);
    const QJsonArray link{QJsonObject{{"href", address}}};
    return {{"id", id},
            {"date", "2026-03-01T10:00:00"},
            {"date_gmt", "2026-03-01T09:00:00"},
            {"guid", QJsonObject{{"rendered", address}}},
            {"modified", "2026-03-01T10:00:00"},
            {"modified_gmt", "2026-03-01T09:00:00"},
            {"slug", slug},
            {"status", "inherit"},
            {"type", "attachment"},
            {"link", address + "/" + slug},
            {"title", QJsonObject{{"rendered", title}}},
            {"author", 1},
            {"comment_status", "closed"},
            {"ping_status", "closed"},
            {"template", ""},
            {"meta", QJsonObject{}},
            {"description", QJsonObject{{"rendered", "<p class=\"attachment\">" + title + "</p>"}}},
            {"caption", QJsonObject{{"rendered", ""}}},
            {"alt_text", ""},
            {"media_type", "file"},
            {"mime_type", "application/zip"},
            {"media_details", QJsonObject{{"filesize", 123456 + id}}},
            {"post", QJsonValue()},
            {"source_url", address},
            {"_links", QJsonObject{{"self", link}, {"collection", link}, {"about", link}, {"author", link},
                                   {"replies", link}}}};
}

} // namespace

// The update road on the web: the redirects the listing and the archive go
// through, against two web sites on this machine.
class UpdateWindowWebTest : public testkit::UpdateWindowFixture
{
    Q_OBJECT

private slots:
    // Every hop of the download must be https or http to this machine, as the
    // first address is, and is checked before it is asked; through any
    // number of allowed hops up to the limit the archive comes whole, asked
    // once.
    void downloadRedirects_data()
    {
        // One letter a hop (testkit::RedirectChain).
        QTest::addColumn<QByteArray>("hops");
        // The redirect, counted from 1, that the download stops at; 0 when
        // the archive arrives.
        QTest::addColumn<int>("stoppedAt");
        QTest::newRow("to another port of this machine") << QByteArray("B") << 0;
        QTest::newRow("on the same site") << QByteArray("R") << 0;
        QTest::newRow("two hops") << QByteArray("BA") << 0;
        QTest::newRow("five hops") << QByteArray("BARBR") << 0;
        QTest::newRow("ten hops, the most followed") << QByteArray("BARBABARBA") << 0;
        QTest::newRow("to plain http elsewhere") << QByteArray("X") << 1;
        QTest::newRow("to another scheme") << QByteArray("F") << 1;
        QTest::newRow("a second hop to plain http elsewhere") << QByteArray("BX") << 2;
        QTest::newRow("a fifth hop to plain http elsewhere") << QByteArray("BARBX") << 5;
        QTest::newRow("eleven hops") << QByteArray("BARBABARBAB") << 11;
        QTest::newRow("a loop") << QByteArray("BL") << 11;
    }
    void downloadRedirects()
    {
        QFETCH(QByteArray, hops);
        QFETCH(int, stoppedAt);
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        const QByteArray installer = largeInstaller();
        const QByteArray archive = archiveWith({{"MarevaneDmg_2.10.0.dmg", installer}});
        serveListing();
        const testkit::RedirectChain chain(*mServer, second, kArchivePath, hops, "/moved.zip");
        for (testkit::TestHttpServer* server : {mServer.get(), &second})
            server->setRoute("/moved.zip", {200, {}, archive, HttpRoute::Delivery::Whole});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        if (stoppedAt == 0) {
            QTRY_VERIFY(mLauncher->quits == 1 || kinds().size() > 2);
            QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
            QCOMPARE(mLauncher->opened, QStringList{installerPath()});
            QCOMPARE(testkit::fileBytes(installerPath()), installer);
            // Each address of the road is asked once.
            QCOMPARE(chain.timesAsked(), QList<qsizetype>(hops.size(), 1));
            return;
        }
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        const PromptRecord failure = mPrompts.records().last();
        QCOMPARE(failure.title, QString("Download failed"));
        const QString address = chain.location(stoppedAt);
        if (stoppedAt > 10)
            QCOMPARE(failure.text, "The download was sent on more than 10 times and was stopped before " + address);
        else
            QCOMPARE(failure.text, "The download was sent on to " + address
                                       + ", which is neither an https address nor this computer");
        checkUpdateObjectsFreed(window);
        QCOMPARE(chain.targetAsked(), 0);
        QCOMPARE(downloadEntries(), QStringList{});
        QVERIFY(mLauncher->opened.isEmpty());
    }

    // However many full pages the site sends, the check keeps only what the
    // offer needs: the heap it holds between two pages stays within a bound,
    // and an offer on the last page is still found.
    void aLongListingHoldsLittle()
    {
        // What the listing may hold at most, whatever the site sends.
        constexpr qint64 kBound = qint64(16) << 20;
        // As many pages as are fetched, of 100 media each: some 12 MB in all.
        constexpr int kPages = WordPressClient::kMaxPages;
        for (int page = 1; page <= kPages; ++page) {
            QJsonArray media;
            for (int id = page * 100; id < page * 100 + 100; ++id)
                media.append(siteMedia(id, QString("Logbook %1.zip").arg(id),
                                       mServer->url("/files/logbook" + QByteArray::number(id) + ".zip").toString()));
            // The offer is the last media of the last page.
            if (page == kPages)
                media.replace(media.size() - 1,
                              siteMedia(0, "MarevaneDmg_2.10.0", mServer->url(kArchivePath).toString()));
            const QByteArray target = kListingPath + "?per_page=100&page=" + QByteArray::number(page)
                                      + "&mime_type=application/zip";
            const QByteArray body = QJsonDocument(media).toJson(QJsonDocument::Compact);
            mServer->setRoute(target,
                              {200, {{"X-WP-TotalPages", QByteArray::number(kPages)}}, body, HttpRoute::Delivery::Whole});
        }
        mPrompts.answer(QMessageBox::No);
        MainWindow window;
        const qint64 before = testkit::heapInUse();
        qint64 held = 0;
        // Each page is asked once the one before has been read.
        connect(mServer.get(), &testkit::TestHttpServer::requestReceived, this,
                [&held, before] { held = std::max(held, testkit::heapInUse() - before); });
        window.checkNewVersionAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(!kinds().isEmpty() || held > kBound || mServer->requests().size() == kPages, 30000);
        QVERIFY2(held <= kBound, qPrintable(QString("%1 bytes held").arg(held)));
        QTRY_COMPARE(kinds(), QStringList{"question"});
        QCOMPARE(mPrompts.records().first().text,
                 QString("A new version 2.10.0 is available, do you want to download and install it?"));
        QCOMPARE(mServer->requests().size(), kPages);
        checkUpdateObjectsFreed(window);
    }

    // The listing is held to the same rule: its hop elsewhere asks nothing.
    void aListingRedirectedElsewhereAsksNothing()
    {
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        serveListing(second);
        const QByteArray away = "http://0.0.0.0:" + QByteArray::number(second.port()) + kListingPath;
        mServer->setRoute(kListingPath, testkit::redirectTo(away));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Redirect refused: " + QRegularExpression::escape(away) + "$"));
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_VERIFY(window.findChildren<WordPressClient*>().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(second.requests().isEmpty());
        QVERIFY(mPrompts.records().isEmpty());
    }
};

MAREVANE_TEST_MAIN(UpdateWindowWebTest)
#include "tst_updatewindowweb.moc"
