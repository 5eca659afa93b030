#pragma once

#include <QString>

// What the planning tab's files of the main window share: the effort mode's
// icons and the dive table's columns.
namespace planningtab {

const QString kEffortOnIcon = QStringLiteral(":/TestGraphics/icons/effortOn.png");
const QString kEffortIcon = QStringLiteral(":/TestGraphics/icons/effort.png");

// The columns of the dive table.
constexpr int kEffortColumn = 0;
constexpr int kNameColumn = 1;

} // namespace planningtab
