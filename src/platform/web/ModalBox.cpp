#include "web/ModalBox.h"

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "web/EventLoop.h"
#include "web/Page.h"

namespace {

// The page's box knows its buttons by a bit each, in this order: OK, Yes, No.
int Bit(BoxSpec::Button button)
{
    switch (button) {
    case BoxSpec::Button::Yes: return 2;
    case BoxSpec::Button::No: return 4;
    case BoxSpec::Button::Ok: break;
    }
    return 1;
}

}  // namespace

int RunPageBox(const BoxSpec& request)
{
    int buttons = 0, preferred = 0, escape = -1;
    for (const BoxSpec::Choice& choice : request.choices) {
        buttons |= Bit(choice.button);
        if (choice.result == request.defaultResult)
            preferred = Bit(choice.button);
        if (choice.result == request.escapeResult)
            escape = Bit(choice.button);
    }
    const char marker = 0;  // the box, as the focused-window record knows it
    FocusRecord::Scope scope(Application ? &Application->FocusedWindow() : nullptr, &marker);
    const int id = lk_box_open(int(request.icon), request.caption.data(), int(request.caption.size()),
                               request.text.data(), int(request.text.size()), buttons, preferred, escape);
    int answer = 0;
    // A program that ends (its main window lost) ends every box with it.
    while ((answer = lk_box_result(id)) == 0 && !EventLoop::Quitting())
        EventLoop::RunOnce();
    scope.Restore();
    lk_box_close(id);
    for (const BoxSpec::Choice& choice : request.choices)
        if (answer == Bit(choice.button))
            return choice.result;
    return request.closeResult;
}
