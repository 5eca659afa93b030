/*
 * Installs hooks on WholeFileCheck so a test can collect the verdicts of finished checks and,
 * while holding, park each check at its start until letGo or a stop request. One mutex guards
 * every counter and the verdict list, and one condition variable wakes both sides: the check's
 * thread waits on it in waitUntilLetGo, and test threads wait on it in waitForVerdicts and
 * waitForHeld.
 */
#include "filecheckwatch.h"

#include "divedb/divedb.h"

namespace testkit {

CheckWatch::CheckWatch(bool holding, std::function<void()> atStart, std::function<void()> atEnd)
    : mHolding(holding)
{
    WholeFileCheck::setHooks({[this, atStart](std::stop_token stop) {
                                  if (atStart)
                                      atStart();
                                  waitUntilLetGo(stop);
                              },
                              [this, atEnd](Verdict verdict) {
                                  if (atEnd)
                                      atEnd();
                                  ended(verdict);
                              }});
}

CheckWatch::~CheckWatch()
{
    DiveDb::instance()->setDatabase(QString());
    // Cleared only after the logbook is let go, so the hooks that capture this watch are no longer
    // installed once it is destroyed.
    WholeFileCheck::setHooks({});
}

QList<CheckWatch::Verdict> CheckWatch::waitForVerdicts(qsizetype count)
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [&] { return mVerdicts.size() >= count; });
    return mVerdicts;
}

void CheckWatch::waitForHeld(int count)
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [&] { return mHeld >= count; });
}

void CheckWatch::letGo()
{
    {
        const std::lock_guard lock(mMutex);
        mHolding = false;
    }
    mChanged.notify_all();
}

int CheckWatch::stopped() const
{
    const std::lock_guard lock(mMutex);
    return mStopped;
}

void CheckWatch::waitUntilLetGo(const std::stop_token& stop)
{
    std::unique_lock lock(mMutex);
    // mHeld counts only checks that really park; with holding off the wait below returns at once
    // and nothing is counted.
    if (mHolding)
        ++mHeld;
    mChanged.notify_all();
    // This wait returns the predicate's value, so false means the stop was requested while the
    // check was still held, which is what stopped() reports.
    if (!mChanged.wait(lock, stop, [this] { return !mHolding; }))
        ++mStopped;
}

void CheckWatch::ended(Verdict verdict)
{
    {
        const std::lock_guard lock(mMutex);
        mVerdicts.append(verdict);
    }
    mChanged.notify_all();
}

} // namespace testkit
