#include "platform/TApplication.h"

#include <cstdio>
#include <string>

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/ModalBox.h"
#include "web/Native.h"
#include "web/Page.h"

void Toolkit::StartApplication(TApplication& app)
{
    lk_start();
    app.native_ = new NativeApplication;
}

void Toolkit::EndApplication(TApplication& app)
{
    delete app.native_;
    app.native_ = nullptr;
}

int Toolkit::RunLoop(TApplication& /*app*/) { return EventLoop::Run(); }

// The handler that asked finishes first; then the loop ends.
void Toolkit::PostQuit() { EventLoop::Quit(0); }

void Toolkit::QuitNow(int exitCode) { EventLoop::Quit(exitCode); }

// The page's console, as an error.
void Toolkit::WriteErrorLine(std::u16string_view line)
{
    std::string text;
    for (const char16_t c : line)
        text += c < 0x80 ? char(c) : '?';
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

std::u16string_view Toolkit::LineBreak() { return u"\n"; }

void Toolkit::ShowErrorBox(const String& title, const String& text)
{
    RunBox(BoxIcon::Stop, title, text, BoxOk, BoxOk);
}

void Toolkit::ShowApplicationErrorBox(const String& text)
{
    RunBox(BoxIcon::Stop, u"Application Error", text, BoxOk, BoxOk);
}

// A browser has no log-off query: the question is the main window's alone.
bool TApplication::QueryEndSession() { return !mainForm_ || mainForm_->CloseQuery(); }

// The page is the program's one window, with nothing to set up for numbers:
// the core's arithmetic is its own. The program file is lemniskata.js, which
// gives the title; the page says when the program has ended.
int RunApplication(int /*argc*/, char* /*argv*/[], const std::function<void()>& body)
{
    int exitCode = 0;
    {
        TApplication app(u"lemniskata.js");
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            // WebAssembly has no code addresses to give.
            Toolkit::ShowApplicationErrorBox(ApplicationErrorText(error, u"lemniskata.wasm", nullptr));
            exitCode = 1;
        }
    }
    lk_ended(exitCode);
    return exitCode;
}
