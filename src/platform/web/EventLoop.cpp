/*
 * Runs the program in rounds: RunOnce works out how long it may wait, lets the page run when
 * lk_yields says so, then runs posted tasks, listeners and due timers in that order. Timers are
 * held by address and stay their owner's, so each must be removed before it ends. Quit only sets a
 * flag, which Run reads between rounds.
 */
#include "web/EventLoop.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "web/Page.h"

namespace EventLoop {

namespace {

std::vector<Timer*>& Timers()
{
    static std::vector<Timer*> timers;
    return timers;
}

std::unordered_map<int, std::function<void()>>& Listeners()
{
    static std::unordered_map<int, std::function<void()>> listeners;
    return listeners;
}

std::vector<std::function<void()>>& Tasks()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

int ticksSinceWait = 0;
bool quitting = false;
int quitCode = 0;

}  // namespace

void AddTimer(Timer& timer) { Timers().push_back(&timer); }

void RemoveTimer(Timer& timer) { std::erase(Timers(), &timer); }

double Now() { return lk_now(); }

void Listen(int id, std::function<void()> handler) { Listeners()[id] = std::move(handler); }

void Forget(int id) { Listeners().erase(id); }

int Run()
{
    while (!quitting)
        RunOnce();
    // Cleared so that a later Run does not end at once.
    quitting = false;
    return quitCode;
}

void Quit(int exitCode)
{
    quitting = true;
    quitCode = exitCode;
}

bool Quitting() { return quitting; }

void Post(std::function<void()> task) { Tasks().push_back(std::move(task)); }

void RunOnce(double notAfter)
{
    // A posted task makes the time 0, so no timer's later time can hold it back.
    double due = Tasks().empty() ? notAfter : 0.0;
    for (const Timer* timer : Timers())
        due = std::min(due, timer->due);
    if (lk_yields(due, std::exchange(ticksSinceWait, 0))) {
        EndImageFrames();
        lk_wait(due);
    }

    // The queue is emptied before its tasks run: one posted by a task waits for the next round,
    // and the loop's iterators stay valid.
    for (const std::function<void()>& task : std::exchange(Tasks(), {}))
        task();

    int id = 0;
    while (lk_next_event(&id) != 0) {
        const auto listener = Listeners().find(id);
        if (listener != Listeners().end()) {
            // A copy: the handler may end its own control.
            const std::function<void()> handler = listener->second;
            handler();
        }
    }

    // A timer may go away in another's tick; each is looked up again.
    const double now = Now();
    const std::vector<Timer*> timers = Timers();
    for (Timer* timer : timers) {
        // The lookup comes first, so a removed timer's due is never read.
        if (std::find(Timers().begin(), Timers().end(), timer) == Timers().end() || timer->due > now)
            continue;
        ++ticksSinceWait;
        timer->Due(now);
    }
}

}  // namespace EventLoop
