#include "platform/Dialogs.h"

#include <QPushButton>

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "qt/ModalBox.h"
#include "qt/QtString.h"

void Toolkit::ShowMessageBox(const String& title, std::u16string_view message)
{
    ModalBox box(QMessageBox::NoIcon, ToQString(title), ToQString(message), QMessageBox::Ok);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    box.setDefaultButton(static_cast<QPushButton*>(ok));
    box.setEscapeButton(ok);
    box.Run();
}

int MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = ToQString(Application->Title());
    switch (type) {
    case TMsgDlgType::mtConfirmation:
        icon = QMessageBox::Question;
        caption = QStringLiteral("Confirm");
        break;
    }
    ModalBox box(icon, caption, ToQString(message));
    QPushButton* yes = buttons & mbYes ? box.AddButton(QMessageBox::Yes) : nullptr;
    QPushButton* no = buttons & mbNo ? box.AddButton(QMessageBox::No) : nullptr;
    if (QPushButton* first = yes ? yes : no)
        box.setDefaultButton(first);
    if (no)
        box.setEscapeButton(no);
    box.Run();

    if (box.ClosedItself())
        return mrCancel;
    if (yes && box.clickedButton() == yes)
        return mrYes;
    if (no && box.clickedButton() == no)
        return mrNo;
    return mrCancel;
}
