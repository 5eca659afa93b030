/*
 * Tests the main window's update flow end to end: the timer each show arms, the listing check, the
 * question, the download with its progress dialog, the unpacking of the ZIP archive and the
 * opening of the installer. UpdateWindowFixture from updatewindowkit.h supplies the local server
 * mServer, the scripted and recorded prompts mPrompts, the launcher record mLauncher, and helpers
 * that serve the listing and archive and read the download folder back. Each test drives
 * MainWindow through checkNewVersionAvailable or mediaListReady and waits with QTRY_ for the
 * expected sequence of prompt kinds. It then checks the files left, the requests made, and that
 * checkUpdateObjectsFreed finds the update objects gone.
 */
#include "genericfiledownloader.h"
#include "mainwindow.h"
#include "testenvironment.h"
#include "updatewindowkit.h"
#include "windowlanguage.h"
#include "wordpressclient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

using testkit::HttpRoute;
using testkit::kArchivePath;
using testkit::kInstaller;
using testkit::kListingPath;
using testkit::PromptRecord;

namespace {

// How the person closes the progress dialog while the download stalls.
enum class Closing { None, CancelButton, Escape, CloseEvent };

} // namespace

// Registered so both enums can fill QTest data columns in downloadFailures_data.
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(HttpRoute::Delivery)

// The update check of the main window, from the timer each show arms to the
// installer, against a web site on this machine.
class UpdateWindowTest : public testkit::UpdateWindowFixture
{
    Q_OBJECT

private slots:
    void everyShowArmsOneCoarseCheck()
    {
        MainWindow window;
        // Constructing the window arms no timer; only showing it does.
        QVERIFY(updateTimers(window).isEmpty());
        window.show();
        QCOMPARE(updateTimers(window).size(), 1);
        window.hide();
        // A second show adds a second timer instead of restarting the first, so two are active
        // afterwards.
        window.show();
        const QList<QTimer*> timers = updateTimers(window);
        QCOMPARE(timers.size(), 2);
        for (const QTimer* timer : timers) {
            QVERIFY(timer->isActive());
            QVERIFY(timer->isSingleShot());
            // Each timer is a 4000 ms single-shot coarse timer, found by updateTimers through its
            // object name.
            QCOMPARE(timer->interval(), 4000);
            QCOMPARE(timer->timerType(), Qt::CoarseTimer);
        }
        // The timers call the check; showing alone asks nothing yet.
        QVERIFY(mServer->requests().isEmpty());
    }

    void notConfiguredMakesNoRequest_data()
    {
        QTest::addColumn<QByteArray>("services");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no key") << QByteArray("[site]\nother=1\n");
        QTest::newRow("empty root") << QByteArray("[site]\nroot=\n");
        // A root without a scheme counts as not configured, as do ftp and plain http to a host
        // other than this machine.
        QTest::newRow("no URL") << QByteArray("[site]\nroot=127.0.0.1:%PORT%\n");
        QTest::newRow("another scheme") << QByteArray("[site]\nroot=ftp://127.0.0.1:%PORT%\n");
        QTest::newRow("plain http elsewhere") << QByteArray("[site]\nroot=http://www.example.com\n");
    }
    void notConfiguredMakesNoRequest()
    {
        QFETCH(QByteArray, services);
        // Removed first, so a file left by an earlier test cannot configure the check.
        QFile::remove(testkit::appDataFolder() + "/services.ini");
        // A null array means no file at all, while the other rows write theirs.
        if (!services.isNull())
            testkit::writeDataFile("services.ini", services.replace("%PORT%", QByteArray::number(mServer->port())));
        MainWindow window;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The update check is not configured"));
        window.checkNewVersionAvailable();
        // No client: nothing can ask later.
        QVERIFY(window.findChildren<WordPressClient*>().isEmpty());
        QVERIFY(mServer->requests().isEmpty());
    }

