// Every modal box of ours keeps the platform's button texts whichever box it
// is, and opens centred on the screen in the application's font, not in the
// font of the window it was opened from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

TEST(ModalBox, PlatformTextsCentredInTheApplicationFont)
{
    TForm form(nullptr);
    form.SetCaption(u"Okno");
    form.SetClientSize(400, 300);
    form.SetFontHeight(-11);  // the window's own font, which a box must not take
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));

    struct Row {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
    };
    const Row rows[] = {
        {"ShowMessage", [] { ShowMessage(u"zpráva"); }, {"OK"}},
        {"MessageDlg", [] { MessageDlg(u"Opravdu?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); },
         {"&Yes", "&No"}},
        {"the error box", [] { Application->HandleException(std::runtime_error("chyba")); }, {"OK"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeenBox seen;
        bool applicationFont = false;
        QPoint centreOffset;
        AnswerNextBox([&](QMessageBox& box) {
            Record(box, seen);
            applicationFont = box.font() == QApplication::font(&box);
            centreOffset = box.frameGeometry().center() - box.screen()->geometry().center();
            PressKey(box, Qt::Key_Escape);
        });
        row.open();
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.buttons, row.buttons);
        EXPECT_TRUE(applicationFont);
        EXPECT_LE(std::abs(centreOffset.x()), 1);
        EXPECT_LE(std::abs(centreOffset.y()), 1);
    }
}
