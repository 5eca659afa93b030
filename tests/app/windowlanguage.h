#pragma once

#include "applanguagemanager.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <QtTest>

// The window as a person looks at it in each language and at each size.
namespace testkit {

// Translates the program into `code` ("fr"), as the program does at start,
// or back into English ("en"); whether a translation was loaded.
inline bool loadLanguage(const QString& code)
{
    return AppLanguageManager::instance()->loadLanguage(
        "Marevane", AppLanguageManager::translationsFolder(QCoreApplication::applicationDirPath()), code);
}

// The program in the language `code` while it lives, as loadLanguage puts
// it, and back in English at its end, however the test ends.
class ChosenLanguage
{
public:
    explicit ChosenLanguage(const QString& code)
        : mLoaded(loadLanguage(code))
    {
    }
    ~ChosenLanguage() { loadLanguage(QStringLiteral("en")); }
    ChosenLanguage(const ChosenLanguage&) = delete;
    ChosenLanguage& operator=(const ChosenLanguage&) = delete;

    // Whether a translation was loaded.
    bool loaded() const { return mLoaded; }

private:
    bool mLoaded;
};

// Rows "language" and "size" for each language at 1024 x 700, the form's
// default size and maximised (an invalid size).
inline void addLanguageAndSizeRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char* language : {"en", "fr"}) {
        const QString code = QString::fromLatin1(language);
        QTest::addRow("%s, 1024x700", language) << code << QSize(1024, 700);
        QTest::addRow("%s, default size", language) << code << QSize(1274, 763);
        QTest::addRow("%s, maximised", language) << code << QSize();
    }
}

} // namespace testkit
