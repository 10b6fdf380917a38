#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/TComponent.h"
#include "platform/TForm.h"

class FocusRecord;
class Pacing;

// The toolkit's side of the application. Each implementation of the layer
// defines it in its own folder; common/Toolkit.h says what it owes.
class NativeApplication;

// The application object: owns the forms, runs the event loop and reports
// errors that escape event handlers. Made by RunApplication, after the
// toolkit is up.
class TApplication : public TComponent {
public:
    explicit TApplication(std::u16string_view exePath);
    ~TApplication() override;

    void Initialize() {}
    template <class T> void CreateForm(T*& reference)
    {
        reference = new T(this);
        if (!mainForm_)
            mainForm_ = reference;
    }
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // The main window is gone without being closed (another program destroyed
    // it): says so in one line on stderr and ends the event loop, every
    // nested one too, with exit code 1.
    void MainWindowLost();
    int ExitCode() const { return exitCode_; }

    // The desktop's log-off or shut-down query: the main window's CloseQuery
    // alone. On consent the program ends with the session, without asking
    // again; on refusal the desktop is told that the program objects. When
    // the session ends without such a query, the program ends with it too,
    // with exit code 0 and without asking.
    bool QueryEndSession();

    const String& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Every event handler runs through here: an error that escapes it is
    // shown, and the event loop goes on.
    void Call(const std::function<void()>& handler);
    void HandleException(const std::exception& error);

    // For the layer itself. The last window of ours that had the keyboard
    // focus, which decides what counts as an activation; whether anything
    // draws, which paces the timers; a form going away.
    FocusRecord& FocusedWindow() const { return *focusedWindow_; }
    Pacing& DrawingPacing() const { return *pacing_; }
    void FormDestroyed(const TForm& form);

private:
    friend struct Toolkit;
    String title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int exitCode_ = 0;
    std::unique_ptr<FocusRecord> focusedWindow_;
    std::unique_ptr<Pacing> pacing_;
    NativeApplication* native_ = nullptr;  // made and deleted by the toolkit
};

extern TApplication* Application;

// The executable's file name, cut before its first "." with every character
// after the first in lower case: "C:\\APP\\CURVE.EXE" gives "Curve".
String DefaultTitle(std::u16string_view exePath);

// The error box's text: the message with a full stop appended unless its
// last character sorts at or below ".".
String ErrorBoxText(std::string_view message);

// The run-time around an entry routine: sets up the floating-point unit and
// the application object, runs `body`, and reports an error escaping it in
// the "Application Error" box. Returns the process exit code: 0, or 1 after
// such an error or when the main window was lost. Where no window can be
// opened at all (no display, no such window system, a display of too few
// colours) it says what is missing in a line or two on stderr, each starting
// with the title and a colon, and ends the process with exit code 1.
int RunApplication(int argc, char* argv[], const std::function<void()>& body);
