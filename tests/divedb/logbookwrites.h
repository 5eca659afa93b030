#pragma once

#include <QList>
#include <QString>

namespace testkit {

// Stores a small logbook into a new file: dives 1 to 3, "North wall",
// "Wreck" and "Drift" of computer "PX1", 600 samples each; then lets go of
// the file. False when a dive cannot be stored.
bool buildSmallLogbook(const QString& path);

// The kinds of write to a logbook: "store", "rewrite", "delete", "clear",
// "rename", "place", "upload mark" and "computer name".
const QList<QString>& writeKinds();
// A test's rows: one for each kind of write, in its column "kind".
void addWriteKindRows();
// Stores "Night dive" (2400 samples, more than any dive of the small
// logbook), or changes dive 3 (or all dives) by the kind of write; whether
// it went through.
bool performWrite(const QString& kind);

} // namespace testkit
