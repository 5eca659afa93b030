#pragma once

#include "divedb/wholefilecheck.h"

#include <QList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace testkit {

// Watches the checks of the whole logbook file on their thread while it
// lives: it tells when one ended and, when holding, keeps each one waiting at
// its start until it is let go or stopped. `atStart` and `atEnd` run on the
// check's thread too, before and after the check.
class CheckWatch
{
public:
    using Verdict = WholeFileCheck::Verdict;

    explicit CheckWatch(bool holding = false, std::function<void()> atStart = {},
                        std::function<void()> atEnd = {});
    // Lets go of the logbook first, which ends its check: no check is left
    // waiting on a watch that is gone.
    ~CheckWatch();
    CheckWatch(const CheckWatch&) = delete;
    CheckWatch& operator=(const CheckWatch&) = delete;

    // Waits until `count` checks ended, and gives their verdicts in order.
    QList<Verdict> waitForVerdicts(qsizetype count);
    // Waits until `count` checks were held at their start.
    void waitForHeld(int count);
    // Lets the checks held, and the ones to come, go on.
    void letGo();
    // The checks stopped while they were held.
    int stopped() const;

private:
    void waitUntilLetGo(const std::stop_token& stop);
    void ended(Verdict verdict);

    mutable std::mutex mMutex;
    std::condition_variable_any mChanged;
    bool mHolding;
    int mHeld = 0;
    int mStopped = 0;
    QList<Verdict> mVerdicts;
};

} // namespace testkit
