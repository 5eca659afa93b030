#pragma once

#include "writequeue.h"

#include <utility>

// While it lives, a write to the dive database lets the window repaint now
// and then, under a wait cursor: a long dive being stored, or the first write
// after opening, which waits for the check of the whole file. What the user
// does meanwhile waits until the write has ended; what timers, queued calls
// and a close ask of the window meanwhile waits in its write queue, so
// nothing touches the database, the list or the shown dive in between.
class KeepPaintingWhileWriting
{
public:
    explicit KeepPaintingWhileWriting(WriteQueue& queue);
    ~KeepPaintingWhileWriting();
    KeepPaintingWhileWriting(const KeepPaintingWhileWriting&) = delete;
    KeepPaintingWhileWriting& operator=(const KeepPaintingWhileWriting&) = delete;

private:
    WriteQueue::Writing mWriting;
    bool mCursorSet = false;
};

// Runs `write`, a write to the dive database, keeping the window painting
// while it lasts; what it returns.
template<class Write>
auto writeKeepingPainting(WriteQueue& queue, Write&& write)
{
    const KeepPaintingWhileWriting painting(queue);
    return std::forward<Write>(write)();
}
