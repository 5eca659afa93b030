#include "processsetup.h"

#include <csignal>

namespace processsetup {

void prepare()
{
    // By default the signal ends the process at the first write beyond the
    // limit; ignored, the write fails with EFBIG and the program reports it.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace processsetup
