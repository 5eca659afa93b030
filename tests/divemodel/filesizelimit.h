#pragma once

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace testkit {

// Lowers the process's file size limit to `limit` bytes while it lives; a
// write beyond it then fails, or raises SIGXFSZ where that is not ignored.
// Not lowered when the hard limit already lies below `limit`.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        if (getrlimit(RLIMIT_FSIZE, &mPrevious) != 0
            || (mPrevious.rlim_max != RLIM_INFINITY && mPrevious.rlim_max < limit))
            return;
        rlimit limited = mPrevious;
        limited.rlim_cur = limit;
        mLowered = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (mLowered)
            setrlimit(RLIMIT_FSIZE, &mPrevious);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool lowered() const { return mLowered; }

private:
    rlimit mPrevious{};
    bool mLowered = false;
};

// Runs `write` under a file size limit of `limit` bytes with SIGXFSZ
// ignored, as the program ignores it from its start, so that a write beyond
// the limit fails instead of ending the process; both are restored
// afterwards. Empty when the limit cannot be lowered that far.
template<typename Write>
std::optional<bool> writeUnderFileSizeLimit(rlim_t limit, Write&& write)
{
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::optional<bool> written;
    {
        const FileSizeLimit limited(limit);
        if (limited.lowered())
            written = write();
    }
    std::signal(SIGXFSZ, previousHandler);
    return written;
}

} // namespace testkit
