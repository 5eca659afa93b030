#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <span>

// The tables of an open logbook file and their columns, as the file has
// them: what opening compares with today's to know whether the file needs
// upgrading, and what a file that could not be upgraded is read with.
class LogbookLayout
{
public:
    // Notes a column of a table.
    void add(const QString& table, const QString& column);

    // Whether the file has no table at all: a new file.
    bool isEmpty() const { return mColumns.isEmpty(); }
    // The table named exactly so.
    bool hasTable(const QString& table) const { return mColumns.contains(table); }
    // Column names in any case, as statements name them.
    bool hasColumn(const QString& table, const QString& column) const;
    // Whether the file holds the dives and their samples.
    bool holdsDives() const;

    // The columns of the table as a select lists them: the ones the file
    // lacks give NULL, which is what the upgrade would put in them.
    QString selectList(const QString& table, std::span<const char* const> columns) const;

private:
    // Table name, then the lower-case names of its columns.
    QHash<QString, QSet<QString>> mColumns;
};
