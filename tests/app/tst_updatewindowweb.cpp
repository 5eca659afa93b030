#include "mainwindow.h"
#include "testenvironment.h"
#include "updatewindowkit.h"
#include "wordpressclient.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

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
        // One letter a hop (testkit::serveRedirectChain).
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
        const QList<QUrl> locations = testkit::serveRedirectChain(*mServer, second, kArchivePath, hops, "/moved.zip");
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
            for (qsizetype hop = 1; hop < hops.size(); ++hop)
                QCOMPARE(testkit::requestsFor(*mServer, second, "/hop" + QByteArray::number(hop)), 1);
            QCOMPARE(testkit::requestsFor(*mServer, second, "/moved.zip"), 1);
            return;
        }
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        const PromptRecord failure = mPrompts.records().last();
        QCOMPARE(failure.title, QString("Download failed"));
        const QString address = locations.at((stoppedAt - 1) % locations.size()).toDisplayString();
        if (stoppedAt > 10)
            QCOMPARE(failure.text, "The download was sent on more than 10 times and was stopped before " + address);
        else
            QCOMPARE(failure.text,
                     "The download was sent on to " + address + ", which is neither an https address nor this computer");
        checkUpdateObjectsFreed(window);
        QCOMPARE(testkit::requestsFor(*mServer, second, "/moved.zip"), 0);
        QCOMPARE(downloadEntries(), QStringList{});
        QVERIFY(mLauncher->opened.isEmpty());
    }

    // The listing is held to the same rule: its hop elsewhere asks nothing.
    void aListingRedirectedElsewhereAsksNothing()
    {
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        serveListing(second);
        const QByteArray away = "http://0.0.0.0:" + QByteArray::number(second.port()) + kListingPath;
        mServer->setRoute(kListingPath, redirectTo(away));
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
