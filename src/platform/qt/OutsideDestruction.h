#pragma once
// Layer-internal: another program destroys a window of ours.
#include <functional>
#include <memory>

class QWidget;

// Another X client may destroy a top-level window of ours (XDestroyWindow, as
// `xdotool windowclose` does). Qt carries on as if the window were still
// there. While the watch lives, `gone` is called (from the event loop, once)
// when that happens to `window`; Qt's later requests on the window that is no
// longer there are then not reported as errors. On other window systems
// nothing can destroy our windows, and nothing is watched.
class OutsideDestruction {
public:
    OutsideDestruction(QWidget& window, std::function<void()> gone);
    ~OutsideDestruction();
    OutsideDestruction(const OutsideDestruction&) = delete;
    OutsideDestruction& operator=(const OutsideDestruction&) = delete;

    class Watcher;

private:
    QWidget& window_;
    std::function<void()> gone_;
};
