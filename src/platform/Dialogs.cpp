/*
 * Shows modal message boxes in the application's style on top of ModalBox. MessageDlg turns the
 * type into icon and caption, adds a button for each flag set, runs the box and translates the
 * clicked button back into an mr result. One table serves both directions, so flag, button and
 * result cannot drift apart.
 */
#include "platform/Dialogs.h"

#include <QPushButton>

#include "platform/ModalBox.h"
#include "platform/QtString.h"
#include "platform/TApplication.h"

void ShowMessage(std::u16string_view message)
{
    ModalBox box(QMessageBox::NoIcon, ToQString(Application->Title()), ToQString(message), QMessageBox::Ok);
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
    case TMsgDlgType::mtWarning:
        icon = QMessageBox::Warning;
        caption = QStringLiteral("Warning");
        break;
    case TMsgDlgType::mtError:
        icon = QMessageBox::Critical;
        caption = QStringLiteral("Error");
        break;
    case TMsgDlgType::mtInformation:
        icon = QMessageBox::Information;
        caption = QStringLiteral("Information");
        break;
    case TMsgDlgType::mtConfirmation:
        icon = QMessageBox::Question;
        caption = QStringLiteral("Confirm");
        break;
    case TMsgDlgType::mtCustom: break;
    }
    ModalBox box(icon, caption, ToQString(message));

    struct Choice {
        TMsgDlgButtons flag;
        QMessageBox::StandardButton button;
        int result;
    };
    static constexpr Choice Choices[] = {
        {mbYes, QMessageBox::Yes, mrYes},
        {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel},
    };
    // Table order decides, not the caller's: the first button added becomes the default, the last
    // of No and Cancel the escape button. Yes with No gives Yes and No.
    QPushButton* defaultButton = nullptr;
    QPushButton* escapeButton = nullptr;
    for (const Choice& c : Choices) {
        if (!(buttons & c.flag))
            continue;
        QPushButton* b = box.AddButton(c.button);
        if (!defaultButton)
            defaultButton = b;
        if (c.flag == mbNo || c.flag == mbCancel)
            escapeButton = b;
    }
    if (defaultButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton)
        box.setEscapeButton(escapeButton);
    box.Run();

    // Must come before the clicked button is looked at: Qt reports the escape button when a box is
    // closed, which would turn closing into No.
    if (box.ClosedItself())
        return mrCancel;
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : Choices)
        if (c.button == clicked)
            return c.result;
    return mrCancel;
}
