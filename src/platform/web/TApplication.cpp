#include "platform/TApplication.h"

#include <string>

#include "rtl/SysUtils.h"
#include "web/ModalBox.h"
#include "web/Page.h"

void TApplication::HandleException(const std::exception& error)
{
    RunBox(BoxIcon::Stop, title_, ErrorBoxText(error.what()), BoxOk, BoxOk);
}

namespace {

String Widen(std::string_view text)
{
    String out;
    for (const char c : text)
        out += char16_t(static_cast<unsigned char>(c));
    return out;
}

// The box of an error that ended the program before its window was up.
void ShowApplicationError(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    String message = ErrorBoxText(error.what());
    if (message.empty() || message.back() != u'.')
        message += u'.';
    const String text = u"Exception " + Widen(known ? known->ClassName() : "Exception") +
        u" in module lemniskata.wasm at 00000000.\n" + message + u"\n";
    RunBox(BoxIcon::Stop, u"Application Error", text, BoxOk, BoxOk);
}

}  // namespace

// The page is the program's one window, with nothing to set up for numbers:
// the core's arithmetic is its own. The program file is lemniskata.js, which
// gives the title; the page says when the program has ended.
int RunApplication(int /*argc*/, char* /*argv*/[], const std::function<void()>& body)
{
    lk_start();
    int exitCode = 0;
    {
        TApplication app(u"lemniskata.js");
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            ShowApplicationError(error);
            exitCode = 1;
        }
    }
    lk_ended(exitCode);
    return exitCode;
}
