#include "freename.h"

QString takeFreeName(const QString& stem, const QString& suffix,
                     const std::function<bool(const QString& path)>& take)
{
    // No one keeps a hundred copies of one download: past that, something
    // is wrong with the folder.
    constexpr int kMaxTries = 100;
    for (int number = 1; number <= kMaxTries; ++number) {
        const QString path =
            number == 1 ? stem + suffix : QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
        if (take(path))
            return path;
    }
    return {};
}
