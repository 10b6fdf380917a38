// The form's rules on every toolkit: the close question, the activation
// rule with its focus record, and buttons through the handler guard.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Driver.h"
#include "common/FocusRecord.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "rtl/SysUtils.h"

using namespace Contract;

// A form that is not the main form: closing it with consent hides it.
TEST(CloseQuery, OnlyConsentCloses)
{
    TForm form(nullptr);
    EXPECT_TRUE(form.CloseQuery()) << "no handler: consent";

    int asked = 0;
    bool consent = false;
    form.OnCloseQuery = [&](TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, &form);
        EXPECT_TRUE(canClose) << "asked with consent assumed";
        ++asked;
        canClose = consent;
    };
    EXPECT_FALSE(form.CloseQuery());
    consent = true;
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_EQ(asked, 2);
}

// An error in the handler is shown, and unasked is not consent.
TEST(CloseQuery, AnErrorInTheHandlerStopsTheClosing)
{
    TForm form(nullptr);
    form.OnCloseQuery = [](TObject*, bool& canClose) {
        canClose = true;
        throw EOverflow();
    };
    SeenBox seen;
    bool closed = true;
    {
        const ExpectedBox answer(BoxKey::Enter, &seen);
        closed = form.CloseQuery();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(seen.text, u"Floating point overflow.");
}

// A window is activated when the focus arrives in it while the record names
// another window or none. A box of ours coming and going is no activation;
// the focus going to another of our windows and back is one.
TEST(Activation, WhenTheFocusArrivesFromElsewhere)
{
    TForm first(nullptr);
    TForm second(nullptr);
    int firstActivations = 0, secondActivations = 0;
    first.OnActivate = [&](TObject* sender) {
        EXPECT_EQ(sender, &first);
        ++firstActivations;
    };
    second.OnActivate = [&](TObject*) { ++secondActivations; };
    const FocusRecord& record = Application->FocusedWindow();

    GiveFocus(first);
    EXPECT_TRUE(WaitUntil([&] { return firstActivations == 1; }));
    EXPECT_EQ(record.Current(), static_cast<const void*>(first.Native()));
    GiveFocus(first);  // again, with the record naming it
    EXPECT_TRUE(WaitUntil([&] { return record.Current() == first.Native(); }));
    EXPECT_EQ(firstActivations, 1);

    const void* whileOpen = nullptr;
    {
        const ExpectedBox answer(BoxKey::Enter, nullptr, [&] { whileOpen = record.Current(); });
        ShowMessage(u"box");
    }
    EXPECT_NE(whileOpen, nullptr);
    EXPECT_NE(whileOpen, static_cast<const void*>(first.Native())) << "the record names the box while it is open";
    EXPECT_TRUE(WaitUntil([&] { return record.Current() == first.Native(); }));
    EXPECT_EQ(firstActivations, 1) << "closing a box is no activation";

    GiveFocus(second);
    EXPECT_TRUE(WaitUntil([&] { return secondActivations == 1; }));
    GiveFocus(first);
    EXPECT_TRUE(WaitUntil([&] { return firstActivations == 2; }));
    EXPECT_EQ(secondActivations, 1);
}

// A form going away is forgotten by the record: the focus arriving in a new
// form is its activation.
TEST(Activation, AFormGoneIsForgotten)
{
    auto* form = new TForm(nullptr);
    int activations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    GiveFocus(*form);
    EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));
    delete form;
    EXPECT_EQ(Application->FocusedWindow().Current(), nullptr);
}

// A click runs the handler through the guard: an error in it is shown and
// the program goes on.
TEST(Button, ClickRunsTheHandlerThroughTheGuard)
{
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetBounds(10, 10, 75, 25);
    button->SetParent(&form);
    button->SetCaption(u"OK");
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        if (++clicks == 2)
            throw std::runtime_error("second click");
    };
    GiveFocus(form);
    ClickButton(*button);
    EXPECT_TRUE(WaitUntil([&] { return clicks == 1; }));
    SeenBox seen;
    {
        const ExpectedBox answer(BoxKey::Enter, &seen);
        ClickButton(*button);
        EXPECT_TRUE(WaitUntil([&] { return seen.count == 1; }));
    }
    EXPECT_EQ(seen.text, u"second click.");
    ClickButton(*button);
    EXPECT_TRUE(WaitUntil([&] { return clicks == 3; }));
}
