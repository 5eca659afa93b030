#pragma once

#include "installerlauncher.h"
#include "mediaitem.h"
#include "promptrecorder.h"
#include "testhttpserver.h"
#include "ziptestkit.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;
class QProgressDialog;

namespace testkit {

inline const QByteArray kListingPath = "/wp-json/wp/v2/media";
inline const QByteArray kArchivePath = "/files/MarevaneDmg_2.10.0.zip";
inline const QByteArray kInstaller = "the installer disk image";

// Stands in for the system: notes the installers it is asked to open and the
// quits.
class RecordingLauncher final : public InstallerLauncher
{
public:
    RecordingLauncher() { install(this); }
    ~RecordingLauncher() override { install(nullptr); }

    bool open(const QString& installerPath) override
    {
        opened.append(installerPath);
        return opens;
    }
    void quit() override { ++quits; }

    bool opens = true;
    QStringList opened;
    int quits = 0;
};

// The update check of the main window against a web site on this machine:
// the site's root in "services.ini", the installer launcher and the dialogs
// stood in for, a download folder of the test's own. The tests of the update
// road derive from it.
class UpdateWindowFixture : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    static QString downloads();
    // Where the installer of the served archive is unpacked.
    static QString installerPath();
    static QStringList downloadEntries();

    static QByteArray zipBytes(const QList<ZipEntrySpec>& entries);
    // An archive made as the maker makes them, of files with these names and
    // contents.
    static QByteArray archiveWith(const QList<QPair<QString, QByteArray>>& files);

    // The listing the site offers: a document, then the update archive at
    // `archivePath` of the first server.
    QList<MediaItem> updateListing(const QByteArray& archivePath = kArchivePath) const;
    // That listing, as the site sends it.
    QByteArray listingOf(const QByteArray& archivePath) const;
    void serveListing() { serveListing(*mServer); }
    // The listing of the update archive on the first server, served by
    // `server`.
    void serveListing(TestHttpServer& server) const;
    void serveArchive(const QByteArray& archive);

    static QProgressDialog* progressDialog(const MainWindow& window);
    // The client, the downloader and the progress dialog of a check are gone
    // once it is over.
    static void checkUpdateObjectsFreed(const MainWindow& window);

    // The kinds of the dialogs asked so far ("question", "dialog"...).
    QStringList kinds() const;
    // The targets the first server was asked for, in order.
    QList<QByteArray> targets() const;

    PromptRecorder mPrompts;
    std::unique_ptr<RecordingLauncher> mLauncher;
    std::unique_ptr<TestHttpServer> mServer;
};

} // namespace testkit
