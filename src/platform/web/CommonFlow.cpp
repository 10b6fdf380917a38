// The application's and the controls' flow that every toolkit has in the
// same words: the application object's life, its loop's start and end, a
// button's click and a form's end.
#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "web/EventLoop.h"
#include "web/Native.h"

TApplication::TApplication(std::u16string_view exePath)
    : TComponent(nullptr),
      title_(DefaultTitle(exePath)),
      focusedWindow_(std::make_unique<FocusRecord>()),
      pacing_(std::make_unique<Pacing>()),
      native_(std::make_unique<NativeApplication>())
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    terminated_ = false;
    exitCode_ = 0;
    if (mainForm_)
        mainForm_->Show();
    while (!terminated_)
        EventLoop::RunOnce();
}

// The handler that asked finishes first; then the loop ends.
void TApplication::Terminate() { terminated_ = true; }

void TApplication::MainWindowLost()
{
    if (terminated_ && exitCode_ != 0)
        return;
    terminated_ = true;
    exitCode_ = 1;
}

bool TApplication::QueryEndSession() { return !mainForm_ || mainForm_->CloseQuery(); }

TForm::~TForm()
{
    // The controls' elements live inside the window's: destroy them first.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(*this);
}

void TButton::Click()
{
    if (OnClick)
        Application->Call([this] { OnClick(this); });
}
