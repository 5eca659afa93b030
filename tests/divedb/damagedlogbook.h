#pragma once

#include <QString>

namespace testkit {

// Ways a logbook file gets damaged, each done to a closed file of a few
// stored dives (ids 1, 2, 3). Each returns an empty text, or what went
// wrong in building the damage.
namespace damage {

// The index of the samples lists a sample of dive 2 as sample 100000 of the
// next dive to be stored (id 4), and misses it under dive 2.
QString samplesIndexOutOfStep(const QString& path);
// A page of dive 1's samples is listed among the free pages, so the next
// write takes it over.
QString pageInUseListedAsFree(const QString& path);
// The bits of the type of the first page of samples are flipped: dive 1 can
// no longer be read.
QString firstSamplePageFlipped(const QString& path);
// The same for the first leaf page of `table`. The file counts the change
// in its header, so that it may be held open: a program that holds it reads
// the damaged page from then on.
QString firstLeafPageFlipped(const QString& path, const QString& table);
// The same for a leaf page of `table` chosen in the order of its keys: the
// first, the one in the middle (rows before and after it stay readable), or
// the last. The table needs three leaf pages at least.
enum class Leaf { First, Middle, Last };
QString leafPageFlipped(const QString& path, const QString& table, Leaf leaf);
// The file lost its last `pages` pages, as a copy cut short does.
QString lastPagesCut(const QString& path, int pages);
// The dives table lost its key, and a second dive carries the id of dive 2.
QString diveIdSharedWithoutKey(const QString& path);
// A trigger that another program left drops every tenth sample written.
QString samplesDroppedByATrigger(const QString& path);

// Flips `bits` bits chosen by the seed, anywhere in the file.
QString randomBitsFlipped(const QString& path, quint32 seed, int bits);

} // namespace damage

// Whether SQLite's own check finds the file sound.
bool passesQuickCheck(const QString& path);

} // namespace testkit
