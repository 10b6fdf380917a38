#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <functional>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "rtl/SysUtils.h"

// The look of each kind of box on Qt: its icon, its default button and the
// button with the focus, each box answered by a key of its own. What every
// toolkit's boxes say (caption, text, buttons) and what Enter and Escape
// answer are the contract suite's (tests/contract/ApplicationTest.cpp).
TEST(Boxes, IconDefaultAndFocusedButtonOfEachKind)
{
    struct Row {
        const char* name;
        std::function<void()> open;
        Qt::Key key;
        QMessageBox::Icon icon;
        QString focusedButton;
        QString defaultButton;  // none asked of the error box
    };
    const Row rows[] = {
        {"the error box", [] { Application->Call([] { throw EOverflow(); }); }, Qt::Key_Return, QMessageBox::Critical,
         "OK", ""},
        {"ShowMessage", [] { ShowMessage(u"t musí být číslo."); }, Qt::Key_Space, QMessageBox::NoIcon, "OK", "OK"},
        {"MessageDlg", [] { MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); },
         Qt::Key_Escape, QMessageBox::Question, "&Yes", "&Yes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeenBox seen;
        {
            const auto answer = AnswerWithKey(row.key, &seen);
            row.open();
        }
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.icon, row.icon);
        EXPECT_EQ(seen.focusedButton, row.focusedButton);
        if (!row.defaultButton.isEmpty()) {
            EXPECT_EQ(seen.defaultButton, row.defaultButton);
        }
    }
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

// The keys and clicks that answer the confirmation on Qt, beside Enter and
// Escape, which the contract suite presses on every toolkit.
TEST(MessageDlg, EveryOtherWayOfAnswering)
{
    struct Row {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        int result;
    };
    const Row rows[] = {
        {"Space on the focused button", [](QMessageBox& b) { PressKey(b, Qt::Key_Space); }, mrYes},
        {"Y", [](QMessageBox& b) { PressKey(b, Qt::Key_Y); }, mrYes},
        {"Alt+Y", [](QMessageBox& b) { PressKey(b, Qt::Key_Y, Qt::AltModifier); }, mrYes},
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
