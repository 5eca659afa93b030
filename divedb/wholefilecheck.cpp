#include "divedb/wholefilecheck.h"

#include "divedb/sqlitestatement.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace {

using namespace std::chrono_literals;

// About as often as a long dive being written calls its progress hook.
constexpr auto kWaitingStep = 10ms;
// How soon a stop says again that the check is to end.
constexpr auto kInterruptRepeat = 10ms;

WholeFileCheck::Hooks& testHooks()
{
    static WholeFileCheck::Hooks hooks;
    return hooks;
}

} // namespace

void WholeFileCheck::setHooks(Hooks hooks)
{
    testHooks() = std::move(hooks);
}

WholeFileCheck::WholeFileCheck(const QString& file)
{
    // A library built without threads cannot check aside.
    if (file.isEmpty() || sqlite3_threadsafe() == 0) {
        mVerdict = Verdict::NotRun;
        return;
    }
    // A thread that cannot be started leaves the check to the first write.
    try {
        mThread = std::jthread([this, file = file.toStdString(), hooks = testHooks()](std::stop_token stop) {
            run(stop, file, hooks);
        });
    } catch (const std::system_error&) {
        mVerdict = Verdict::NotRun;
    }
}

WholeFileCheck::~WholeFileCheck()
{
    mThread.request_stop();
    std::unique_lock lock(mMutex);
    // SQLite forgets an interrupt that comes just before the check's
    // statement starts: it is said again until the check lets go of its
    // connection. The thread is joined as mThread goes.
    while (mConnection) {
        sqlite3_interrupt(mConnection);
        mChanged.wait_for(lock, kInterruptRepeat);
    }
}

WholeFileCheck::Verdict WholeFileCheck::verdict(const std::function<void()>& whileWaiting)
{
    std::unique_lock lock(mMutex);
    while (!mChanged.wait_for(lock, kWaitingStep, [this] { return mVerdict.has_value(); })) {
        if (whileWaiting) {
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }
    return *mVerdict;
}

std::optional<WholeFileCheck::Verdict> WholeFileCheck::givenVerdict()
{
    const std::lock_guard lock(mMutex);
    return mVerdict;
}

QString WholeFileCheck::statementText()
{
    return QStringLiteral("PRAGMA quick_check(1)");
}

bool WholeFileCheck::findsSound(SqliteStatement& check)
{
    return check.next() && check.text(0) == QLatin1String("ok") && !check.next();
}

void WholeFileCheck::run(const std::stop_token& stop, const std::string& file, const Hooks& hooks)
{
    if (hooks.before)
        hooks.before(stop);
    const Verdict verdict = check(stop, file);
    {
        const std::lock_guard lock(mMutex);
        mVerdict = verdict;
    }
    mChanged.notify_all();
    // Once the verdict is given: a test that waits for the hook finds it.
    if (hooks.after)
        hooks.after(verdict);
}

WholeFileCheck::Verdict WholeFileCheck::check(const std::stop_token& stop, const std::string& file)
{
    // Read-only, and without waiting for another program's lock: a file that
    // cannot be read now is checked at the first write, as the write waits.
    sqlite3* connection = nullptr;
    Verdict verdict = Verdict::NotRun;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        share(connection, stop)) {
        {
            SqliteStatement check(connection, statementText());
            const bool sound = findsSound(check);
            if (check.error().isEmpty())
                verdict = sound ? Verdict::Sound : Verdict::Damaged;
        }
        unshare();
    }
    sqlite3_close(connection);
    return verdict;
}

bool WholeFileCheck::share(sqlite3* connection, const std::stop_token& stop)
{
    const std::lock_guard lock(mMutex);
    if (stop.stop_requested())
        return false;
    mConnection = connection;
    return true;
}

void WholeFileCheck::unshare()
{
    {
        const std::lock_guard lock(mMutex);
        mConnection = nullptr;
    }
    mChanged.notify_all();
}
