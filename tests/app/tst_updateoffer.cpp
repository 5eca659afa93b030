/*
 * Tests findUpdateOffer and installerNameFor. findUpdateOffer picks, from a media listing, the
 * item whose title carries an update version and decides whether that version is newer than the
 * running 2.9.3.0. installerNameFor derives the installer's file name from the path of a
 * downloaded archive. Each row of choice_data gives a listing built with the media helper, the
 * version text expected (or none), and whether a warning refusing the archive address must be
 * logged.
 */
#include "updateoffer.h"
#include "testenvironment.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// Builds a MediaItem from a title and an address, in that order. The default address is https, so
// only rows that pass their own address test the address rule.
MediaItem media(const QString& title, const QString& source = "https://www.example.com/files/update.zip")
{
    return {title, source};
}

} // namespace

// Which media of the listing is the update, and whether it is newer than the
// running program.
class UpdateOfferTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QList<MediaItem>>("listing");
        // The version offered; empty when nothing is.
        QTest::addColumn<QString>("offered");
        // Whether the archive's address is refused, with a warning.
        QTest::addColumn<bool>("refused");

        // A separate https address for rows that check which item's address is used.
        const QString archive = "https://www.example.com/files/MarevaneDmg_2.10.0.zip";
        QTest::newRow("newer minor") << QList<MediaItem>{media("MarevaneDmg_2.10.0", archive)} << "2.10.0" << false;
        // Equal to the running 2.9.3 gives no offer: only a strictly newer version counts.
        QTest::newRow("the same version") << QList<MediaItem>{media("MarevaneDmg_2.9.3")} << "" << false;
        QTest::newRow("two parts") << QList<MediaItem>{media("MarevaneDmg_2.9")} << "" << false;
        QTest::newRow("four parts") << QList<MediaItem>{media("MarevaneDmg_2.9.4.1")} << "" << false;
        QTest::newRow("newer patch") << QList<MediaItem>{media("MarevaneDmg_2.9.4")} << "2.9.4" << false;
        QTest::newRow("newer major") << QList<MediaItem>{media("MarevaneDmg_3.0.0")} << "3.0.0" << false;
        // Parts are compared from the major down: 1.99.99 is older than 2.9.3 despite its larger
        // later parts.
        QTest::newRow("older major") << QList<MediaItem>{media("MarevaneDmg_1.99.99")} << "" << false;
        // Each part is compared as a number: 10 is above 2 and 9, whereas text order would put
        // "10" first.
        QTest::newRow("long numbers read whole")
            << QList<MediaItem>{media("MarevaneDmg_10.10.10")} << "10.10.10" << false;
        // The version may follow a space instead of an underscore, and text may follow it.
        QTest::newRow("text after the version") << QList<MediaItem>{media("MarevaneDmg 2.10.0 (macOS)")} << "2.10.0"
                                                << false;
        // A version is whole runs of digits joined by single dots.
        QTest::newRow("empty parts") << QList<MediaItem>{media("MarevaneDmg_3..")} << "" << false;
        QTest::newRow("an empty middle part") << QList<MediaItem>{media("MarevaneDmg_3..1")} << "" << false;
        QTest::newRow("an empty last part") << QList<MediaItem>{media("MarevaneDmg_3.0.")} << "" << false;
        QTest::newRow("a leading dot") << QList<MediaItem>{media("MarevaneDmg_.3.0")} << "" << false;
        // An eleven-digit part makes the title no match, although the version would otherwise be
        // newer.
        QTest::newRow("a number too large")
            << QList<MediaItem>{media("MarevaneDmg_3.99999999999.0")} << "" << false;
        QTest::newRow("the prefix alone") << QList<MediaItem>{media("MarevaneDmg")} << "" << false;
        // The prefix is matched with its case, so a lower-case title is no match.
        QTest::newRow("other case") << QList<MediaItem>{media("marevanedmg_3.0.0")} << "" << false;
        // A null title gives no offer, even with a good address.
        QTest::newRow("no title") << QList<MediaItem>{media(QString(), archive)} << "" << false;
        QTest::newRow("other media first")
            << QList<MediaItem>{media("Logbook.pdf"), media("MarevaneDmg_2.10.0")} << "2.10.0" << false;
        // Only the first matching item is weighed. An older match first hides a newer one after
        // it, and a newer match first wins over a later one.
        QTest::newRow("an older match first decides")
            << QList<MediaItem>{media("MarevaneDmg_2.9.0"), media("MarevaneDmg_2.10.0")} << "" << false;
        QTest::newRow("the first newer match decides")
            << QList<MediaItem>{media("MarevaneDmg_10.10.10"), media("MarevaneDmg_10.10.5")} << "10.10.10" << false;
        QTest::newRow("http to this machine")
            << QList<MediaItem>{media("MarevaneDmg_2.10.0", "http://127.0.0.1:8080/u.zip")} << "2.10.0" << false;
        QTest::newRow("http to localhost")
            << QList<MediaItem>{media("MarevaneDmg_2.10.0", "http://localhost:8080/u.zip")} << "2.10.0" << false;
        QTest::newRow("http to ::1")
            << QList<MediaItem>{media("MarevaneDmg_2.10.0", "http://[::1]:8080/u.zip")} << "2.10.0" << false;
        // A refused address logs a warning and gives no offer, even though the version is newer.
        QTest::newRow("http elsewhere")
            << QList<MediaItem>{media("MarevaneDmg_2.10.0", "http://www.example.com/u.zip")} << ""
            << true;
        QTest::newRow("file")
            << QList<MediaItem>{media("MarevaneDmg_2.10.0", "file:///tmp/u.zip")} << "" << true;
        // An empty address is refused the same way, with nothing after the colon in the warning.
        QTest::newRow("no address") << QList<MediaItem>{media("MarevaneDmg_2.10.0", "")} << "" << true;
    }
    void choice()
    {
        QFETCH(QList<MediaItem>, listing);
        QFETCH(QString, offered);
        QFETCH(bool, refused);
        if (refused) {
            // In every refused row the listing holds one item, so the last item's address is the
            // one named in the warning.
            const QString source = listing.last().address;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update archive refused, not an https address: "
                                                                  + QRegularExpression::escape(source) + "$"));
        }
        // The running version is given in four parts, with the fourth 0, while the titles carry
        // three.
        const std::optional<UpdateOffer> offer = findUpdateOffer(listing, ApplicationVersion{2, 9, 3, 0});
        // No offer becomes the null QString, which compares equal to the empty text in the data.
        QCOMPARE(offer ? offer->version.text() : QString(), offered);
    }

    void archiveAddressIsTheMediaSource()
    {
        // The archive URL comes from the matching item, not from the first item in the listing.
        const std::optional<UpdateOffer> offer = findUpdateOffer(
            {media("Logbook.pdf", "https://a.example/l.pdf"), media("MarevaneDmg_2.10.0", "https://b.example/u.zip")},
            ApplicationVersion{2, 9, 3, 0});
        QVERIFY(offer);
        QCOMPARE(offer->archiveUrl, QUrl("https://b.example/u.zip"));
    }

    void installerName_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("installer");
        // The folders are dropped and the .zip suffix becomes .dmg.
        QTest::newRow("update archive") << "/home/diver/Downloads/MarevaneDmg_2.10.0.zip" << "MarevaneDmg_2.10.0.dmg";
        // A .dmg suffix stays a single .dmg.
        QTest::newRow("an archive named like its installer")
            << "/home/diver/Downloads/MarevaneDmg_2.10.0.dmg" << "MarevaneDmg_2.10.0.dmg";
        // With no suffix, .dmg is appended; the dot in a folder name is not taken as the suffix.
        QTest::newRow("dotted folder, no suffix") << "/home/di.ver/Downloads/update" << "update.dmg";
    }
    void installerName()
    {
        QFETCH(QString, archive);
        // QTEST compares the result with the row's "installer" column.
        QTEST(installerNameFor(archive), "installer");
    }
};

// Test entry point from testenvironment.h; the moc include follows because the class is declared
// here.
MAREVANE_TEST_MAIN(UpdateOfferTest)
#include "tst_updateoffer.moc"
