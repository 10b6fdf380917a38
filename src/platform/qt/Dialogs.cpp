/*
 * Shows a request as a Qt message box, waits for the user, and turns the clicked button back into
 * the caller's own result number.
 */
#include <QPushButton>

#include "common/Toolkit.h"
#include "qt/ModalBox.h"
#include "qt/QtString.h"

int Toolkit::RunBox(const BoxSpec& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case BoxSpec::Icon::None: break;
    case BoxSpec::Icon::Question: icon = QMessageBox::Question; break;
    case BoxSpec::Icon::Stop: icon = QMessageBox::Critical; break;
    }
    ModalBox box(icon, ToQString(request.caption), ToQString(request.text), request.ownerless);
    // Results are the caller's numbers, not Qt's, so each button is kept with the result it stands
    // for.
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const BoxSpec::Choice& choice : request.choices) {
        QMessageBox::StandardButton standard = QMessageBox::Ok;
        switch (choice.button) {
        case BoxSpec::Button::Ok: break;
        case BoxSpec::Button::Yes: standard = QMessageBox::Yes; break;
        case BoxSpec::Button::No: standard = QMessageBox::No; break;
        }
        QPushButton* button = box.AddButton(standard, ToQString(ButtonText(choice.button)));
        buttons.emplace_back(button, choice.result);
        // Both tests may pick the same button, as when a lone OK is the default and the escape
        // result.
        if (choice.result == request.defaultResult)
            box.setDefaultButton(button);
        if (choice.result == request.escapeResult)
            box.setEscapeButton(button);
    }
    box.Run();
    // Asked before the buttons, since QMessageBox can report its escape button as clicked when the
    // user clicked none.
    if (box.ClosedItself())
        return request.closeResult;
    for (const auto& [button, result] : buttons)
        if (box.clickedButton() == button)
            return result;
    // Reached when the clicked button is none of those added above.
    return request.closeResult;
}
