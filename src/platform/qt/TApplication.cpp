#include "platform/TApplication.h"

#include <fpu_control.h>

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QSessionManager>
#include <QTimer>

#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "qt/ModalBox.h"
#include "qt/Native.h"
#include "qt/QtString.h"
#include "qt/Typeface.h"
#include "rtl/SysUtils.h"

namespace {

// Installed once the user has agreed to end the session.
class SessionEnd final : public QObject {
public:
    explicit SessionEnd(TApplication& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        app_.Terminate();
        return true;
    }

private:
    TApplication& app_;
};

}  // namespace

TApplication::TApplication(std::u16string_view exePath)
    : TComponent(nullptr),
      title_(DefaultTitle(exePath)),
      focusedWindow_(std::make_unique<FocusRecord>()),
      pacing_(std::make_unique<Pacing>()),
      native_(std::make_unique<NativeApplication>())
{
    Application = this;
    QApplication::setApplicationName(ToQString(title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("lemniskata"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The window has a font of its own (WindowFont); the message boxes take
    // the application's, which starts in the same face and height.
    QFont font = QApplication::font();
    font.setFamily(UiFamily());
    font.setPixelSize(11);
    QApplication::setFont(font);

    // Log-off or shut-down: the same question as any other close, and a
    // desktop that restores sessions does not start the program again.
    native_->session = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, native_->session.get(),
                     [this](QSessionManager& manager) {
                         manager.setRestartHint(QSessionManager::RestartNever);
                         if (manager.allowsInteraction() && !QueryEndSession())
                             manager.cancel();
                     });
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, native_->session.get(),
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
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
    exitCode_ = QApplication::exec();
}

void TApplication::Terminate()
{
    // Posted, so the handler that asked finishes first; then the loop ends.
    terminated_ = true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void TApplication::MainWindowLost()
{
    if (terminated_ && exitCode_ != 0)
        return;
    std::fprintf(stderr, "%s: the main window was destroyed by another program\n",
                 ToQString(title_).toLocal8Bit().constData());
    std::fflush(stderr);
    terminated_ = true;
    exitCode_ = 1;
    QCoreApplication::exit(1);
}

bool TApplication::QueryEndSession()
{
    const bool consent = !mainForm_ || mainForm_->CloseQuery();
    if (!consent)
        native_->sessionEnd.reset();
    else if (!native_->sessionEnd) {
        // The session's end reaches the program as a request to quit, which
        // would close, and so ask about, every window once more.
        native_->sessionEnd = std::make_unique<SessionEnd>(*this);
        qApp->installEventFilter(native_->sessionEnd.get());
    }
    return consent;
}

void TApplication::HandleException(const std::exception& error)
{
    ModalBox box(QMessageBox::Critical, ToQString(title_), ToQString(ErrorBoxText(error.what())), QMessageBox::Ok);
    box.Run();
}

namespace {

void ShowApplicationError(const std::exception& error, const QString& module)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    const QString className = QString::fromLatin1(known ? known->ClassName() : "Exception");
    QString message = QString::fromUtf8(error.what());
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    const QString text = QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
                             .arg(className, module)
                             .arg(quintptr(__builtin_return_address(0)), 16, 16, QLatin1Char('0'))
                             .arg(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(ButtonText(QMessageBox::Ok));
    box.exec();
}

}  // namespace

int RunApplication(int argc, char* argv[], const std::function<void()>& body)
{
    // Extended precision, round to nearest, every exception masked: errors
    // that matter are checked where they can arise.
    fpu_control_t cw = _FPU_DEFAULT;
    _FPU_SETCW(cw);

    // Nothing is taken from the command line: Qt sees only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication qt(qtArgc, qtArgv);
    const QString exePath = QCoreApplication::applicationFilePath();

    int exitCode = 0;
    {
        TApplication app(FromQString(exePath));
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            ShowApplicationError(error, exePath.section(QLatin1Char('/'), -1));
            exitCode = 1;
        }
    }
    return exitCode;
}
