#pragma once
// The real main window under the offscreen platform, built and shown the way
// the entry routine does it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <optional>

#include "TestSupport.h"
#include "app/Unit1.h"
#include "platform/TApplication.h"
#include "qt/QtAccess.h"

// Each test has an application object of its own, as each process would.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Plot = PlotState{};
        outer_ = Application;
        app_.emplace(u"/usr/bin/lemniskata");
        Application->CreateForm(Form1);
        ASSERT_EQ(Application->MainForm(), Form1);
    }

    void TearDown() override
    {
        app_.reset();  // and with it the window
        Form1 = nullptr;
        Application = outer_;
    }

    void Show()
    {
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
    }

    // Keeps the tracer out of the way where a test calls it itself.
    void StopTimer() { Form1->Timer1->SetEnabled(false); }

    static void Type(TEdit* edit, const QString& text)
    {
        edit->SetFocus();
        QTest::keyClicks(QtWidget(edit), text);
    }

    static void Click(TButton* button) { QTest::mouseClick(QtWidget(button), Qt::LeftButton); }

    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The control that has the keyboard focus, by name.
    static std::string Focused()
    {
        const QWidget* focus = QApplication::focusWidget();
        for (TComponent* c : Form1->Components())
            if (auto* control = dynamic_cast<TControl*>(c); control && QtWidget(control) == focus)
                return control->Name;
        return focus ? "(other)" : "(none)";
    }

    // The window's scrolled client, which holds its controls.
    static QScrollArea* ScrollArea() { return QtWidget(Form1)->findChild<QScrollArea*>(); }

    static bool Yellow(int x, int y) { return Form1->Image1->Canvas()->Pixel(x, y) == clYellow; }

private:
    TApplication* outer_ = nullptr;
    std::optional<TApplication> app_;
};
