#include "platform/Dialogs.h"

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "win32/ModalBox.h"

void Toolkit::ShowMessageBox(const String& title, std::u16string_view message)
{
    ModalBox box(ModalBox::Icon::None, title, String(message), {{u"OK", 1}}, 1, 1);
    box.Run();
}

int MessageDlg(std::u16string_view message, TMsgDlgType /*type*/, TMsgDlgButtons buttons, int /*helpContext*/)
{
    // A confirmation, the one type there is: "Confirm" and the question mark.
    std::vector<ModalBox::Button> choices;
    if (buttons & mbYes)
        choices.push_back({u"&Yes", mrYes});
    if (buttons & mbNo)
        choices.push_back({u"&No", mrNo});
    const int escape = (buttons & mbNo) ? mrNo : mrCancel;
    ModalBox box(ModalBox::Icon::Question, u"Confirm", String(message), std::move(choices), escape, mrCancel);
    return box.Run();
}
