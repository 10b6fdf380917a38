// The program's boxes: what each says, its buttons, and what each key
// answers. The toolkit only shows them (Toolkit::RunBox).
#include "platform/Dialogs.h"

#include "common/Toolkit.h"
#include "platform/TApplication.h"

namespace {

constexpr int mrOk = 1;
constexpr BoxSpec::Choice Ok[] = {{BoxSpec::Button::Ok, mrOk}};

}  // namespace

std::u16string_view ButtonText(BoxSpec::Button button)
{
    switch (button) {
    case BoxSpec::Button::Yes: return u"&Yes";
    case BoxSpec::Button::No: return u"&No";
    case BoxSpec::Button::Ok: break;
    }
    return u"OK";
}

// Captioned with the title, or with nothing where no application is made yet.
void ShowMessage(std::u16string_view message)
{
    BoxSpec box;
    box.caption = Application ? std::u16string_view(Application->Title()) : u"";
    box.text = message;
    box.choices = Ok;
    box.defaultResult = box.escapeResult = box.closeResult = mrOk;
    Toolkit::RunBox(box);
}

int MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    BoxSpec box;
    switch (type) {
    case TMsgDlgType::mtConfirmation:
        box.caption = u"Confirm";
        box.icon = BoxSpec::Icon::Question;
        break;
    }
    box.text = message;
    BoxSpec::Choice choices[2];
    std::size_t count = 0;
    if (buttons & mbYes)
        choices[count++] = {BoxSpec::Button::Yes, mrYes};
    if (buttons & mbNo)
        choices[count++] = {BoxSpec::Button::No, mrNo};
    box.choices = std::span(choices, count);
    box.defaultResult = count == 0 ? mrCancel : choices[0].result;
    box.escapeResult = (buttons & mbNo) ? mrNo : mrCancel;
    box.closeResult = mrCancel;
    return Toolkit::RunBox(box);
}

void ShowErrorBox(const String& caption, const String& text, bool ownerless)
{
    BoxSpec box;
    box.caption = caption;
    box.text = text;
    box.icon = BoxSpec::Icon::Stop;
    box.choices = Ok;
    box.defaultResult = box.escapeResult = box.closeResult = mrOk;
    box.ownerless = ownerless;
    try {
        Toolkit::RunBox(box);
    } catch (const std::exception&) {
        Toolkit::WriteErrorLine(caption + u": " + text);  // where not even a box can be made
    }
}
