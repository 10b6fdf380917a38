#include "web/ModalBox.h"

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "web/EventLoop.h"
#include "web/Page.h"

int RunBox(BoxIcon icon, std::u16string_view caption, std::u16string_view text, int buttons, int escape)
{
    const char marker = 0;  // the box, as the focused-window record knows it
    FocusRecord::Scope scope(Application ? &Application->FocusedWindow() : nullptr, &marker);
    const int id =
        lk_box_open(int(icon), caption.data(), int(caption.size()), text.data(), int(text.size()), buttons, escape);
    int answer = 0;
    // A program that ends (its main window lost) ends every box with it.
    while ((answer = lk_box_result(id)) == 0 && !EventLoop::Quitting())
        EventLoop::RunOnce();
    scope.Restore();
    lk_box_close(id);
    return answer == 0 ? BoxClosed : answer;
}
