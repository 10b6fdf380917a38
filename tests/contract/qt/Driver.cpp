// The contract suite's driver on Qt: real widgets and boxes under the
// offscreen platform, real keys and clicks.
#include "Driver.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "TestSupport.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "qt/QtAccess.h"
#include "qt/QtString.h"

namespace Contract {

// The leading `::` picks the global helper; without it the call would find this function and
// recurse for ever.
bool WaitUntil(const std::function<bool()>& done, int ms) { return ::WaitUntil(done, ms); }

// A zero timeout leaves the task to the event loop, so it never runs inside this call.
void PostTask(std::function<void()> task) { QTimer::singleShot(0, qApp, std::move(task)); }

struct ExpectedBox::State {
    ::ExpectedBox box;
};

ExpectedBox::ExpectedBox(BoxKey key, SeenBox* seen, std::function<void()> whileOpen)
    : state_(new State{::ExpectedBox([=](QMessageBox& box) {
          if (seen) {
              ::SeenBox qt;
              Record(box, qt);
              seen->caption = FromQString(qt.caption);
              seen->text = FromQString(qt.text);
              // The buttons are those of the latest box, while `count` adds up over all boxes
              // recorded in the same `seen`.
              seen->buttons.clear();
              for (const QString& button : qt.buttons)
                  seen->buttons.push_back(FromQString(button));
              ++seen->count;
          }
          // Runs while the box is still open, after it is recorded and before the key or the close
          // ends it.
          if (whileOpen)
              whileOpen();
          if (key == BoxKey::Close)
              box.close();
          else
              PressKey(box, key == BoxKey::Enter ? Qt::Key_Return : Qt::Key_Escape);
      })})
{
}

ExpectedBox::~ExpectedBox() = default;

void GiveFocus(TForm& form)
{
    QWidget* window = QtWidget(form);
    if (!window->isVisible())
        form.Show();
    // Activation may arrive only through the event loop, hence the wait; a timeout is not reported
    // here and shows in the caller's own checks.
    window->activateWindow();
    ::WaitUntil([window] { return QApplication::activeWindow() == window; }, 10000);
}

void RequestClose(TForm& form) { QtWidget(form)->close(); }

void ClickButton(TButton& button) { QTest::mouseClick(QtWidget(button), Qt::LeftButton); }

// What the window's backing store holds, which is what the offscreen
// platform shows.
std::uint32_t ScreenPixel(TImage& image, int x, int y)
{
    QWidget* view = QtWidget(image);
    QWidget* window = view->window();
    // The grab takes window coordinates: pixel (5, 5) of an image at (10, 10) in its window is
    // read at (15, 15).
    const QPoint at = view->mapTo(window, QPoint(x, y));
    const QImage shot = window->screen()->grabWindow(window->winId(), at.x(), at.y(), 1, 1).toImage();
    return shot.isNull() ? NotShown : shot.pixel(0, 0) & 0xFFFFFFu;
}

}  // namespace Contract
