// Opens the logbook it is given and quits while the check of the whole file
// is held at its start: says "held" once it is, then "stopped" when quitting
// stops it.
#include "divedb/divedb.h"
#include "divedb/wholefilecheck.h"

#include <QCoreApplication>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    // Never outlives a test that forgot it.
    alarm(300);
    std::binary_semaphore held(0);
    WholeFileCheck::setHooks({[&held](std::stop_token stop) {
                                  held.release();
                                  std::mutex mutex;
                                  std::condition_variable_any stopped;
                                  std::unique_lock lock(mutex);
                                  stopped.wait(lock, stop, [] { return false; });
                                  std::fputs("stopped\n", stdout);
                                  std::fflush(stdout);
                              },
                              {}});
    QCoreApplication app(argc, argv);
    if (DiveDb::instance()->setDatabase(QString::fromLocal8Bit(argv[1])) != DiveDb::Success)
        return 3;
    held.acquire();
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    return 0;
}
