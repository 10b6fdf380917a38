// Every modal box of ours belongs to the window it was opened from, and looks
// as if it had no owner: centred on the screen, in the application's font
// rather than the window's. Its texts are the contract suite's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "qt/QtAccess.h"

namespace {

struct OwnedBox {
    const QWidget* parent = nullptr;
    const QWindow* transientParent = nullptr;
    QStringList buttons;
    bool applicationFont = false;
    QPoint centreOffset;  // of the box's frame from the screen's centre
};

void Inspect(QMessageBox& box, OwnedBox& seen)
{
    SeenBox recorded;
    Record(box, recorded);
    seen.buttons = recorded.buttons;
    seen.parent = box.parentWidget();
    seen.transientParent = box.windowHandle() ? box.windowHandle()->transientParent() : nullptr;
    seen.applicationFont = box.font() == QApplication::font(&box);
    seen.centreOffset = box.frameGeometry().center() - box.screen()->geometry().center();
}

}  // namespace

TEST(ModalBox, TransientForTheActiveWindow)
{
    TForm form(nullptr);
    form.SetCaption(u"Okno");
    form.SetClientSize(400, 300);
    form.SetFontHeight(-11);  // the window's own font, which a box must not take
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(form)));

    struct Row {
        const char* name;
        std::function<void()> open;
    };
    const Row rows[] = {
        {"ShowMessage", [] { ShowMessage(u"zpráva"); }},
        {"MessageDlg", [] { MessageDlg(u"Opravdu?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); }},
        {"the error box", [] { Application->HandleException(std::runtime_error("chyba")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedBox seen;
        const auto answer = AnswerNextBox([&](QMessageBox& box) {
            Inspect(box, seen);
            PressKey(box, Qt::Key_Escape);
        });
        row.open();
        EXPECT_EQ(seen.parent, QtWidget(form));
        EXPECT_EQ(seen.transientParent, QtWidget(form)->windowHandle());
        EXPECT_TRUE(seen.applicationFont);
        EXPECT_LE(std::abs(seen.centreOffset.x()), 1);
        EXPECT_LE(std::abs(seen.centreOffset.y()), 1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(form)));
    }
}

// A box opened while another is up belongs to that box, the window the user
// is looking at.
TEST(ModalBox, OpenedOverABoxBelongsToThatBox)
{
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(form)));

    const QWidget* outer = nullptr;
    OwnedBox inner;
    const auto answer = AnswerNextBox([&](QMessageBox& box) {
        outer = &box;
        const auto answerSecond = AnswerNextBox([&](QMessageBox& second) {
            Inspect(second, inner);
            PressKey(second, Qt::Key_Return);
        });
        Application->HandleException(std::runtime_error("chyba"));
        PressKey(box, Qt::Key_Escape);
    });
    ShowMessage(u"zpráva");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(inner.parent, outer);
    EXPECT_EQ(inner.buttons, QStringList{"OK"});
}
