#include "common/Toolkit.h"
#include "win32/ModalBox.h"

int Toolkit::RunBox(const BoxSpec& spec)
{
    ModalBox::Icon icon = ModalBox::Icon::None;
    switch (spec.icon) {
    case BoxSpec::Icon::None: break;
    case BoxSpec::Icon::Question: icon = ModalBox::Icon::Question; break;
    case BoxSpec::Icon::Stop: icon = ModalBox::Icon::Error; break;
    }
    std::vector<ModalBox::Button> buttons;
    for (const BoxSpec::Choice& choice : spec.choices)
        buttons.push_back({String(ButtonText(choice.button)), choice.result});
    ModalBox box(icon, String(spec.caption), String(spec.text), std::move(buttons), spec.defaultResult,
                 spec.escapeResult, spec.closeResult);
    // Owned by no window, a box is modal to all of them.
    return spec.ownerless ? box.Run(nullptr) : box.Run();
}
