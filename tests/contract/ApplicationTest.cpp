// The application object's rules on every toolkit: its title, the texts of
// its error boxes, the handler guard, the plain boxes, and how Run ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "Driver.h"
#include "common/Toolkit.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "rtl/SysUtils.h"

using namespace Contract;

TEST(ApplicationTitle, DerivedFromTheExecutableName)
{
    struct Row {
        std::u16string_view path;
        std::u16string_view title;
    };
    const Row rows[] = {
        {u"C:\\DEMO\\CURVE.EXE", u"Curve"},
        {u"curve.exe", u"curve"},
        {u"Curve.Demo.exe", u"Curve"},
        {u"/usr/bin/lemniskata", u"lemniskata"},  // the first character keeps its case
        {u"/opt/LEMNISKATA", u"Lemniskata"},
        {u"/home/x.y/bin/Plot", u"Plot"},  // only the file name is cut at its first "."
        {u"C:\\ÚLOHY\\ŘEŠENÍ.EXE", u"Řešení"},  // Czech capitals lower-cased too
        {u"/opt/ЛЕМНИСКАТА", u"Лемниската"},
        {u"", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << &row - rows);
        EXPECT_EQ(DefaultTitle(row.path), String(row.title));
    }
    EXPECT_EQ(Application->Title(), u"lemniskata");
}

TEST(ErrorBox, FullStopAppendedAfterCharactersAboveIt)
{
    struct Row {
        const char* message;
        std::u16string_view text;
    };
    const Row rows[] = {
        {"Floating point overflow", u"Floating point overflow."},
        {"Already stopped.", u"Already stopped."},
        {"Why?", u"Why?."},  // '?' sorts above '.'
        {"Really!", u"Really!"},  // '!' sorts below it
        {"(see above)", u"(see above)"},
        {"1/2", u"1/2."},  // '2' sorts above '.'
        {"path/", u"path/."},
        {"", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(ErrorBoxText(row.message), String(row.text));
    }
}

// The text of the box for an error that escaped the entry routine, with the
// platform's line breaks.
TEST(ApplicationError, ClassModuleAddressAndMessage)
{
    const String lineBreak(Toolkit::LineBreak());
    EXPECT_TRUE(lineBreak == u"\n" || lineBreak == u"\r\n");
    const auto address = reinterpret_cast<const void*>(std::uintptr_t{0x4012AB});
    EXPECT_EQ(ApplicationErrorText(EReadError("Error reading Timer1.OnTimer: Not enough timers available"),
                                   u"lemniskata.exe", address),
              u"Exception EReadError in module lemniskata.exe at 00000000004012AB." + lineBreak +
                  u"Error reading Timer1.OnTimer: Not enough timers available." + lineBreak);
    // Not one of ours; a message that ends with a full stop gets no other,
    // and any other message gets one, whatever its last character.
    EXPECT_EQ(ApplicationErrorText(std::runtime_error("Done."), u"x", nullptr),
              u"Exception Exception in module x at 0000000000000000." + lineBreak + u"Done." + lineBreak);
    EXPECT_EQ(ApplicationErrorText(Exception("Why?"), u"x", nullptr),
              u"Exception Exception in module x at 0000000000000000." + lineBreak + u"Why?." + lineBreak);
}

// An error escaping a handler is shown in a box captioned with the title,
// with one OK button, and the event loop carries on.
TEST(HandleException, ShowsTheBoxAndTheLoopGoesOn)
{
    SeenBox seen;
    {
        const ExpectedBox answer(BoxKey::Enter, &seen);
        Application->Call([] { throw EOverflow(); });
    }
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, u"lemniskata");
    EXPECT_EQ(seen.text, u"Floating point overflow.");
    EXPECT_EQ(seen.buttons, std::vector<String>{u"OK"});
    bool ranAfter = false;
    PostTask([&] { ranAfter = true; });
    EXPECT_TRUE(WaitUntil([&] { return ranAfter; }));

    {
        const ExpectedBox answer(BoxKey::Escape, &seen);
        Application->Call([] { throw std::runtime_error("not ours"); });
    }
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.text, u"not ours.");
}

TEST(ShowMessage, CaptionedWithTheTitleOneOkButton)
{
    for (const BoxKey key : {BoxKey::Enter, BoxKey::Escape, BoxKey::Close}) {
        SCOPED_TRACE(int(key));
        SeenBox seen;
        {
            const ExpectedBox answer(key, &seen);
            ShowMessage(u"t musí být číslo.");
        }
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.caption, u"lemniskata");
        EXPECT_EQ(seen.text, u"t musí být číslo.");
        EXPECT_EQ(seen.buttons, std::vector<String>{u"OK"});
    }
}

// Before the application object exists, or after it is gone, a message
// still shows, captioned with nothing.
TEST(ShowMessage, WithoutAnApplication)
{
    TApplication* const application = std::exchange(Application, nullptr);
    SeenBox seen;
    {
        const ExpectedBox answer(BoxKey::Enter, &seen);
        ShowMessage(u"bez aplikace");
    }
    Application = application;
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, u"");
    EXPECT_EQ(seen.text, u"bez aplikace");
}

TEST(MessageDlg, ConfirmationCaptionButtonsAndKeys)
{
    struct Row {
        const char* name;
        BoxKey key;
        int result;
    };
    // Closing the box itself is neither answer.
    for (const Row& row : {Row{"Enter", BoxKey::Enter, mrYes}, Row{"Escape", BoxKey::Escape, mrNo},
                           Row{"Close", BoxKey::Close, mrCancel}}) {
        SCOPED_TRACE(row.name);
        SeenBox seen;
        int result = 0;
        {
            const ExpectedBox answer(row.key, &seen);
            result = MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(seen.caption, u"Confirm");
        EXPECT_EQ(seen.text, u"Opravdu chcete skončit?");
        EXPECT_EQ(seen.buttons, (std::vector<String>{u"&Yes", u"&No"}));
    }
}

// Closing the main form with consent ends Run with exit code 0; a main
// window destroyed by another program ends it with exit code 1, even from
// inside a box.
TEST(Run, EndsWithTheMainFormsCloseOrItsLoss)
{
    {
        TForm* form = nullptr;
        Application->CreateForm(form);
        ASSERT_EQ(Application->MainForm(), form);
        int queries = 0;
        form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
        PostTask([&] {
            RequestClose(*form);  // refused
            PostTask([&] { RequestClose(*form); });
        });
        Application->Run();
        EXPECT_EQ(queries, 2);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Application->ExitCode(), 0);
        delete form;
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
    {
        TForm* form = nullptr;
        Application->CreateForm(form);
        bool boxClosed = false;
        PostTask([&] {
            const ExpectedBox answer(BoxKey::Enter, nullptr, [&] { form->DestroyedFromOutside(); });
            ShowMessage(u"otevřený box");
            boxClosed = true;
        });
        Application->Run();
        EXPECT_TRUE(boxClosed);
        EXPECT_EQ(Application->ExitCode(), 1);
        delete form;
    }
}
