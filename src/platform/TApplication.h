#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/TComponent.h"
#include "platform/TForm.h"

class Pacing;
class QObject;
class QWidget;

// The application object: owns the forms, runs the event loop and reports
// errors that escape event handlers. Needs a QApplication to exist.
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
    // again; on refusal the desktop is told that the program objects.
    bool QueryEndSession();

    const String& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Every event handler runs through here: an error that escapes it is
    // shown, and the event loop goes on.
    void Call(const std::function<void()>& handler);
    void HandleException(const std::exception& error);

private:
    friend Pacing* ApplicationPacing();
    friend class TForm;  // the focused-window record and the main form
    friend class ModalBox;  // the focused-window record

    // The last window of ours that had the keyboard focus: a form's window
    // or a box. Only our own windows and boxes change it; returns true when
    // it changed.
    bool NoteFocusedWindow(const QWidget* window);
    const QWidget* FocusedWindow() const { return focusedWindow_; }
    void SetFocusedWindow(const QWidget* window) { focusedWindow_ = window; }
    void FormDestroyed(const TForm& form);

    String title_;
    TForm* mainForm_ = nullptr;
    const QWidget* focusedWindow_ = nullptr;
    bool terminated_ = false;
    std::unique_ptr<Pacing> pacing_;  // whether the timers' ticks draw
    int exitCode_ = 0;
    std::unique_ptr<QObject> session_;  // the session manager's requests
    std::unique_ptr<QObject> sessionEnd_;  // ends the program when the session does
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
// such an error or when the main window was lost.
int RunApplication(int argc, char* argv[], const std::function<void()>& body);
