#include "platform/Dialogs.h"

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "web/ModalBox.h"

void Toolkit::ShowMessageBox(const String& title, std::u16string_view text)
{
    RunBox(BoxIcon::None, title, text, BoxOk, BoxOk);
}

int MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    BoxIcon icon = BoxIcon::None;
    std::u16string_view caption = Application ? std::u16string_view(Application->Title()) : u"";
    switch (type) {
    case TMsgDlgType::mtConfirmation:
        icon = BoxIcon::Question;
        caption = u"Confirm";
        break;
    }
    const int shown = (buttons & mbYes ? BoxYes : 0) | (buttons & mbNo ? BoxNo : 0);
    switch (RunBox(icon, caption, message, shown, shown & BoxNo ? BoxNo : BoxClosed)) {
    case BoxYes: return mrYes;
    case BoxNo: return mrNo;
    default: return mrCancel;
    }
}
