/*
 * Records the tables and columns a file has, matching column names in any case but table names
 * exactly. From that record it builds select lists that put NULL in place of absent columns.
 */
#include "divedb/logbooklayout.h"

#include <QStringList>

void LogbookLayout::add(const QString& table, const QString& column)
{
    mColumns[table].insert(column.toLower());
}

bool LogbookLayout::hasColumn(const QString& table, const QString& column) const
{
    const auto columns = mColumns.constFind(table);
    return columns != mColumns.cend() && columns->contains(column.toLower());
}

bool LogbookLayout::holdsDives() const
{
    return hasTable(QStringLiteral("dives")) && hasTable(QStringLiteral("profiles"));
}

QString LogbookLayout::selectList(const QString& table, std::span<const char* const> columns) const
{
    QStringList selected;
    for (const char* column : columns) {
        const QString name = QString::fromLatin1(column);
        // Example: for columns place and site in a file that lacks site, the list is "place,
        // NULL", so every column keeps its position in the row.
        selected.append(hasColumn(table, name) ? name : QStringLiteral("NULL"));
    }
    return selected.join(QStringLiteral(", "));
}
