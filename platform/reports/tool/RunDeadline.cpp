#include "RunDeadline.h"
#include "FailureLog.h"
#include "WholeFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace RunDeadline {

namespace {

enum class State { Running, Finishing, TimedOut };

// Never destroyed: the watch may still wait on them while the process ends.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Running;
};
Watch &watch()
{
    static Watch *w = new Watch;
    return *w;
}

} // namespace

void start(int timeoutMs, const QString &tooLongText)
{
    if (timeoutMs <= 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::thread([until, tooLongText] {
        Watch &w = watch();
        std::unique_lock lock(w.mutex);
        if (w.changed.wait_until(lock, until, [&w] { return w.state != State::Running; }))
            return; // the program ends the run itself
        w.state = State::TimedOut;
        Log::failure(QStringLiteral("hr-report"), tooLongText);
        std::fflush(stderr);
        WholeFile::removeLiveTemporaries(); // a PDF being written stays unwritten, without a trace
        std::_Exit(1); // the older PDF stays; the server rolls the reading back
    }).detach();
}

void finish()
{
    Watch &w = watch();
    std::unique_lock lock(w.mutex);
    if (w.state == State::TimedOut) {
        for (;;)
            w.changed.wait(lock); // the watch is ending the process
    }
    w.state = State::Finishing;
    w.changed.notify_all();
}

} // namespace RunDeadline
