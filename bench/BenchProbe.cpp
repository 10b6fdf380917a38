#include "BenchProbe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#endif

namespace {

constexpr int BucketCount = 51;  // 0.1 ms each; the last one holds the rest
constexpr int TimedDrawingTicks = 256;

std::int64_t Now(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int OpenOutput()
{
    const char* path = std::getenv("LEMNISKATA_BENCH_OUT");
    if (!path || !*path)
        return STDERR_FILENO;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return fd < 0 ? STDERR_FILENO : fd;
}

void WriteLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    (void)!write(fd, text.data(), text.size());
}

struct Counters {
    int fd = STDERR_FILENO;
    std::atomic<std::uint64_t> ticks{0};
    std::atomic<std::uint64_t> drawn{0};
    std::array<std::atomic<std::uint64_t>, BucketCount> intervals{};
    std::array<std::atomic<std::int64_t>, TimedDrawingTicks> firstDrawn{};
    std::atomic<std::int64_t> lastKey{0};
    std::atomic<std::int64_t> lastTick{0};
    std::atomic<std::int64_t> longestGap{0};  // since the last mark
    std::int64_t lastDrawn = 0;  // GUI thread only
    bool started = false;  // GUI thread only
};

Counters& State()
{
    static Counters counters;
    return counters;
}

// Runs before main, while the process still has one thread: every thread
// started later inherits the blocked SIGUSR1.
const bool Initialised = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    Counters& s = State();
    s.fd = OpenOutput();
    const char* t0 = std::getenv("LEMNISKATA_BENCH_T0");
    WriteLine(s.fd, "start " + std::string(t0 && *t0 ? t0 : "0") + " " + std::to_string(Now(CLOCK_MONOTONIC)));
    return true;
}();

void AnswerMarks()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    Counters& s = State();
    for (int n = 1;; ++n) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            return;
        const std::int64_t now = Now(CLOCK_MONOTONIC);
        const std::int64_t cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::string line = "mark " + std::to_string(n) + " " + std::to_string(now) + " " +
            std::to_string(s.ticks.load()) + " " + std::to_string(s.drawn.load()) + " " + std::to_string(cpu) + " " +
            std::to_string(usage.ru_maxrss);
        std::string key = "key ";
        key += std::to_string(n);
        key += ' ';
        key += std::to_string(s.lastKey.load());
        WriteLine(s.fd, key);
        WriteLine(s.fd,
                  "gap " + std::to_string(n) + " " + std::to_string(s.longestGap.exchange(0)) + " " +
                      std::to_string(now) + " " + std::to_string(s.lastTick.load()));
        for (const auto& bucket : s.intervals) {
            line += ' ';
            line += std::to_string(bucket.load());
        }
        // The mark line last: whoever waits for it finds the others written.
        const std::uint64_t timed = std::min<std::uint64_t>(s.drawn.load(), TimedDrawingTicks);
        if (timed > 0) {
            std::string times = "drawtimes ";
            times += std::to_string(n);
            for (std::uint64_t i = 0; i < timed; ++i) {
                times += ' ';
                times += std::to_string(s.firstDrawn[i].load());
            }
            WriteLine(s.fd, times);
        }
        WriteLine(s.fd, line);
    }
}

// Notes the first paint event, whichever widget of the window it reaches
// (an opaque child may cover the whole window), and the moment the event
// loop is free again, by which time the window has been flushed. Under
// callgrind that moment also writes the instructions counted since exec
// (a dump named "first paint"); natively the request costs nothing.
class PaintWatcher final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const std::int64_t begin = Now(CLOCK_MONOTONIC);
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, [this, begin] {
#ifdef BENCH_CALLGRIND
            CALLGRIND_DUMP_STATS_AT("first paint");
#endif
            WriteLine(State().fd, "paint " + std::to_string(begin) + " " + std::to_string(Now(CLOCK_MONOTONIC)));
            deleteLater();
        });
        return false;
    }
};

// Notes when the last key release reached the application, before any
// widget handles it (a button is clicked on the release of Space).
class KeyWatcher final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            State().lastKey.store(Now(CLOCK_MONOTONIC), std::memory_order_relaxed);
        return false;
    }
};

}  // namespace

namespace BenchProbe {

void Start()
{
    Counters& s = State();
    if (s.started || !Initialised)
        return;
    s.started = true;
    qApp->installEventFilter(new PaintWatcher);
    qApp->installEventFilter(new KeyWatcher);
    std::thread(AnswerMarks).detach();
}

void Tick(bool drawing)
{
    Counters& s = State();
    s.ticks.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t now = Now(CLOCK_MONOTONIC);
    if (const std::int64_t last = s.lastTick.exchange(now); last != 0) {
        std::int64_t longest = s.longestGap.load();
        while (now - last > longest && !s.longestGap.compare_exchange_weak(longest, now - last)) {}
    }
    if (!drawing)
        return;
    const std::uint64_t drawn = s.drawn.fetch_add(1, std::memory_order_relaxed);
    if (drawn < TimedDrawingTicks)
        s.firstDrawn[drawn].store(now, std::memory_order_relaxed);
    if (s.lastDrawn != 0) {
        const std::int64_t bucket = (now - s.lastDrawn) / 100000;
        s.intervals[bucket < BucketCount - 1 ? bucket : BucketCount - 1].fetch_add(1, std::memory_order_relaxed);
    }
    s.lastDrawn = now;
}

}  // namespace BenchProbe
