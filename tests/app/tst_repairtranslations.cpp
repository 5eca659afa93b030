/*
 * Checks that Qt's own texts, read here from standard dialog buttons, follow the program's
 * language. Each data row loads a language and reads one button's text. Only French is expected to
 * load a translation. German loads nothing and English needs none, so both keep Qt's English
 * texts. A last test switches from French to English and requires the French texts to be gone.
 */
#include "testenvironment.h"
#include "windowlanguage.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Builds a throwaway box holding only this button and reads its label, dropping '&' mnemonic
// markers so the text compares with a plain word such as "Annuler".
QString buttonText(QDialogButtonBox::StandardButton button)
{
    const QDialogButtonBox box(button);
    return box.button(button)->text().remove(QLatin1Char('&'));
}

} // namespace

// Qt's own texts (standard buttons, file dialogs) follow the program's language.
class RepairTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void standardButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("French Cancel") << "fr" << int(QDialogButtonBox::Cancel) << "Annuler";
        QTest::newRow("French Yes") << "fr" << int(QDialogButtonBox::Yes) << "Oui";
        QTest::newRow("French No") << "fr" << int(QDialogButtonBox::No) << "Non";
        QTest::newRow("French Open") << "fr" << int(QDialogButtonBox::Open) << "Ouvrir";
        QTest::newRow("English") << "en" << int(QDialogButtonBox::Cancel) << "Cancel";
        // No translation of the program: Qt's texts stay English with it.
        QTest::newRow("German") << "de" << int(QDialogButtonBox::Cancel) << "Cancel";
    }
    void standardButtons()
    {
        QFETCH(QString, language);
        QFETCH(int, button);
        // loadLanguage reports whether a program translation was loaded: true for "fr" only, so
        // "en" and "de" rows expect false.
        QCOMPARE(testkit::loadLanguage(language), language == "fr");
        QTEST(buttonText(QDialogButtonBox::StandardButton(button)), "text");
    }

    // Choosing another language later leaves no French behind.
    void frenchThenEnglish()
    {
        QVERIFY(testkit::loadLanguage("fr"));
        QCOMPARE(buttonText(QDialogButtonBox::Cancel), QStringLiteral("Annuler"));
        // Loading English loads nothing, yet the next check needs "Cancel" again, so the French
        // texts must not outlive the switch.
        QVERIFY(!testkit::loadLanguage("en"));
        QCOMPARE(buttonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    }
};

MAREVANE_TEST_MAIN(RepairTranslationsTest)
#include "tst_repairtranslations.moc"
