// The parts of the application object that are the same on every toolkit.
#include <cstdint>
#include <cstdio>

#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "rtl/SysUtils.h"

namespace {

// Lower case for the letters a program's file name is likely to hold: Latin
// (Czech included), Greek and Cyrillic. Anything else stays as it is.
char16_t ToLower(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return char16_t(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return char16_t(c + 0x50);
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A pairs each capital with the small letter after it;
    // from U+0139 to U+0148 and from U+0179 on, capitals stand at odd places.
    if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        if ((c % 2 == 1) == oddCapitals)
            return char16_t(c + 1);
    }
    return c;
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
String FromUtf8(std::string_view text)
{
    String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1
            : (byte >> 5) == 0x6       ? 2
            : (byte >> 4) == 0xE       ? 3
            : (byte >> 3) == 0x1E      ? 4
                                       : 0;
        std::uint32_t code = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += std::size_t(length);
        if (code >= 0x10000) {
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
    }
    return out;
}

}  // namespace

TApplication* Application = nullptr;

TApplication::TApplication(std::u16string_view exePath)
    : TComponent(nullptr),
      title_(DefaultTitle(exePath)),
      focusedWindow_(std::make_unique<FocusRecord>()),
      pacing_(std::make_unique<Pacing>())
{
    Application = this;
    Toolkit::StartApplication(*this);
}

TApplication::~TApplication()
{
    DestroyComponents();
    Toolkit::EndApplication(*this);
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    terminated_ = false;
    exitCode_ = 0;
    if (mainForm_)
        mainForm_->Show();
    // A lost main window has set the exit code before the loop ended.
    const int loopExitCode = Toolkit::RunLoop(*this);
    if (exitCode_ == 0)
        exitCode_ = loopExitCode;
}

void TApplication::Terminate()
{
    terminated_ = true;
    Toolkit::PostQuit();
}

void TApplication::MainWindowLost()
{
    if (terminated_ && exitCode_ != 0)
        return;
    Toolkit::WriteErrorLine(title_ + u": the main window was destroyed by another program");
    terminated_ = true;
    exitCode_ = 1;
    Toolkit::QuitNow(1);
}

void TApplication::HandleException(const std::exception& error)
{
    ShowErrorBox(title_, ErrorBoxText(error.what()), false);
}

String DefaultTitle(std::u16string_view exePath)
{
    const auto slash = exePath.find_last_of(u"/\\");
    std::u16string_view name = slash == std::u16string_view::npos ? exePath : exePath.substr(slash + 1);
    name = name.substr(0, name.find(u'.'));
    String title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = ToLower(title[i]);
    return title;
}

String ErrorBoxText(std::string_view message)
{
    String text = FromUtf8(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

String ApplicationErrorText(const std::exception& error, std::u16string_view module, const void* address)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    const std::string_view className = known ? known->ClassName() : "Exception";
    // Unlike the error box's, this message ends with a full stop whatever
    // its last character.
    String message = FromUtf8(error.what());
    if (message.empty() || message.back() != u'.')
        message += u'.';
    // Sixteen hexadecimal digits, as printf's "%016llX" would give them;
    // the page has no printf to spare.
    String digits(16, u'0');
    for (auto bits = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)), i = 16ull; i-- > 0;
         bits >>= 4)
        digits[i] = u"0123456789ABCDEF"[bits & 0xF];
    const std::u16string_view lineBreak = Toolkit::LineBreak();
    String text = u"Exception ";
    text.append(className.begin(), className.end());
    text += u" in module ";
    text += module;
    text += u" at ";
    text += digits;
    text += u".";
    text += lineBreak;
    text += message;
    text += lineBreak;
    return text;
}

int RunEntryRoutine(std::u16string_view exePath, std::u16string_view module, const std::function<void()>& body)
{
    int exitCode = 0;
    {
        TApplication app(exePath);
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
#ifdef __wasm__
            const void* address = nullptr;  // WebAssembly has no code addresses to give
#else
            const void* address = __builtin_return_address(0);
#endif
            ShowErrorBox(u"Application Error", ApplicationErrorText(error, module, address), true);
            exitCode = 1;
        }
    }
    return exitCode;
}

bool TApplication::QueryEndSession() { return !mainForm_ || mainForm_->CloseQuery(); }

void TApplication::Call(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("Unknown error"));
    }
}

void TApplication::FormDestroyed(const TForm& form)
{
    focusedWindow_->Forget(form.Native());
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}
