/*
 * Sets up and tears down each update-window test and builds what the local web site serves. Before
 * each test, the data and download folders are emptied, recorded prompts are cleared, and a new
 * recording launcher and HTTP server are made. "services.ini" is then pointed at that server. The
 * helpers build zip archives and the JSON media listing, and set them as server routes. Afterwards
 * they report the dialog kinds asked, the request targets seen and whether the client, downloader
 * and progress dialog of a check are gone.
 */
#include "updatewindowkit.h"

#include "mainwindow.h"
#include "genericfiledownloader.h"
#include "testenvironment.h"
#include "wordpressclient.h"
#include "ziphelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace testkit {

void UpdateWindowFixture::initTestCase()
{
    QCoreApplication::setApplicationVersion("2.9.3.0");
}

void UpdateWindowFixture::init()
{
    // Both folders are wiped so that no file left by an earlier test, on either the data side or
    // the download side, is found by this one.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    QDir(downloads()).removeRecursively();
    mPrompts.clear();
    // Constructing the launcher installs it; cleanup resets the previous one, so each test starts
    // with no opened installers and no quits.
    mLauncher = std::make_unique<RecordingLauncher>();
    mServer = std::make_unique<TestHttpServer>();
    QVERIFY(mServer->start());
    // The site root is this test's server, so every request the program makes for the site reaches
    // it and is recorded in targets().
    writeDataFile("services.ini", "[site]\nroot=" + mServer->url("").toEncoded() + "\n");
}

void UpdateWindowFixture::cleanup()
{
    // A main window still registered here means the test left one alive, and the next test would
    // start with it.
    QCOMPARE(MainWindow::instance, nullptr);
    mServer.reset();
    mLauncher.reset();
}

QString UpdateWindowFixture::downloads()
{
    return QDir::homePath() + "/Downloads";
}

QString UpdateWindowFixture::installerPath()
{
    return downloads() + "/MarevaneDmg_2.10.0/MarevaneDmg_2.10.0.dmg";
}

QStringList UpdateWindowFixture::downloadEntries()
{
    return QDir(downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray UpdateWindowFixture::zipBytes(const QList<ZipEntrySpec>& entries)
{
    // The temporary folder and the archive in it are removed when this returns, so the bytes are
    // read out first.
    QTemporaryDir folder;
    const QString path = folder.filePath("archive.zip");
    if (!writeZip(path, entries))
        qFatal("cannot write the test archive");
    return fileBytes(path);
}

QByteArray UpdateWindowFixture::archiveWith(const QList<QPair<QString, QByteArray>>& files)
{
    QTemporaryDir folder;
    QList<QString> paths;
    // Each file is written under its own name in one folder, and createZip is given their paths,
    // so the archive holds those names.
    for (const auto& [name, contents] : files) {
        paths.append(folder.filePath(name));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(name));
    }
    if (!createZip(folder.filePath("archive.zip"), paths))
        qFatal("cannot create the test archive");
    return fileBytes(folder.filePath("archive.zip"));
}

QList<MediaItem> UpdateWindowFixture::updateListing(const QByteArray& archivePath) const
{
    // The document comes first and the archive second, so a check has to pick the archive out of a
    // listing that is not just the update.
    return {{"Logbook.pdf", mServer->url("/files/Logbook.pdf").toString()},
            {"MarevaneDmg_2.10.0", mServer->url(archivePath).toString()}};
}

QByteArray UpdateWindowFixture::listingOf(const QByteArray& archivePath) const
{
    QJsonArray media;
    for (const MediaItem& item : updateListing(archivePath))
        media.append(QJsonObject{{"title", QJsonObject{{"rendered", item.title}}}, {"source_url", item.address}});
    return QJsonDocument(media).toJson();
}

void UpdateWindowFixture::serveListing(TestHttpServer& server) const
{
    // A single page is announced in X-WP-TotalPages, matching the one listing served whole.
    server.setRoute(kListingPath,
                    {200, {{"X-WP-TotalPages", "1"}}, listingOf(kArchivePath), HttpRoute::Delivery::Whole});
}

void UpdateWindowFixture::serveArchive(const QByteArray& archive)
{
    mServer->setRoute(kArchivePath, {200, {}, archive, HttpRoute::Delivery::Whole});
}

QProgressDialog* UpdateWindowFixture::progressDialog(const MainWindow& window)
{
    return window.findChild<QProgressDialog*>();
}

void UpdateWindowFixture::checkUpdateObjectsFreed(const MainWindow& window)
{
    // QTRY_VERIFY keeps processing events until the check holds or times out, so objects deleted
    // later by the event loop still pass.
    QTRY_VERIFY(window.findChildren<WordPressClient*>().isEmpty());
    QTRY_VERIFY(window.findChildren<GenericFileDownloader*>().isEmpty());
    QTRY_VERIFY(!progressDialog(window));
}

QStringList UpdateWindowFixture::kinds() const
{
    QStringList list;
    for (const PromptRecord& record : mPrompts.records())
        list.append(record.kind);
    return list;
}

QList<QByteArray> UpdateWindowFixture::targets() const
{
    QList<QByteArray> list;
    for (const HttpRequest& request : mServer->requests())
        list.append(request.target);
    return list;
}

} // namespace testkit
