/*
 * Qt Test cases for the step of MainWindow construction that opens the dive database. With an
 * empty data folder, the window creates diveDB.db and DiveDb::instance() accepts a stored dive.
 * With a junk file in its place, a single critical prompt appears, worded in English or French
 * depending on the language loaded before construction.
 */
#include "divedb/divedb.h"
#include "mainwindow.h"
#include "promptrecorder.h"
#include "testenvironment.h"
#include "windowlanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// The window's construction step that opens the dive database of the data
// folder, and its messages.
class MainWindowDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mFolder = testkit::appDataFolder();
        QDir(mFolder).removeRecursively();
        mPrompts.clear();
    }

    void opensTheDatabaseOfTheDataFolder()
    {
        MainWindow window;
        QVERIFY(mPrompts.records().isEmpty());
        QVERIFY(QFile::exists(mFolder + "/diveDB.db"));
        Dive dive;
        dive.name = "Reef";
        // storeDive returns an int, so the enum is cast to compare.
        QCOMPARE(DiveDb::instance()->storeDive(dive), int(DiveDb::Success));
        QCOMPARE(DiveDb::instance()->getNbDives(), 1);
    }

    void fileThatIsNoDatabaseIsReported_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // An empty language loads no translation, so the English text applies. The expected text
        // ends in a space and a newline, and SQLite's reason follows it.
        QTest::newRow("english") << ""
                                 << "Database Error"
                                 << "Impossible to create database \n";
        QTest::newRow("french") << "fr" << QString::fromUtf8("Erreur de base de données")
                                << QString::fromUtf8("Impossible de créer la base de données \n");
    }

    void fileThatIsNoDatabaseIsReported()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QVERIFY(QDir().mkpath(mFolder));
        QFile file(mFolder + "/diveDB.db");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This writes 2000 bytes of text with no SQLite header, so opening the file fails with
        // "file is not a database".
        file.write(QByteArray("not a dive database\n").repeated(100));
        file.close();
        if (!language.isEmpty())
            QVERIFY(testkit::loadLanguage(language));
        {
            MainWindow window;
            // English is put back right after construction, because the prompt has already been
            // recorded in the language under test.
            testkit::loadLanguage(QStringLiteral("en"));
            QCOMPARE(mPrompts.records().size(), 1);
            const testkit::PromptRecord& record = mPrompts.records().first();
            QCOMPARE(record.kind, QString("critical"));
            QCOMPARE(record.title, title);
            QVERIFY(!DiveDb::instance()->lastError().isEmpty());
            // SQLite's reason follows; the dive list, filled next, may have
            // recorded a later error since.
            QVERIFY(record.text.startsWith(text));
            // The fixed prefix is stripped so that only SQLite's reason is matched.
            QVERIFY(record.text.mid(text.size()).startsWith("file is not a database"));
            // The window carries on without the dives.
            QCOMPARE(MainWindow::instance, &window);
        }
    }

private:
    QString mFolder;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(MainWindowDatabaseTest)
#include "tst_mainwindowdatabase.moc"
