// The contract suite's driver on the null toolkit: the test is the window
// system, the user and the clock.
#include "Driver.h"

#include <gtest/gtest.h>

#include "null/Desktop.h"
#include "null/Native.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TImage.h"

namespace Contract {

// The clock moves only here, a millisecond after each failed look, so the wait takes no real time.
// With `ms` 2, `done` is asked at 0, 1 and 2 ms; with 0 it is still asked once, after the pending
// events have run.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    for (int passed = 0;; ++passed) {
        NullDesktop::ProcessEvents();
        if (done())
            return true;
        if (passed >= ms)
            return false;
        NullDesktop::AdvanceClock(1);
    }
}

void PostTask(std::function<void()> task) { NullDesktop::Post(std::move(task)); }

struct ExpectedBox::State {
    NullDesktop::Answerer before;
    bool came = false;
};

ExpectedBox::ExpectedBox(BoxKey key, SeenBox* seen, std::function<void()> whileOpen) : state_(new State)
{
    // The answerer refers to the state on the heap, so the destructor has to take it out before
    // the state goes.
    State& state = *state_;
    // The first box is this answer's; any after it goes to the one before.
    state.before = NullDesktop::SetAnswerer([=, &state](const NullDesktop::Box& box) {
        if (state.came)
            return state.before ? state.before(box) : box.escapeResult;
        // Set before `whileOpen` runs, so that a box opened from there goes to the earlier
        // answerer instead of coming back here.
        state.came = true;
        if (seen) {
            seen->caption = box.caption;
            seen->text = box.text;
            seen->buttons = box.buttons;
            ++seen->count;
        }
        if (whileOpen)
            whileOpen();
        switch (key) {
        case BoxKey::Enter: return box.defaultResult;
        case BoxKey::Escape: return box.escapeResult;
        case BoxKey::Close: break;
        }
        return box.closeResult;
    });
}

ExpectedBox::~ExpectedBox()
{
    // Putting the earlier answerer back means nested answers must end in the reverse order of
    // their making.
    NullDesktop::SetAnswerer(std::move(state_->before));
    if (!state_->came)
        ADD_FAILURE() << "the box this answer waited for never came";
}

void GiveFocus(TForm& form)
{
    if (!form.Native()->shown)
        form.Show();
    NullDesktop::ProcessEvents();
    NullDesktop::GiveFocus(form);
}

void RequestClose(TForm& form) { NullDesktop::RequestClose(form); }

void ClickButton(TButton& button) { NullDesktop::Click(button); }

std::uint32_t ScreenPixel(TImage& image, int x, int y)
{
    // There is no screen bitmap to read until one exists; the mask drops the top byte, so
    // 0xFF00FF00 compares equal to 0x00FF00.
    const TBitmap* screen = image.Native()->screen.get();
    return screen && image.Native()->shown ? screen->Row(y)[x] & 0xFFFFFFu : NotShown;
}

}  // namespace Contract
