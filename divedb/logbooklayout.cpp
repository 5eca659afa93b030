#include "divedb/logbooklayout.h"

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
