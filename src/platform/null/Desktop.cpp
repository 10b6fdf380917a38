#include "null/Desktop.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "common/FocusRecord.h"
#include "common/Pacer.h"
#include "common/Toolkit.h"
#include "null/Native.h"
#include "platform/Dialogs.h"

namespace {

std::deque<std::function<void()>> queue;
// The exit code the event loop is to end with, once asked.
std::optional<int> quit;
unsigned long now = 0;
int openBoxes = 0;
NullDesktop::Answerer answerer;

struct Frame {
    const void* key;
    unsigned long end;
    std::function<void()> ended;
};
std::vector<Frame> frames;

// A timer source on the desktop's clock.
class ClockTimer final : public TimerSource {
public:
    ClockTimer(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
        : pace_(intervalMs),
          next_(now + intervalMs),
          pacer_(
              intervalMs, std::move(tick), [this](unsigned paceMs) { Arm(paceMs); }, pacing)
    {
        Sources().push_back(this);
    }
    ~ClockTimer() override { std::erase(Sources(), this); }

    unsigned Pace() const override { return pace_; }

    // Ticks once if a tick has fallen due, whatever number of intervals
    // passed since the last; the next falls due by the common rule, with no
    // backlog: one pace on, or a pace after now where that has passed too.
    void TickIfDue()
    {
        if (next_ > now)
            return;
        next_ = static_cast<unsigned long>(NextDue(double(next_), pace_, double(now), 0));
        pacer_.Tick();
    }

    static std::vector<ClockTimer*>& Sources()
    {
        static std::vector<ClockTimer*> sources;
        return sources;
    }

private:
    // As a system timer is armed again: the first tick one whole interval on.
    void Arm(unsigned paceMs)
    {
        pace_ = paceMs;
        next_ = now + paceMs;
    }

    unsigned pace_;
    unsigned long next_;
    Pacer pacer_;
};

void TickDueSources()
{
    // A tick may close sources, its own too, or open new ones; those tick
    // from the next millisecond on.
    const std::vector<ClockTimer*> sources = ClockTimer::Sources();
    for (ClockTimer* source : sources)
        if (std::find(ClockTimer::Sources().begin(), ClockTimer::Sources().end(), source) !=
            ClockTimer::Sources().end())
            source->TickIfDue();
}

// Ends the frames whose time has come, one at a time: an ended frame may
// start another, or cancel one.
void EndDueFrames()
{
    for (;;) {
        const auto due = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.end <= now; });
        if (due == frames.end())
            return;
        const std::function<void()> ended = std::move(due->ended);
        frames.erase(due);
        ended();
    }
}

bool RunOne()
{
    if (queue.empty())
        return false;
    std::function<void()> task = std::move(queue.front());
    queue.pop_front();
    task();
    return true;
}

}  // namespace

namespace NullDesktop {

Answerer SetAnswerer(Answerer next) { return std::exchange(answerer, std::move(next)); }

int OpenBoxes() { return openBoxes; }

void Post(std::function<void()> task) { queue.push_back(std::move(task)); }

bool ProcessEvents()
{
    bool ran = false;
    while (RunOne())
        ran = true;
    return ran;
}

unsigned long Now() { return now; }

void AdvanceClock(unsigned ms)
{
    for (unsigned i = 0; i < ms; ++i) {
        ++now;
        TickDueSources();
        EndDueFrames();
    }
}

void StartFrame(const void* key, std::function<void()> ended)
{
    CancelFrame(key);
    frames.push_back({key, now + FrameMs, std::move(ended)});
}

void CancelFrame(const void* key)
{
    std::erase_if(frames, [key](const Frame& frame) { return frame.key == key; });
}

std::vector<unsigned> TimerPaces()
{
    std::vector<unsigned> paces;
    for (const ClockTimer* source : ClockTimer::Sources())
        paces.push_back(source->Pace());
    return paces;
}

void GiveFocus(TForm& form)
{
    auto& native = static_cast<NativeForm&>(*form.Native());
    if (openBoxes == 0 && !native.released)
        Toolkit::FocusArrived(form);
}

void RequestClose(TForm& form)
{
    if (!static_cast<NativeForm&>(*form.Native()).released)
        Toolkit::CloseRequested(form);
}

void Click(TButton& button) { Toolkit::Clicked(button); }

// A box is open while its answer is being chosen.
int Show(const Box& box)
{
    FocusRecord::Scope record(Application ? &Application->FocusedWindow() : nullptr, &box);
    ++openBoxes;
    struct Closing {
        ~Closing() { --openBoxes; }
    } closing;
    if (answerer)
        return answerer(box);
    Toolkit::WriteErrorLine(box.caption + u": " + box.text);
    return box.escapeResult;
}

}  // namespace NullDesktop

std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    return std::make_unique<ClockTimer>(intervalMs, std::move(tick), pacing);
}

// Nothing of the application's own: no session, no windows of its own.
void Toolkit::StartApplication(TApplication& /*app*/) {}

void Toolkit::EndApplication(TApplication& /*app*/) {}

// Runs what is posted; while nothing is, the clock moves on to the next
// tick. With nothing posted and no timer open, nothing could ever happen
// again: the loop says so and ends with exit code 1.
int Toolkit::RunLoop(TApplication& /*app*/)
{
    while (!quit) {
        if (RunOne())
            continue;
        if (ClockTimer::Sources().empty()) {
            WriteErrorLine(u"the event loop has nothing left to wait for");
            return 1;
        }
        NullDesktop::AdvanceClock(1);
    }
    const int exitCode = *quit;
    quit.reset();
    return exitCode;
}

void Toolkit::PostQuit()
{
    NullDesktop::Post([] {
        if (!quit)
            quit = 0;
    });
}

void Toolkit::QuitNow(int exitCode) { quit = exitCode; }

std::u16string_view Toolkit::LineBreak() { return u"\n"; }

int Toolkit::RunBox(const BoxSpec& request)
{
    NullDesktop::Box box{
        String(request.caption), String(request.text), NullDesktop::Box::Icon(request.icon), {}, request.defaultResult,
        request.escapeResult,    request.closeResult};
    for (const BoxSpec::Choice& choice : request.choices)
        box.buttons.push_back(String(ButtonText(choice.button)));
    return NullDesktop::Show(box);
}