    void theWholeRoad()
    {
        serveListing();
        serveArchive(archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}}));
        // Yes to the question starts the download.
        mPrompts.answer(QMessageBox::Yes);
        // What the modal run showed, checked once the road has ended.
        bool isProgress = false;
        QString label;
        Qt::WindowModality modality = Qt::NonModal;
        int maximum = -1;
        int minimumDuration = -1;
        // The dialog's settings are copied out inside the callback, because the dialog is not kept
        // for the later checks.
        mPrompts.answerDialog([&](QDialog& dialog) {
            if (const auto* progress = qobject_cast<QProgressDialog*>(&dialog)) {
                isProgress = true;
                label = progress->labelText();
                modality = progress->windowModality();
                maximum = progress->maximum();
                minimumDuration = progress->minimumDuration();
            }
            // The download goes on after the modal run returns.
            return int(QDialog::Rejected);
        });
        MainWindow window;
        window.checkNewVersionAvailable();
        // Polls, with events running, until the launcher has recorded one quit.
        QTRY_COMPARE(mLauncher->quits, 1);
        QVERIFY(isProgress);
        QCOMPARE(label, QString("Downloading new version..."));
        QCOMPARE(modality, Qt::WindowModal);
        QCOMPARE(maximum, 100);
        // A 0 to 100 range with no minimum duration, so the dialog shows at once.
        QCOMPARE(minimumDuration, 0);

        // The archive is gone once its installer is there, in a folder of its
        // own.
        QCOMPARE(mLauncher->opened, QStringList{installerPath()});
        QCOMPARE(testkit::fileBytes(installerPath()), kInstaller);
        QCOMPARE(downloadEntries(), QStringList{"MarevaneDmg_2.10.0"});
        // Two prompts only, the question and the progress dialog; success shows no message box.
        QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
        QCOMPARE(mPrompts.records().at(0).title, QString("Application update"));
        QCOMPARE(mPrompts.records().at(0).text,
                 QString("A new version 2.10.0 is available, do you want to download and install it?"));
        QCOMPARE(mPrompts.records().at(1).title, QString("Downloading"));
        // One listing request for page 1 of application/zip media, then one archive request.
        QCOMPARE(targets(), (QList<QByteArray>{kListingPath + "?per_page=100&page=1&mime_type=application/zip",
                                              kArchivePath}));
        checkUpdateObjectsFreed(window);
        // Queued events run, and still no second quit is recorded.
        QCoreApplication::processEvents();
        QCOMPARE(mLauncher->quits, 1);
    }

    void answeringNoDownloadsNothing()
    {
        serveListing();
        serveArchive(archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}}));
        mPrompts.answer(QMessageBox::No);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), QStringList{"question"});
        checkUpdateObjectsFreed(window);
        // Only the listing was asked; No makes no archive request.
        QCOMPARE(mServer->requests().size(), 1);
        // The download folder is not even created.
        QVERIFY(!QFileInfo::exists(downloads()));
        // No is not remembered: the next check asks again.
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), (QStringList{"question", "question"}));
        QVERIFY(mLauncher->opened.isEmpty());
    }

    void downloadFailures_data()
    {
        QTest::addColumn<HttpRoute::Delivery>("delivery");
        QTest::addColumn<int>("status");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QString>("error");
        // The error column is a piece of text that the failure box must contain: the reply's text
        // for 404, "closed" for a cut body, and "Operation canceled" for each way of closing the
        // dialog.
        QTest::newRow("not found") << HttpRoute::Delivery::Whole << 404 << Closing::None << "Not Found";
        QTest::newRow("cut short") << HttpRoute::Delivery::CutShort << 200 << Closing::None << "closed";
        QTest::newRow("cancel button") << HttpRoute::Delivery::Stall << 200 << Closing::CancelButton
                                       << "Operation canceled";
        QTest::newRow("escape") << HttpRoute::Delivery::Stall << 200 << Closing::Escape << "Operation canceled";
        QTest::newRow("close event") << HttpRoute::Delivery::Stall << 200 << Closing::CloseEvent
                                     << "Operation canceled";
    }
    void downloadFailures()
    {
        QFETCH(HttpRoute::Delivery, delivery);
        QFETCH(int, status);
        QFETCH(Closing, closing);
        QFETCH(QString, error);
        serveListing();
        // Large enough that the progress value can rise above 0 before the row closes the dialog.
        QByteArray archive = archiveWith({{"MarevaneDmg_2.10.0.dmg", QByteArray(300000, 'i')}});
        mServer->setRoute(kArchivePath, {status, {}, archive, delivery});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        if (closing != Closing::None) {
            // Closing waits until the dialog exists and shows progress, so the cancel reaches a
            // running download.
            QTRY_VERIFY(progressDialog(window) && progressDialog(window)->value() > 0);
            close(*progressDialog(window), closing);
        }
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        const PromptRecord failure = mPrompts.records().last();
        QCOMPARE(failure.title, QString("Download failed"));
        // On failure, QVERIFY2 prints the box's actual text.
        QVERIFY2(failure.text.contains(error), qPrintable(failure.text));
        // Whatever else comes, one box.
        mServer->releaseStalled();
        // Once the downloader is gone, only what is already posted is left.
        checkUpdateObjectsFreed(window);
        QCoreApplication::processEvents();
        QCOMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        // Nothing is left in the download folder after a failure or a cancel.
        QCOMPARE(downloadEntries(), QStringList{});
        QVERIFY(mLauncher->opened.isEmpty());
        // No installer was opened and no quit was asked.
        QCOMPARE(mLauncher->quits, 0);
    }

    // A download that announces more than any update is stopped at once,
    // without waiting for its body.
    void anAnnouncedHugeDownloadIsStopped()
    {
        serveListing();
        // Content-Length claims one byte more than kMaxDownloadSize, while only 200,000 bytes
        // exist and the route stalls, so only the header can trigger the stop.
        const QByteArray length = QByteArray::number(GenericFileDownloader::kMaxDownloadSize + 1);
        mServer->setRoute(kArchivePath, {200, {{"Content-Length", length}}, QByteArray(200000, 'z'),
                                         HttpRoute::Delivery::Stall, false});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        QCOMPARE(mPrompts.records().last().title, QString("Download failed"));
        QCOMPARE(mPrompts.records().last().text,
                 "The download is larger than " + QLocale().toString(GenericFileDownloader::kMaxDownloadSize >> 20)
                     + " MB, more than any update, and was stopped");
        checkUpdateObjectsFreed(window);
        QCOMPARE(downloadEntries(), QStringList{});
    }

    void noSafeInstallerInTheArchive_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // An installer of that name from an earlier download lies beside.
        QTest::addColumn<bool>("earlierInstaller");
        // The names expected in the download folder afterwards, sorted.
        QTest::addColumn<QStringList>("left");
        // What the archive unpacked goes with its folder; the archive stays.
        QTest::newRow("no installer") << archiveWith({{"readme.txt", "read me"}}) << false
                                      << QStringList{"MarevaneDmg_2.10.0.zip"};
        // An earlier installer of the expected name is neither opened as this download's installer
        // nor removed.
        QTest::newRow("no installer, an earlier one beside")
            << archiveWith({{"readme.txt", "read me"}}) << true
            << QStringList{"MarevaneDmg_2.10.0.dmg", "MarevaneDmg_2.10.0.zip"};
        QTest::newRow("an empty archive") << archiveWith({}) << false << QStringList{"MarevaneDmg_2.10.0.zip"};
    }
    void noSafeInstallerInTheArchive()
    {
        QFETCH(QByteArray, archive);
        QFETCH(bool, earlierInstaller);
        QFETCH(QStringList, left);
        if (earlierInstaller) {
            QVERIFY(QDir().mkpath(downloads()));
            QFile earlier(downloads() + "/MarevaneDmg_2.10.0.dmg");
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an installer from an earlier download");
        }
        serveListing();
        serveArchive(archive);
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        // The information box reports the finished download with the archive's path, and nothing
        // is opened.
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "information"}));
        QCOMPARE(mPrompts.records().last().title, QString("Download finished"));
        QCOMPARE(mPrompts.records().last().text,
                 "The new version has been downloaded to " + downloads() + "/MarevaneDmg_2.10.0.zip");
        QVERIFY(mLauncher->opened.isEmpty());
        QCOMPARE(downloadEntries(), left);
        QVERIFY(!QFileInfo::exists(QDir::homePath() + "/escape.txt"));
        checkUpdateObjectsFreed(window);
    }

    // What is no ZIP archive at all (a web page served in its place, say) is
    // said to be so and removed.
    void whatIsNoArchiveIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("french");
        const QByteArray page = "<html><body>Maintenance</body></html>";
        QTest::newRow("a web page") << page << false;
        QTest::newRow("a web page, in French") << page << true;
        // An empty body is also no archive.
        QTest::newRow("nothing") << QByteArray() << false;
        const QByteArray archive = archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}});
        // The first half of a real archive starts like a ZIP but cannot be read, and is refused
        // like the web page.
        QTest::newRow("the first half of an archive") << archive.left(archive.size() / 2) << false;
    }
    void whatIsNoArchiveIsRemoved()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, french);
        // ChosenLanguage sets the window language for this test; loaded() says whether a
        // translation was loaded, which must be true only for French.
        const testkit::ChosenLanguage language(french ? "fr" : "en");
        QCOMPARE(language.loaded(), french);
        serveListing();
        serveArchive(body);
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        // The message names the archive's full URL on the local server.
        const QString address = mServer->url(kArchivePath).toString();
        const PromptRecord refusal = mPrompts.records().last();
        if (french) {
            QCOMPARE(refusal.title, QString::fromUtf8("Mise à jour refusée"));
            QCOMPARE(refusal.text, QString::fromUtf8("Le fichier téléchargé depuis %1 n'est pas une archive ZIP ; "
                                                     "il a été supprimé.")
                                       .arg(address));
        } else {
            QCOMPARE(refusal.title, QString("Update refused"));
            QCOMPARE(refusal.text, "The file downloaded from " + address + " is not a ZIP archive; it was removed.");
        }
        QCOMPARE(downloadEntries(), QStringList{});
        QVERIFY(mLauncher->opened.isEmpty());
        checkUpdateObjectsFreed(window);
    }

    // An archive refused as unsafe or damaged is said to be, with the reason,
    // and nothing of it is left to be opened by hand.
    void refusedArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        const QByteArray data = "installer data that the archive lies about";
        QTest::newRow("an entry climbing out")
            << zipBytes({{"MarevaneDmg_2.10.0.dmg", kInstaller, true, 0, {}, {}},
                         {"../escape.txt", "out", true, 0, {}, {}}})
            << "The entry \"../escape.txt\" would be written outside its folder.";
        // 0120777 is the octal Unix mode of a symbolic link, and its data is the link's target.
        QTest::newRow("a link") << zipBytes({{"MarevaneDmg_2.10.0.dmg", "/etc/passwd", false, 0120777, {}, {}}})
                                << "The entry \"MarevaneDmg_2.10.0.dmg\" is a link or a special file.";
        // The declared size is ten bytes short of the real data.
        QTest::newRow("a lying size")
            << zipBytes({{"MarevaneDmg_2.10.0.dmg", data, true, 0, quint64(data.size() - 10), {}}})
            << "The entry \"MarevaneDmg_2.10.0.dmg\" is damaged: its data is not what the archive declares.";
        // The declared checksum 12345 does not match the data.
        QTest::newRow("a wrong checksum")
            << zipBytes({{"MarevaneDmg_2.10.0.dmg", data, true, 0, {}, 12345u}})
            << "The entry \"MarevaneDmg_2.10.0.dmg\" is damaged: its data is not what the archive declares.";
        QList<testkit::ZipEntrySpec> many{{"MarevaneDmg_2.10.0.dmg", kInstaller, true, 0, {}, {}}};
        // 20,000 extra entries, far over the 1000 allowed, so the entry count alone refuses the
        // archive.
        for (int i = 0; i < 20000; ++i)
            many.append({"e" + QByteArray::number(i), {}, false, 0, {}, {}});
        QTest::newRow("20,000 entries") << zipBytes(many) << "The archive holds more than 1000 entries.";
    }
    void refusedArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        serveListing();
        serveArchive(archive);
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        QCOMPARE(mPrompts.records().last().title, QString("Update refused"));
        QCOMPARE(mPrompts.records().last().text,
                 "The downloaded update was refused as unsafe and removed: " + reason);
        QCOMPARE(downloadEntries(), QStringList{});
        // The climbing entry was not written outside the folder.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + "/escape.txt"));
        QVERIFY(mLauncher->opened.isEmpty());
        checkUpdateObjectsFreed(window);
    }

    // An archive address ending like the installer still keeps the two
    // apart: the installer is unpacked into a folder of its own.
    void anArchiveNamedLikeItsInstaller()
    {
        const QByteArray archivePath = "/files/MarevaneDmg_2.10.0.dmg";
        // The listing points at an archive whose address ends in .dmg, the installer's own name.
        mServer->setRoute(kListingPath, {200, {}, listingOf(archivePath), HttpRoute::Delivery::Whole});
        mServer->setRoute(archivePath, {200, {}, archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}}),
                                        HttpRoute::Delivery::Whole});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(mLauncher->quits, 1);
        QCOMPARE(mLauncher->opened, QStringList{installerPath()});
        QCOMPARE(testkit::fileBytes(installerPath()), kInstaller);
        // Only the installer's folder is left, as in theWholeRoad.
        QCOMPARE(downloadEntries(), QStringList{"MarevaneDmg_2.10.0"});
    }

    // What the user keeps in the download folder is never unpacked over.
    void theUsersFilesStay_data()
    {
        QTest::addColumn<QStringList>("userFiles");
        QTest::addColumn<QString>("folder");
        QTest::newRow("files named like the entries")
            << QStringList{"MarevaneDmg_2.10.0.dmg", "readme.txt"} << "MarevaneDmg_2.10.0";
        QTest::newRow("the folder's name taken by a folder")
            << QStringList{"MarevaneDmg_2.10.0/MarevaneDmg_2.10.0.dmg", "MarevaneDmg_2.10.0 (2)/readme.txt"}
            << "MarevaneDmg_2.10.0 (3)";
        QTest::newRow("the folder's name taken by a file") << QStringList{"MarevaneDmg_2.10.0"}
                                                            << "MarevaneDmg_2.10.0 (2)";
    }
    void theUsersFilesStay()
    {
        QFETCH(QStringList, userFiles);
        QFETCH(QString, folder);
        for (const QString& name : userFiles) {
            // Parent folders are made first, so the nested user files can be written.
            QVERIFY(QDir().mkpath(QFileInfo(downloads() + '/' + name).absolutePath()));
            QFile file(downloads() + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("the user's " + name.toUtf8()) > 0);
        }
        serveListing();
        serveArchive(archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}, {"readme.txt", "read me"}}));
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(mLauncher->quits, 1);
        const QString installer = downloads() + '/' + folder + "/MarevaneDmg_2.10.0.dmg";
        QCOMPARE(mLauncher->opened, QStringList{installer});
        QCOMPARE(testkit::fileBytes(installer), kInstaller);
        QCOMPARE(testkit::fileBytes(downloads() + '/' + folder + "/readme.txt"), QByteArray("read me"));
        // Each of the user's files keeps its content.
        for (const QString& name : userFiles)
            QCOMPARE(testkit::fileBytes(downloads() + '/' + name), "the user's " + name.toUtf8());
    }

    // The download replaces no file of the user's, nor removes one: the
    // archive takes the first free name beside it, and only what the update
    // made is removed, the archive installed or refused.
    void theUsersFileOfTheArchivesName_data()
    {
        // The archive's address on the site.
        QTest::addColumn<QByteArray>("archivePath");
        QTest::addColumn<QStringList>("userFiles");
        QTest::addColumn<bool>("safe");
        const QStringList taken{"MarevaneDmg_2.10.0.zip"};
        // With both names taken, the archive must move on to a third name.
        const QStringList bothTaken{"MarevaneDmg_2.10.0 (2).zip", "MarevaneDmg_2.10.0.zip"};
        QTest::newRow("the archive's name taken, installed") << kArchivePath << taken << true;
        QTest::newRow("the archive's name taken, refused") << kArchivePath << taken << false;
        QTest::newRow("the next name taken too, installed") << kArchivePath << bothTaken << true;
        QTest::newRow("the next name taken too, refused") << kArchivePath << bothTaken << false;
        // An archive address named like a document; the installer inside shares the document's
        // base name.
        QTest::newRow("a document's name, installed") << QByteArray("/files/Thesis.docx") << QStringList{"Thesis.docx"}
                                                     << true;
        QTest::newRow("a document's name, refused") << QByteArray("/files/Thesis.docx") << QStringList{"Thesis.docx"}
                                                   << false;
    }
    void theUsersFileOfTheArchivesName()
    {
        QFETCH(QByteArray, archivePath);
        QFETCH(QStringList, userFiles);
        QFETCH(bool, safe);
        QVERIFY(QDir().mkpath(downloads()));
        for (const QString& name : userFiles) {
            QFile file(downloads() + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("the user's " + name.toUtf8()) > 0);
        }
        // The archive holds the installer of its own name.
        const QString base = QFileInfo(QString::fromUtf8(archivePath)).completeBaseName();
        QList<testkit::ZipEntrySpec> entries{{(base + ".dmg").toUtf8(), kInstaller, true, 0, {}, {}}};
        // The climbing entry makes the archive unsafe.
        if (!safe)
            entries.append({"../escape.txt", "out", true, 0, {}, {}});
        mServer->setRoute(kListingPath, {200, {}, listingOf(archivePath), HttpRoute::Delivery::Whole});
        mServer->setRoute(archivePath, {200, {}, zipBytes(entries), HttpRoute::Delivery::Whole});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        // Waits for either outcome: one quit after a launch, or a third prompt.
        QTRY_VERIFY(mLauncher->quits == 1 || kinds().size() > 2);
        QStringList left = userFiles;
        if (safe) {
            const QString installer = downloads() + '/' + base + '/' + base + ".dmg";
            QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
            QCOMPARE(mLauncher->opened, QStringList{installer});
            QCOMPARE(testkit::fileBytes(installer), kInstaller);
            // The installer's folder, named by the base name, joins the user's files.
            left.append(base);
        } else {
            QCOMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
            QCOMPARE(mPrompts.records().last().title, QString("Update refused"));
        }
        // Sorted so the order matches downloadEntries. In both outcomes only the user's files and
        // any installer folder remain; the archive, under whatever free name it took, is gone.
        left.sort();
        QCOMPARE(downloadEntries(), left);
        for (const QString& name : userFiles)
            QCOMPARE(testkit::fileBytes(downloads() + '/' + name), "the user's " + name.toUtf8());
    }

    void aFailingLauncherIsReported()
    {
        serveListing();
        serveArchive(archiveWith({{"MarevaneDmg_2.10.0.dmg", kInstaller}}));
        // The launcher now reports that it could not open the installer.
        mLauncher->opens = false;
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.checkNewVersionAvailable();
        QTRY_COMPARE(kinds(), (QStringList{"question", "dialog", "critical"}));
        QCOMPARE(mPrompts.records().last().title, QString("Error"));
        QCOMPARE(mPrompts.records().last().text, QString("Erreur on start installation"));
        // The installer was still handed to the launcher, and no quit follows the failed open.
        QCOMPARE(mLauncher->opened, QStringList{installerPath()});
        QCOMPARE(mLauncher->quits, 0);
    }

    void aSecondListingWhileTheQuestionIsOpenAsksNothing()
    {
        MainWindow window;
        const QList<MediaItem> listing = updateListing();
        // Posted now, handled inside the question's modal run.
        QTimer::singleShot(0, &window, [&window, listing] { window.mediaListReady(listing); });
        // This direct call opens the question, and the call posted above then runs inside the
        // question's modal run.
        window.mediaListReady(listing);
        QCoreApplication::processEvents();
        QCOMPARE(kinds(), QStringList{"question"});
        // Once it is answered, a listing asks again.
        window.mediaListReady(listing);
        QCOMPARE(kinds(), (QStringList{"question", "question"}));
    }

    void aSecondListingDuringTheDownloadAsksNothing()
    {
        mServer->setRoute(kArchivePath, {200, {}, archiveWith({{"MarevaneDmg_2.10.0.dmg", QByteArray(300000, 'i')}}),
                                         HttpRoute::Delivery::Stall});
        mPrompts.answer(QMessageBox::Yes);
        MainWindow window;
        window.mediaListReady(updateListing());
        // Waits until the download is under way.
        QTRY_VERIFY(progressDialog(window) && progressDialog(window)->value() > 0);
        // A listing that arrives during the download shows no question and starts no second
        // downloader.
        window.mediaListReady(updateListing());
        QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
        QCOMPARE(window.findChildren<GenericFileDownloader*>().size(), 1);
        mServer->releaseStalled();
        QTRY_COMPARE(mLauncher->quits, 1);
        QCOMPARE(kinds(), (QStringList{"question", "dialog"}));
        // The archive was asked for only once.
        QCOMPARE(targets().count(kArchivePath), 1);
    }

    void eachCheckFreesItsClient_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("listing failed") << 500 << QByteArray();
        QTest::newRow("not a list") << 200 << QByteArray("{}");
        QTest::newRow("no update") << 200 << QByteArray("[]");
    }
    void eachCheckFreesItsClient()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        mServer->setRoute(kListingPath, {status, {}, body, HttpRoute::Delivery::Whole});
        // Each check logs its own warning, so two are expected for a failing row; the "no update"
        // row logs none.
        if (status != 200)
            for (int check = 0; check < 2; ++check)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Network error: "));
        else if (body != "[]")
            for (int check = 0; check < 2; ++check)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unexpected response: "));
        MainWindow window;
        // Two checks at once: neither replaces the other's client.
        window.checkNewVersionAvailable();
        window.checkNewVersionAvailable();
        // Both clients exist at once as children of the window.
        QCOMPARE(window.findChildren<WordPressClient*>().size(), 2);
        // Each client asked once.
        QTRY_COMPARE(mServer->requests().size(), 2);
        checkUpdateObjectsFreed(window);
        // A failed listing, an unreadable one and an empty one all show no prompt.
        QVERIFY(mPrompts.records().isEmpty());
    }

private:
    static QList<QTimer*> updateTimers(const MainWindow& window)
    {
        // Direct children named updateCheckTimer only, so other timers in the window do not count.
        return window.findChildren<QTimer*>("updateCheckTimer", Qt::FindDirectChildrenOnly);
    }

    static void close(QProgressDialog& progress, Closing closing)
    {
        // The first push button found in the dialog stands for its cancel button; Escape and
        // close() are the two other ways a person ends it.
        switch (closing) {
        case Closing::None:
            break;
        case Closing::CancelButton:
            QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
            break;
        case Closing::Escape:
            QTest::keyClick(&progress, Qt::Key_Escape);
            break;
        case Closing::CloseEvent:
            progress.close();
            break;
        }
    }
};

// Test entry point from testenvironment.h; the moc include follows because the class is declared
// here.
MAREVANE_TEST_MAIN(UpdateWindowTest)
#include "tst_updatewindow.moc"
