#include "mainwindow.h"
#include "testenvironment.h"
#include "updatewindowkit.h"
#include "wordpressclient.h"

#include <QApplication>
#include <QRegularExpression>

using testkit::HttpRoute;
using testkit::kArchivePath;
using testkit::kInstaller;
using testkit::kListingPath;
using testkit::PromptRecord;

// The update road on the web: the redirects the listing and the archive go
// through, against two web sites on this machine.
class UpdateWindowWebTest : public testkit::UpdateWindowFixture
{
    Q_OBJECT

private slots:
    // Every hop of the download must be https or http to this machine, as the
    // first address is; a hop elsewhere is never asked. Plain http to
    // 0.0.0.0 is not this machine by that rule, yet reaches the second
    // server here, so a hop wrongly followed shows as a request there.
    void downloadRedirects_data()
    {
        QTest::addColumn<QByteArray>("location");
        // The second server's route "/hop", when the location leads there.
        QTest::addColumn<QByteArray>("secondHop");
        // The address named in the message; empty when the road goes on.
        QTest::addColumn<QString>("refused");
        QTest::newRow("to plain http elsewhere")
            << QByteArray("http://0.0.0.0:%2/files/moved.zip") << QByteArray() << "http://0.0.0.0:%2/files/moved.zip";
        QTest::newRow("a second hop to plain http elsewhere")
            << QByteArray("http://127.0.0.1:%2/hop") << QByteArray("http://0.0.0.0:%1/files/moved.zip")
            << "http://0.0.0.0:%1/files/moved.zip";
        QTest::newRow("to another scheme") << QByteArray("ftp://0.0.0.0:%2/files/moved.zip") << QByteArray()
                                           << "ftp://0.0.0.0:%2/files/moved.zip";
        QTest::newRow("to another port of this machine")
            << QByteArray("http://127.0.0.1:%2/files/moved.zip") << QByteArray() << QString();
        QTest::newRow("on the same site") << QByteArray("/files/moved.zip") << QByteArray() << QString();
    }
    void downloadRedirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, secondHop);
        QFETCH(QString, refused);
        testkit::TestHttpServer second;
        QVERIFY(second.start());
        const auto withPorts = [&](QByteArray text) {
            return text.replace("%1", QByteArray::number(mServer->port()))
                .replace("%2", QByteArray::number(second.port()));
        };
        const QByteArray archive = archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}});
        serveListing();
        mServer->setRoute(kArchivePath, redirectTo(withPorts(location)));
        second.setRoute("/hop", redirectTo(withPorts(secondHop)));
        for (testkit::TestHttpServer* server : {mServer.get(), &second})
            server->setRoute("/files/moved.zip", {200, {}, archive, HttpRoute::Delivery::Whole});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        if (refused.isEmpty()) {
            QTRY_COMPARE(mLauncher->quits, 1);
            QCOMPARE(mLauncher->opened, QStringList{installerPath()});
            QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
            return;
        }
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        const PromptRecord failure = mPrompts.records().last();
        QCOMPARE(failure.title, QString("Download failed"));
        const QString address = QString::fromUtf8(withPorts(refused.toUtf8()));
        QVERIFY2(failure.text.contains(address), qPrintable(failure.text));
        checkUpdateObjectsFreed(window);
        for (const testkit::HttpRequest& request : mServer->requests() + second.requests())
            QVERIFY2(request.target != "/files/moved.zip", request.target.constData());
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
