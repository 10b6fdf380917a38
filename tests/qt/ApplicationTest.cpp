#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "rtl/SysUtils.h"

// An error escaping a handler is shown in a stop box captioned with the
// title, and the event loop carries on.
TEST(HandleException, ShowsStopBoxAndTheLoopGoesOn)
{
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_Return, &seen);
    bool ranAfter = false;
    Application->Call([] { throw EOverflow(); });
    QTimer::singleShot(0, [&] { ranAfter = true; });
    EXPECT_TRUE(WaitUntil([&] { return ranAfter; }, 10000));

    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "lemniskata");
    EXPECT_EQ(seen.text, "Floating point overflow.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});

    const auto answerAgain = AnswerWithKey(Qt::Key_Escape, &seen);
    Application->Call([] { throw std::runtime_error("not ours"); });
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.text, "not ours.");
}

TEST(ShowMessage, TitleCaptionNoIconOneOkButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        SeenBox seen;
        const auto answer = AnswerWithKey(key, &seen);
        ShowMessage(u"t musí být číslo.");
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.caption, "lemniskata");
        EXPECT_EQ(seen.text, QString::fromUtf8("t musí být číslo."));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        EXPECT_EQ(seen.defaultButton, "OK");
    }
}

TEST(MessageDlg, ConfirmationLooksAsExpected)
{
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_Escape, &seen);
    MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
    EXPECT_EQ(seen.caption, "Confirm");
    EXPECT_EQ(seen.text, QString::fromUtf8("Opravdu chcete skončit?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, (QStringList{"&Yes", "&No"}));
    EXPECT_EQ(seen.defaultButton, "&Yes");
    EXPECT_EQ(seen.focusedButton, "&Yes");
}

// A GNOME-like desktop's theme puts the affirmative button last and gives
// buttons icons; our boxes keep "&Yes" left of "&No", as plain text.
TEST(MessageDlg, ButtonOrderDoesNotFollowTheDesktop)
{
    class GnomeLike final : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const override
        {
            if (hint == SH_DialogButtonLayout)
                return QDialogButtonBox::GnomeLayout;
            if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };
    const QString original = QApplication::style()->name();
    QApplication::setStyle(new GnomeLike(QStyleFactory::create(original)));
    {  // the desktop's order, for a plain button box
        QDialogButtonBox plain(QDialogButtonBox::Yes | QDialogButtonBox::No);
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        EXPECT_GT(plain.button(QDialogButtonBox::Yes)->x(), plain.button(QDialogButtonBox::No)->x());
    }

    SeenBox seen;
    bool icons = true;
    const auto answer = AnswerNextBox([&](QMessageBox& box) {
        Record(box, seen);
        const QList<QAbstractButton*> buttons = box.buttons();
        icons = std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return !b->icon().isNull(); });
        PressKey(box, Qt::Key_Escape);
    });
    MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
    QApplication::setStyle(original);
    EXPECT_EQ(seen.buttons, (QStringList{"&Yes", "&No"}));
    EXPECT_FALSE(icons);
}

TEST(MessageDlg, EveryWayOfAnswering)
{
    struct Row {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        int result;
    };
    const Row rows[] = {
        {"Enter on the default button", [](QMessageBox& b) { PressKey(b, Qt::Key_Return); }, mrYes},
        {"Space on the focused button", [](QMessageBox& b) { PressKey(b, Qt::Key_Space); }, mrYes},
        {"Y", [](QMessageBox& b) { PressKey(b, Qt::Key_Y); }, mrYes},
        {"Alt+Y", [](QMessageBox& b) { PressKey(b, Qt::Key_Y, Qt::AltModifier); }, mrYes},
        {"Escape", [](QMessageBox& b) { PressKey(b, Qt::Key_Escape); }, mrNo},
        {"N", [](QMessageBox& b) { PressKey(b, Qt::Key_N); }, mrNo},
        {"Alt+N", [](QMessageBox& b) { PressKey(b, Qt::Key_N, Qt::AltModifier); }, mrNo},
        {"Tab to No, then Enter",
         [](QMessageBox& b) {
             PressKey(b, Qt::Key_Tab);
             PressKey(b, Qt::Key_Return);
         },
         mrNo},
        {"Right arrow to No, then Space",
         [](QMessageBox& b) {
             PressKey(b, Qt::Key_Right);
             PressKey(b, Qt::Key_Space);
         },
         mrNo},
        {"click on No", [](QMessageBox& b) { QTest::mouseClick(b.button(QMessageBox::No), Qt::LeftButton); }, mrNo},
        {"closing the dialog itself", [](QMessageBox& b) { b.close(); }, mrCancel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = AnswerNextBox(row.answer);
        EXPECT_EQ(MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), row.result);
    }
}
