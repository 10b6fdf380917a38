#pragma once
// What the layer's contract suite needs of the toolkit under it beyond the
// layer's own headers. Each toolkit's driver (qt/, win32/, web/, null/) plays the
// user and the window system on that toolkit's real windows, boxes and
// clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/TComponent.h"

class TButton;
class TForm;
class TImage;

namespace Contract {

// Runs the event loop, ticks included, until `done` holds or `ms` pass on
// the toolkit's clock; whether it holds.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000);

// Runs `task` from the event loop, once.
void PostTask(std::function<void()> task);

struct SeenBox {
    String caption;
    String text;
    std::vector<String> buttons;  // left to right
    int count = 0;
};

// Enter, Escape, or the box's own close button (as a window manager's).
enum class BoxKey { Enter, Escape, Close };

// Answers the next box of the program with `key`, as the user would, after
// recording it in `seen` and running `whileOpen` inside the box's loop.
// Armed before the action that opens the box; fails the test at the end of
// its scope if no box came.
class [[nodiscard]] ExpectedBox {
public:
    explicit ExpectedBox(BoxKey key, SeenBox* seen = nullptr, std::function<void()> whileOpen = {});
    ~ExpectedBox();
    ExpectedBox(const ExpectedBox&) = delete;
    ExpectedBox& operator=(const ExpectedBox&) = delete;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The window system gives the form's window the keyboard focus (showing it
// first where it is not shown); returns once the focus is there.
void GiveFocus(TForm& form);
// The window system asks the form to close (its close box, Alt+F4).
void RequestClose(TForm& form);
// The user clicks the button, which is on a shown form.
void ClickButton(TButton& button);

// The colour (0xRRGGBB) the screen shows at (x, y) of the image, read from
// what the window system shows, not from the image's bitmap; NotShown where
// it shows nothing yet.
constexpr std::uint32_t NotShown = 0x1000000;
std::uint32_t ScreenPixel(TImage& image, int x, int y);

}  // namespace Contract
