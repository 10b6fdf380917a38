/*
 * Turns a BoxSpec into a ModalBox, with its icon, texts and choices carried over, and returns the
 * result number the box ends with; the call blocks in the box's own message loop until then.
 */
#include "common/Toolkit.h"
#include "win32/ModalBox.h"

int Toolkit::RunBox(const BoxSpec& request)
{
    ModalBox::Icon icon = ModalBox::Icon::None;
    switch (request.icon) {
    case BoxSpec::Icon::None: break;
    case BoxSpec::Icon::Question: icon = ModalBox::Icon::Question; break;
    case BoxSpec::Icon::Stop: icon = ModalBox::Icon::Error; break;
    }
    std::vector<ModalBox::Button> buttons;
    // Each choice keeps its result number, which is what the box matches against `defaultResult`;
    // positions play no part.
    for (const BoxSpec::Choice& choice : request.choices)
        buttons.push_back({String(ButtonText(choice.button)), choice.result});
    ModalBox box(icon, String(request.caption), String(request.text), std::move(buttons), request.defaultResult,
                 request.escapeResult, request.closeResult);
    // Owned by no window, a box is modal to all of them.
    return request.ownerless ? box.Run(nullptr) : box.Run();
}
