#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

struct sqlite3;
class SqliteStatement;

// SQLite's check of a whole logbook file, begun as the file is opened and run
// on a thread of its own over a read-only connection of its own. On a large
// logbook it reads for a second: the first write, which needs its verdict,
// then finds it ready instead of reading the file with the window frozen.
class WholeFileCheck
{
public:
    enum class Verdict {
        Sound,
        Damaged,
        // The check could not run on a connection of its own (another
        // program holds the file locked, say), or it was stopped.
        NotRun,
    };

    // For tests: what runs on the check's thread before each check and
    // after its verdict is given; `before` may hold the check back until it
    // is stopped.
    struct Hooks
    {
        std::function<void(std::stop_token)> before;
        std::function<void(Verdict)> after;
    };
    static void setHooks(Hooks hooks);

    // Begins checking the file; without a file (a database in memory), or
    // with an SQLite built without threads, the verdict is NotRun at once.
    explicit WholeFileCheck(const QString& file);
    // Stops a check under way, and returns once its connection is closed
    // and its thread has ended.
    ~WholeFileCheck();
    WholeFileCheck(const WholeFileCheck&) = delete;
    WholeFileCheck& operator=(const WholeFileCheck&) = delete;

    // The verdict, waited for while the check runs; meanwhile `whileWaiting`,
    // when given, is called every few milliseconds.
    Verdict verdict(const std::function<void()>& whileWaiting);
    // The verdict if the check has ended; none while it runs.
    std::optional<Verdict> givenVerdict();

    // The statement of the check, which stops at the first fault it finds.
    static QString statementText();
    // Whether the rows of the check say the file is sound; when the check
    // itself failed, the statement's error says why.
    static bool findsSound(SqliteStatement& check);

private:
    void run(const std::stop_token& stop, const std::string& file, const Hooks& hooks);
    Verdict check(const std::stop_token& stop, const std::string& file);
    // Makes the connection the one that a stop interrupts; false when the
    // check was stopped already.
    bool share(sqlite3* connection, const std::stop_token& stop);
    void unshare();

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::optional<Verdict> mVerdict;
    // The connection of the check under way.
    sqlite3* mConnection = nullptr;
    // Last: the thread starts once all it uses is made, and ends before any
    // of it goes.
    std::jthread mThread;
};
