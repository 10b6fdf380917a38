#include "platform/TApplication.h"

#include <emscripten/console.h>

#include <string>

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/ModalBox.h"
#include "web/Native.h"
#include "web/Page.h"

void Toolkit::StartApplication(TApplication& /*app*/) { lk_start(); }

void Toolkit::EndApplication(TApplication& /*app*/) {}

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
    emscripten_console_error(text.c_str());
}

std::u16string_view Toolkit::LineBreak() { return u"\n"; }

// The page is the program's one window, with nothing to set up for numbers:
// the core's arithmetic is its own. The program file is lemniskata.js, which
// gives the title; the page says when the program has ended.
int RunApplication(int /*argc*/, char* /*argv*/[], const std::function<void()>& body)
{
    const int exitCode = RunEntryRoutine(u"lemniskata.js", u"lemniskata.wasm", body);
    lk_ended(exitCode);
    return exitCode;
}
