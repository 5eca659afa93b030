#include "heapinuse.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>

// Of AddressSanitizer's allocator; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testkit {

qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // Small blocks from the arenas, large ones mapped on their own.
    return qint64(info.uordblks + info.hblkhd);
#endif
}

} // namespace testkit
