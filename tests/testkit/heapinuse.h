#pragma once

#include <QtGlobal>

namespace testkit {

// The bytes the process holds allocated on its heap at this moment: what was
// allocated and not yet freed, as the allocator counts it (AddressSanitizer's
// in a sanitised build, glibc's otherwise). Freed memory does not count,
// whether or not the allocator has handed it back to the system.
qint64 heapInUse();

} // namespace testkit
