// The contract suite's driver on the page: real elements and boxes in
// headless Chromium, clicked and answered through the page as a user would.
#include "Driver.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/Toolkit.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "web/EventLoop.h"
#include "web/Native.h"

namespace Contract {

namespace {

// A text of the page, as UTF-16 in a buffer the page allocates.
String TakeText(char16_t* text)
{
    String out = text ? String(text) : String();
    free(text);
    return out;
}

// The open box's caption, text and buttons (each with "&" before an
// underlined access letter, as the desktop writes them), one field each,
// by index; nullptr when no box is open.
char16_t* OpenBoxField(int field)
{
    return reinterpret_cast<char16_t*>(EM_ASM_INT(
        {
            var dialogs = document.querySelectorAll("dialog[open]");
            if (!dialogs.length)
                return 0;
            var dialog = dialogs[dialogs.length - 1];
            var text;
            if ($0 == 0) {
                text = document.getElementById(dialog.getAttribute("aria-labelledby")).textContent;
            } else if ($0 == 1) {
                text = dialog.querySelector(".lk-box-text").textContent;
            } else {
                var buttons = dialog.querySelectorAll(".lk-buttons button");
                if ($0 - 2 >= buttons.length)
                    return 0;
                var button = buttons[$0 - 2];
                text = (button.querySelector("u") ? "&" : "") + button.textContent;
            }
            var size = (text.length + 1) * 2;
            var out = _malloc(size);
            stringToUTF16(text, out, size);
            return out;
        },
        field));
}

int OpenBoxes()
{
    return EM_ASM_INT({ return document.querySelectorAll("dialog[open]").length; });
}

}  // namespace

// Looks again every few milliseconds: what `done` waits for may come about
// as the loop lets the page run (a frame's end), with nothing to wake it.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    const double end = EventLoop::Now() + ms;
    while (!done()) {
        if (EventLoop::Now() >= end)
            return done();
        EventLoop::RunOnce(std::min(end, EventLoop::Now() + 5));
    }
    return true;
}

void PostTask(std::function<void()> task) { EventLoop::Post(std::move(task)); }

// Looks for the box on every pass of the loop, which goes on inside the
// box's own loop.
struct ExpectedBox::State final : EventLoop::Timer {
    BoxKey key;
    SeenBox* seen;
    std::function<void()> whileOpen;
    bool answered = false;

    void Due(double now) override
    {
        due = now + 1;
        if (answered || OpenBoxes() == 0)
            return;
        answered = true;
        if (seen) {
            seen->caption = TakeText(OpenBoxField(0));
            seen->text = TakeText(OpenBoxField(1));
            seen->buttons.clear();
            for (int i = 0; char16_t* button = OpenBoxField(2 + i); ++i)
                seen->buttons.push_back(TakeText(button));
            ++seen->count;
        }
        if (whileOpen)
            whileOpen();
        // Enter presses the focused button; Escape goes to the box; the
        // close button is the one in its title.
        EM_ASM(
            {
                var dialogs = document.querySelectorAll("dialog[open]");
                var dialog = dialogs[dialogs.length - 1];
                if ($0 == 1)
                    dialog.dispatchEvent(new KeyboardEvent("keydown", {key : "Escape", bubbles : true}));
                else if ($0 == 2)
                    dialog.querySelector(".lk-box-close").click();
                else if (dialog.contains(document.activeElement))
                    document.activeElement.click();
            },
            int(key));
    }
};

ExpectedBox::ExpectedBox(BoxKey key, SeenBox* seen, std::function<void()> whileOpen) : state_(new State)
{
    state_->key = key;
    state_->seen = seen;
    state_->whileOpen = std::move(whileOpen);
    state_->due = EventLoop::Now();
    EventLoop::AddTimer(*state_);
}

ExpectedBox::~ExpectedBox()
{
    EventLoop::RemoveTimer(*state_);
    if (!state_->answered)
        ADD_FAILURE() << "no box came";
}

void GiveFocus(TForm& form)
{
    if (!EM_ASM_INT({ return !document.getElementById("lk-" + $0).hidden; }, form.Native()->id))
        form.Show();
    EM_ASM({ document.getElementById("lk-" + $0).focus(); }, form.Native()->id);
    // The focus event reaches the form from the loop.
    WaitUntil([] { return EM_ASM_INT({ return LK.queue.length; }) == 0; }, 10000);
}

// The page has no close box of its own: the request comes as a window
// system's would.
void RequestClose(TForm& form) { Toolkit::CloseRequested(form); }

// What the canvas holds, which the browser shows at its next frame.
std::uint32_t ScreenPixel(TImage& image, int x, int y)
{
    return std::uint32_t(EM_ASM_INT(
        {
            var canvas = document.getElementById("lk-" + $0);
            if (!canvas || !canvas.width)
                return 0x1000000;
            var d = canvas.getContext("2d").getImageData($1, $2, 1, 1).data;
            return (d[0] << 16) | (d[1] << 8) | d[2];
        },
        image.Native()->id, x, y));
}

void ClickButton(TButton& button)
{
    EM_ASM({ document.getElementById("lk-" + $0).click(); }, button.Native()->id);
    EventLoop::RunOnce();
}

}  // namespace Contract
