// A form with the program's kinds of controls on real Win32 windows under
// Wine: activation once, the tab chain and the keys, closing and the log-off
// query, scrolling, the edit's length, the picture on the screen, the fonts
// and the names a screen reader hears.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Pump.h"
#include "common/FocusRecord.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "rtl/SysUtils.h"
#include "win32/Native.h"

namespace {

// A window that notes when a message posted to it is taken: posted messages
// are taken in order, so everything posted before it has been handled then.
bool Flushed(bool reset = false)
{
    // Static because the window procedure below is a captureless lambda and can reach no local
    // variable of the caller.
    static bool flushed = false;
    // Made once, on the first call, by the thread that runs the tests, so the marker's messages
    // arrive through that thread's own pump. As a message-only window it is neither shown nor
    // listed among the thread's top-level windows, and so cannot disturb the tests that count or
    // inspect those.
    static HWND marker = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_APP)
                flushed = true;
            return DefWindowProcW(window, message, wParam, lParam);
        };
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"FlushMarker";
        RegisterClassW(&c);
        return CreateWindowW(L"FlushMarker", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }();
    // Used in two steps: Flushed(true) clears the flag and posts a fresh marker, then PumpUntil
    // polls Flushed() until the marker has come round. Without the reset, the flag left by an
    // earlier flush would end the wait at once.
    if (reset) {
        flushed = false;
        PostMessageW(marker, WM_APP, 0, 0);
    }
    return flushed;
}

// Sends a key to the focused window and lets it be handled.
void Press(UINT vk, bool shift = false)
{
    // Posted key messages do not carry the state of Shift, so it is written into the thread's
    // keyboard table, where 0x80 means held down. Code that tells Tab from Shift+Tab through
    // GetKeyState then sees it.
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    // Bit 30 says the key was down before and bit 31 that it is being released, as in a real
    // WM_KEYUP; the low word is the repeat count of one.
    PostMessageW(focus, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
    Flushed(true);
    EXPECT_TRUE(PumpUntil([] { return Flushed(); }));
    // Shift is let go only after the flush, because the key state is read when the message is
    // handled, not when it is posted.
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
}

// COM for the accessibility interfaces, as the program's entry routine has it.
class ComEnvironment final : public testing::Environment {
public:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};
// The registration runs during static initialisation, before the tests start. Googletest takes
// ownership of the environment and deletes it, so nothing here may.
const testing::Environment* const com = testing::AddGlobalTestEnvironment(new ComEnvironment);

// The program's window in small: a group with the two fields, their prompts
// and two buttons, a button outside it, and the drawing area.
struct Window {
    // Declared first, so it is constructed before everything else here and destroyed last. The
    // struct itself deletes none of the pointers below; the form is created through the
    // application object.
    TApplication app{u"C:\\Apps\\lemniskata.exe"};
    TForm* form = nullptr;
    TImage* image;
    TGroupBox* group;
    TLabel* prompt1;
    TLabel* prompt2;
    TEdit* edit1;
    TEdit* edit2;
    TButton* ok;
    TButton* fresh;
    TButton* end;
    int activations = 0;
    std::vector<std::string> clicks;
    // Refusal is the default: a close or log-off request is counted in queries but changes nothing
    // until a test sets this to true.
    bool consent = false;
    int queries = 0;

    template <class C> C* Make(TWinControl* parent, int left, int top, int width, int height)
    {
        // The form is passed to each control's constructor, even for controls placed in the group.
        // The position counts from the parent: edit1 at 272, 32 in the group at 40, 216 is a
        // different place from 272, 32 in the form.
        auto* control = new C(form);
        control->SetBounds(left, top, width, height);
        control->SetParent(parent);
        return control;
    }

    Window()
    {
        app.CreateForm(form);
        form->SetCaption(u"Bernoulliova lemniskáta");
        form->SetClientSize(987, 643);
        form->CenterOnDesktop(995, 670);
        image = Make<TImage>(form, 432, 40, 545, 577);
        image->SetAccessibleText(u"Kreslicí plocha", u"Zde se kreslí křivka.");
        group = Make<TGroupBox>(form, 40, 216, 353, 193);
        // The fields and prompt2 set no height of their own and are expected to show the group's
        // -16. prompt1 overrides it with -13, and Konec, outside the group, keeps the window's
        // -11.
        group->SetFontHeight(-16);
        group->SetCaption(u"Pohyb po Bernoulliově lemniskátě");
        prompt1 = Make<TLabel>(group, 24, 32, 230, 16);
        prompt1->SetFontHeight(-13);
        prompt1->SetCaption(u"Zadejte horní hodnotu parametru  t [30] ");
        prompt2 = Make<TLabel>(group, 24, 80, 108, 20);
        prompt2->SetCaption(u"Zadejte a [200]");
        edit1 = Make<TEdit>(group, 272, 32, 57, 28);
        // Tab orders count among the children of one parent: 0 to 3 are the group's, while Konec's
        // 1 is the form's. Together they give the chain edit1, OK, Nové zadání, edit2, Konec,
        // which differs from the order on the screen, where edit2 stands above the buttons.
        edit1->SetTabOrder(0);
        ok = Make<TButton>(group, 256, 144, 75, 25);
        ok->SetCaption(u"OK");
        ok->SetTabOrder(1);
        fresh = Make<TButton>(group, 24, 144, 129, 25);
        fresh->SetCaption(u"Nové zadání");
        fresh->SetTabOrder(2);
        edit2 = Make<TEdit>(group, 272, 78, 57, 28);
        edit2->SetTabOrder(3);
        // This link is what the accessibility test relies on: a field has no caption, so a screen
        // reader is to hear its prompt's text as the field's name.
        prompt1->SetFocusControl(edit1);
        prompt2->SetFocusControl(edit2);
        end = Make<TButton>(form, 296, 456, 97, 33);
        end->SetCaption(u"Konec");
        end->SetTabOrder(1);
        // The handlers run long after this loop, so each keeps its own copy of the name. A press
        // is only recorded, in order; even Konec closes nothing here.
        for (auto [button, name] : {std::pair{ok, "OK"}, {fresh, "Nové zadání"}, {end, "Konec"}})
            button->OnClick = [this, name = std::string(name)](TObject*) { clicks.push_back(name); };
        // Every activation moves the focus to edit1. A repeated one would therefore show twice
        // over, in the count and in a focus that fails to return to the control it was on.
        form->OnActivate = [this](TObject*) {
            ++activations;
            edit1->SetFocus();
        };
        form->OnCloseQuery = [this](TObject*, bool& canClose) {
            ++queries;
            canClose = consent;
        };
    }

    // Native() is dereferenced unchecked, so the control must have its native object already.
    // Showing the form is not needed for that: some tests message the controls of a form they
    // never show.
    HWND Handle(const TControl* control) const { return control->Native()->hwnd; }

    void ShowAndWait()
    {
        // The assertion ends just this helper when it fails; the calling test carries on from the
        // next statement.
        form->Show();
        ASSERT_TRUE(PumpUntil([&] { return activations == 1 && GetFocus() == Handle(edit1); }));
    }
};

TEST(Form, ActivatedOnceWhenItFirstGetsTheFocus)
{
    Window w;
    w.ShowAndWait();
    // Only the addresses are compared: the focus record is to hold the form's native object
    // itself.
    EXPECT_EQ(w.app.FocusedWindow().Current(), static_cast<const void*>(w.form->Native()));

    // A box of ours comes and goes: no new activation, and the focus is back.
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        // MessageDlg blocks the test, so the timer, dispatched by the box's own message loop, has
        // to press the key. It looks again at each tick until the box is active, and kills itself
        // before posting so that only one Escape is sent. Escape counts as No.
        wchar_t cls[64] = {};
        GetClassNameW(GetActiveWindow(), cls, 64);
        if (std::wstring(cls) == L"LemniskataBox") {
            KillTimer(nullptr, id);
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        }
    });
    // Konec is chosen because the activation handler focuses edit1: only a control other than
    // edit1 can show that the focus was restored rather than set anew.
    w.end->SetFocus();
    EXPECT_EQ(MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), mrNo);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == w.Handle(w.form); }));
    EXPECT_EQ(GetFocus(), w.Handle(w.end));

    // Another application's window takes the focus and gives it back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other; }));
    SetActiveWindow(w.Handle(w.form));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == w.Handle(w.form); }));
    DestroyWindow(other);
    EXPECT_EQ(GetFocus(), w.Handle(w.end)) << "the focus returns to where it was";
    EXPECT_EQ(w.activations, 1);
}

TEST(Form, TabWalksTheChainAndShiftTabBack)
{
    Window w;
    w.ShowAndWait();
    // The walk starts on edit1, which stands last in the list, so the fifth Tab also checks the
    // wrap from Konec back to the start.
    const std::vector<const TControl*> forward{w.ok, w.fresh, w.edit2, w.end, w.edit1};
    for (const TControl* expected : forward) {
        Press(VK_TAB);
        EXPECT_EQ(GetFocus(), w.Handle(expected)) << expected->Name;
    }
    // The focus is on edit1, the last entry, so the way back begins one before it: Konec, edit2,
    // Nové zadání, OK. The two presses after the loop then reach edit1 and wrap round to Konec.
    for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
        Press(VK_TAB, true);
        EXPECT_EQ(GetFocus(), w.Handle(*it));
    }
    Press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), w.Handle(w.edit1));
    Press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), w.Handle(w.end)) << "Shift+Tab from the t field lands on Konec";
}

TEST(Form, EnterAndSpacePressAFocusedButtonAndDoNothingInAnEdit)
{
    Window w;
    w.ShowAndWait();
    // With text in the field, a key that typed, erased or replaced something would show in the
    // comparison below.
    w.edit1->SetText(u"30");
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_EQ(w.edit1->Text(), u"30");

    w.ok->SetFocus();
    Press(VK_RETURN);
    w.fresh->SetFocus();
    Press(VK_SPACE);
    const std::vector<std::string> clicks{"OK", "Nové zadání"};
    // The click may be handled later than the key that caused it, hence the wait. The comparison
    // is repeated afterwards so that a failure prints both lists.
    EXPECT_TRUE(PumpUntil([&] { return w.clicks == clicks; }, 2000));
    EXPECT_EQ(w.clicks, clicks);
}

TEST(Form, EditHasNoLimitOfItsOwn)
{
    Window w;
    // The limit governs what a user can type. Text set by the program takes another path, so the
    // long text below is a separate check and not a repetition of this one.
    EXPECT_GE(SendMessageW(w.Handle(w.edit1), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    // Longer than the 32,767 characters an edit takes by default.
    const String longText(33000, u'7');
    w.edit1->SetText(longText);
    EXPECT_EQ(w.edit1->Text(), longText);
}

TEST(Form, CloseAndTheLogOffQueryGoThroughCloseQuery)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // SendMessageW returns only after the window has handled the message, so the counters can be
    // read at once without pumping. With consent false the window has to stay visible and the
    // application running.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(w.queries, 1);
    EXPECT_FALSE(w.app.Terminated());
    EXPECT_TRUE(IsWindowVisible(window));
    // Zero is how a window objects to the end of the session; any other value agrees.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0) << "objects";
    EXPECT_EQ(w.queries, 2);
    EXPECT_FALSE(w.app.Terminated());

    w.consent = true;
    // Agreeing is only a promise: the program may end when WM_ENDSESSION arrives with TRUE. That
    // message must not ask again, so the count goes from 2 to 3 for the query and stays there.
    EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
    EXPECT_FALSE(w.app.Terminated()) << "not before the session really ends";
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(w.app.Terminated());
    EXPECT_EQ(w.queries, 3);
    MSG msg;
    // The quit message is taken out of the queue, not just looked at, so that it cannot end a
    // later message loop on this thread. Its wParam is the exit code.
    EXPECT_TRUE(PumpUntil([&] { return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0; }, 2000));
    EXPECT_EQ(msg.wParam, 0u);

    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(w.queries, 4);
}

TEST(Form, CancelledLogOffKeepsTheProgramRunning)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    w.consent = true;
    EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
    // Another program objected: the session goes on, and so does the program.
    SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    // A missing WM_QUIT proves something only after everything posted so far has been handled, so
    // the queue is flushed before the peek.
    Flushed(true);
    ASSERT_TRUE(PumpUntil([] { return Flushed(); }));
    MSG msg;
    // PM_NOREMOVE leaves the queue as it is: this only asks whether a quit message is waiting.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the event loop is told to end";
    EXPECT_FALSE(w.app.Terminated());
    EXPECT_TRUE(IsWindowVisible(window));
    w.consent = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(w.queries, 2) << "and closing asks again";
}

// The top box of ours, with its rectangle, while one is open.
HWND OpenBox()
{
    // If no window of this thread is active, GetClassNameW fails and leaves the zeroed buffer,
    // which compares as an empty name, and the result is null.
    HWND active = GetActiveWindow();
    wchar_t cls[64] = {};
    GetClassNameW(active, cls, 64);
    return std::wstring(cls) == L"LemniskataBox" ? active : nullptr;
}

int VisibleBoxes()
{
    int count = 0;
    // Unlike OpenBox this also finds boxes that are not active, which is how a second one stacked
    // on the first would be noticed. The callback cannot capture, so the counter travels through
    // the LPARAM; returning TRUE keeps the enumeration going.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM n) {
            wchar_t cls[64] = {};
            GetClassNameW(window, cls, 64);
            if (IsWindowVisible(window) && std::wstring(cls) == L"LemniskataBox")
                ++*reinterpret_cast<int*>(n);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(Form, LogOffWhileTheQuestionIsOpenIsAnsweredByIt)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // Away from the screen's centre: the question stands over its window.
    SetWindowPos(window, nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // A second question would stack on the first: it objects at once
    // instead of opening another box.
    w.form->OnCloseQuery = [&](TObject*, bool& canClose) {
        // Counted before the test on the next line: the first query sees 1 and opens the box,
        // while a second sees 2, skips MessageDlg through the short circuit and refuses at once.
        ++w.queries;
        canClose = w.queries == 1 &&
            MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes;
    };
    static struct {
        HWND form;
        RECT box;
        int boxes;
        LRESULT answer = -1;
    } seen;
    // Set afresh on every run because the struct is static. -1 stands for no answer yet, since 0
    // is a real answer to the query: an objection.
    seen = {window, {}, 0, -1};
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = OpenBox();
        if (!box)
            return;
        KillTimer(nullptr, id);
        GetWindowRect(box, &seen.box);
        seen.boxes = VisibleBoxes();
        // Yes comes once the query waits for it.
        PostMessageW(GetFocus(), WM_KEYDOWN, 'Y', 1);
        // This call returns only once the form has answered, which is why the Y had to be in the
        // queue beforehand. A non-zero answer with queries still at 1 shows that the log-off used
        // the reply to the open question.
        seen.answer = SendMessageW(seen.form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    });
    // Posted, so that the question opens from inside the pump below; the wait ends when both the
    // log-off has its answer and the application has terminated.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return seen.answer != -1 && w.app.Terminated(); }));
    EXPECT_NE(seen.answer, 0) << "the open question's Yes consents";
    EXPECT_EQ(w.queries, 1) << "no second question";
    EXPECT_EQ(seen.boxes, 1);
    RECT frame;
    GetWindowRect(window, &frame);
    const POINT centre{(seen.box.left + seen.box.right) / 2, (seen.box.top + seen.box.bottom) / 2};
    EXPECT_TRUE(PtInRect(&frame, centre)) << "the box at " << centre.x << "," << centre.y << " is over its window";
}

TEST(Form, ABoxThatCannotBeMadeFailsAndLeavesTheWindowEnabled)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // Windows refuses every box of ours.
    HHOOK refuse = SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // A non-zero result from a CBT hook on HCBT_CREATEWND makes the creation of the window
            // fail. The class may be given as an atom instead of a string, and reading that as
            // text would be an invalid access, hence the IS_INTRESOURCE check first.
            if (code == HCBT_CREATEWND) {
                const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
                if (!IS_INTRESOURCE(create->lpszClass) && std::wstring(create->lpszClass) == L"LemniskataBox")
                    return 1;
            }
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_TRUE(refuse);
    EXPECT_THROW(MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), EOutOfResources);
    // A modal box disables its owner while it is open, so a failed one must not leave the window
    // disabled: the user could then no longer reach it.
    EXPECT_TRUE(IsWindowEnabled(window));
    // Asked from the closing question: the error of the handler is not
    // shown either, and the program goes on.
    w.form->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++w.queries;
        canClose = MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes;
    };
    SendMessageW(window, WM_CLOSE, 0, 0);
    // The hook covers the whole thread and would refuse the boxes of later tests, so it goes
    // before the remaining checks.
    UnhookWindowsHookEx(refuse);
    EXPECT_EQ(w.queries, 1);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_FALSE(w.app.Terminated());
    EXPECT_EQ(VisibleBoxes(), 0);
}

TEST(Box, LaidOutAgainAtAnotherDpiAndItsTextHasRoom)
{
    TApplication app(u"C:\\Apps\\lemniskata.exe");
    // Index 0 holds the measurements as the box opens, index 1 those after the change of DPI.
    // Static, as the timer's callback cannot capture.
    static struct {
        int buttonHeight[2];
        LONG textRoom[2];  // the text label's width less the text's
        RECT frame;
    } seen;
    seen = {};
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = OpenBox();
        if (!box)
            return;
        KillTimer(nullptr, id);
        auto measure = [box](int at) {
            HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
            RECT r;
            GetWindowRect(button, &r);
            seen.buttonHeight[at] = r.bottom - r.top;
            // The children are searched for the label by its text, leaving out the first button
            // and windows without text, because the box gives the test no handle to it.
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (GetWindowTextLengthW(c) == 0 || FindWindowExW(box, nullptr, L"Button", nullptr) == c)
                    continue;
                const std::wstring text = WideString(WindowText(c));
                if (text.find(L"overflow") == std::wstring::npos)
                    continue;
                HDC dc = GetDC(c);
                // The text is measured in the font the label really uses; a fresh DC would measure
                // in the system font. The old font is selected back before the DC is released.
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)));
                SIZE size{};
                GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
                SelectObject(dc, old);
                ReleaseDC(c, dc);
                GetClientRect(c, &r);
                seen.textRoom[at] = r.right - size.cx;
            }
        };
        measure(0);
        RECT suggested{100, 120, 400, 300};
        // The low and high words carry the horizontal and vertical DPI, and the rectangle is the
        // frame Windows proposes. Sent rather than posted, so the new layout is complete when the
        // second measurement is taken.
        SendMessageW(box, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        measure(1);
        GetWindowRect(box, &seen.frame);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    // Blocks until the timer has measured the box and posted Escape, so the results below are
    // filled in once it returns.
    app.HandleException(EOverflow());
    EXPECT_EQ(seen.buttonHeight[0], 23);
    // MulDiv rounds to the nearest whole number: 23 * 144 / 96 is 34.5 and becomes 35.
    EXPECT_EQ(seen.buttonHeight[1], MulDiv(23, 144, 96));
    EXPECT_EQ(seen.frame.left, 100);
    EXPECT_EQ(seen.frame.top, 120);
    // Beyond the measured text: the full stop is neither cut nor wrapped away.
    EXPECT_GT(seen.textRoom[0], 0);
    EXPECT_GT(seen.textRoom[1], 0);
}

TEST(Form, FocusReturnsWhereItWasAfterMinimiseAndRestore)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // Another window is active while ours is minimised, as the taskbar or
    // the desktop is.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // edit1 is left out, as it is where the activation handler would put the focus: finding it
    // there would not tell a restored focus from a new activation.
    const std::vector<const TControl*> controls{w.fresh, w.edit2, w.end, w.ok};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(i);
        HWND control = w.Handle(controls[i]);
        SetFocus(control);
        // The minimise box, then the taskbar button.
        SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SetActiveWindow(other);
        // Minimising shows as an iconic application window and a hidden main window, so these are
        // awaited rather than an iconic form. Restoring is likewise asked of the application
        // window.
        ASSERT_TRUE(PumpUntil(
            [&] { return IsIconic(ApplicationWindow()) && !IsWindowVisible(window) && GetActiveWindow() == other; }));
        SendMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) && GetFocus() == control; }))
            << "the focus is on " << GetDlgCtrlID(GetFocus());
    }
    DestroyWindow(other);
    EXPECT_EQ(w.activations, 1);
}

TEST(Form, TheTaskbarsApplicationWindowIsTitledWithTheApplicationTitle)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // The main window's owner is the application window, the one the taskbar shows.
    HWND application = GetWindow(window, GW_OWNER);
    ASSERT_TRUE(application);
    EXPECT_EQ(application, ApplicationWindow());
    EXPECT_EQ(WideString(WindowText(application)), L"lemniskata");
    EXPECT_EQ(WideString(WindowText(window)), L"Bernoulliova lemniskáta");
    // The one window with a taskbar button: shown, owned by none, no tool
    // window; the main window has none of its own.
    EXPECT_TRUE(IsWindowVisible(application));
    EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // No pixel of it shows.
    RECT r;
    GetWindowRect(application, &r);
    EXPECT_TRUE(IsRectEmpty(&r));

    // Its menu's Close asks as the window's own does.
    SendMessageW(application, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(w.queries, 1);
    EXPECT_FALSE(w.app.Terminated());
    // The log-off query is the main window's to answer, and asks once.
    EXPECT_NE(SendMessageW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
    EXPECT_EQ(w.queries, 1);
    w.consent = true;
    SendMessageW(application, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(w.queries, 2);
    EXPECT_TRUE(w.app.Terminated());
}

TEST(Form, TabBringsTheFocusedControlIntoView)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    w.form->SetClientSize(300, 200);
    // The controls reach 977 x 617, so at this size most of them lie outside the view. The limit
    // of 300 tells the new height of at most 200 from the former 643, whether or not a scroll bar
    // takes part of it.
    ASSERT_TRUE(PumpUntil([&] {
        RECT area;
        GetClientRect(window, &area);
        return area.bottom < 300;
    }));
    auto inView = [&](const TControl* control) {
        RECT area, box;
        GetClientRect(window, &area);
        GetWindowRect(w.Handle(control), &box);
        // A rectangle is mapped as its two corner points, from the screen to the form's client
        // area. The result already includes the scroll position, so it shows what the user can
        // see. Right and bottom are exclusive, which allows them to equal the client's edge.
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&box), 2);
        return box.left >= 0 && box.top >= 0 && box.right <= area.right && box.bottom <= area.bottom;
    };
    // t field, OK, Nové zadání, a field, Konec, and round to the t field.
    const std::vector<const TControl*> chain{w.ok, w.fresh, w.edit2, w.end, w.edit1};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        Press(VK_TAB);
        ASSERT_EQ(GetFocus(), w.Handle(chain[i]));
        EXPECT_TRUE(inView(chain[i])) << "the tab stop after the t field numbered " << i;
    }
}

TEST(Form, LaidOutAgainAtAnotherDpi)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    auto fontHeight = [&](const TControl* control) {
        LOGFONTW logFont{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.Handle(control), WM_GETFONT, 0, 0)), sizeof logFont,
                   &logFont);
        return logFont.lfHeight;
    };
    // Expected values are the 96 DPI layout times dpi / 96, rounded: at 144 the right edge 977
    // gives 1465.5, so 1466, and the label's -13 gives -19.5, so -20. The order of rows matters:
    // scaling the -20 on to 120 would give -17, whereas -16 comes only from the original -13. The
    // last row must restore the starting layout.
    const struct {
        int dpi;
        RECT image;  // its left, top, right and bottom in the form's client
        int groupFont, labelFont;
        RECT frame;  // as Windows suggests it
    } rows[] = {
        {144, {648, 60, 1466, 926}, -24, -20, {10, 20, 1010, 720}},
        {120, {540, 50, 1221, 771}, -20, -16, {30, 40, 1030, 740}},
        {96, {432, 40, 977, 617}, -16, -13, {50, 60, 1045, 730}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dpi);
        RECT suggested = row.frame;
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(w.form->PixelsPerInch(), row.dpi);
        EXPECT_EQ(w.image->Left(), row.image.left);
        EXPECT_EQ(w.image->Top(), row.image.top);
        EXPECT_EQ(w.image->Left() + w.image->Width(), row.image.right);
        EXPECT_EQ(w.image->Top() + w.image->Height(), row.image.bottom);
        EXPECT_EQ(fontHeight(w.group), row.groupFont);
        EXPECT_EQ(fontHeight(w.edit1), row.groupFont) << "the group's";
        EXPECT_EQ(fontHeight(w.prompt1), row.labelFont);
        EXPECT_LE(w.prompt1->Left() + w.prompt1->Width(), w.edit1->Left());
        RECT frame;
        GetWindowRect(window, &frame);
        EXPECT_TRUE(EqualRect(&frame, &row.frame))
            << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
        // The frame is sized for the client at that DPI. (Wine keeps a frame
        // within the screen.)
        w.form->SetClientSize(600, 400);
        // SetClientSize takes sizes in 96 DPI units: at 144 the 600 x 400 asked for becomes 900 x
        // 600 pixels.
        RECT expected{0, 0, MulDiv(600, row.dpi, 96), MulDiv(400, row.dpi, 96)};
        // This client is smaller than the controls, so scroll bars may show. They take their room
        // from inside the client asked for and do not widen the frame, so their styles are left
        // out of the calculation.
        AdjustWindowRectEx(&expected, DWORD(GetWindowLongW(window, GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL), FALSE,
                           DWORD(GetWindowLongW(window, GWL_EXSTYLE)));
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
        EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
    }
}

TEST(Fonts, AFieldShowsFiveCharacters)
{
    Window w;
    w.ShowAndWait();
    HWND field = w.Handle(w.edit1);
    w.edit1->SetText(u"1e400");
    SetFocus(field);
    // Placing the caret after the fifth character makes the field scroll if the text does not fit,
    // which is just what the checks below look for.
    SendMessageW(field, EM_SETSEL, 5, 5);
    Flushed(true);
    ASSERT_TRUE(PumpUntil([] { return Flushed(); }));
    // For a single-line edit this message returns the index of the first visible character, not of
    // a line.
    EXPECT_EQ(SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the first character is scrolled away";
    const LRESULT first = SendMessageW(field, EM_POSFROMCHAR, 0, 0);
    // The low word is the x position as a signed 16-bit number; without the cast, a character
    // scrolled off to the left would look like a large positive one.
    EXPECT_GE(short(LOWORD(first)), 0);
}

// Pixels of `text` drawn black on white in `font`.
std::vector<COLORREF> Drawn(HFONT font, const wchar_t* text)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC, which starts out with a
    // monochrome bitmap and would yield another monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text, int(wcslen(text)));
    std::vector<COLORREF> pixels;
    // Row by row, 1600 pixels in a fixed order, so two drawings can be compared as plain vectors.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    // A bitmap cannot be deleted while it is selected into a DC, so the old objects go back first.
    // The font belongs to the control and is not deleted here.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

TEST(Fonts, CzechLettersWithAWesternMsSansSerif)
{
    // The raster "MS Sans Serif" of a Western Windows: code page 1252 only,
    // which has no "č", "ě", "ř" or "ů".
    const char* path = std::getenv("WESTERN_MS_SANS_SERIF");
    ASSERT_TRUE(path && *path) << "WESTERN_MS_SANS_SERIF names no font file";
    const std::wstring file(path, path + std::strlen(path));
    // Loaded for this process alone, and before the window is made, so that its fonts are created
    // with this face present.
    ASSERT_GT(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 0) << path;
    Window w;
    w.ShowAndWait();
    // U+E000 lies in the private use area, where a text font normally has no glyph, so this
    // records what a missing letter looks like.
    const std::vector<COLORREF> missing =
        Drawn(reinterpret_cast<HFONT>(SendMessageW(w.Handle(w.group), WM_GETFONT, 0, 0)), L"\xE000");
    for (const TControl* control : std::vector<const TControl*>{w.group, w.prompt1, w.end}) {
        auto* font = reinterpret_cast<HFONT>(SendMessageW(w.Handle(control), WM_GETFONT, 0, 0));
        for (const auto& [czech, plain] :
             {std::pair{L"\x010D", L"c"}, {L"\x011B", L"e"}, {L"\x0159", L"r"}, {L"\x016F", L"u"}}) {
            SCOPED_TRACE(testing::Message() << control->Name << " U+" << std::hex << int(czech[0]));
            const std::vector<COLORREF> drawn = Drawn(font, czech);
            EXPECT_NE(drawn, Drawn(font, plain)) << "drawn as its plain letter";
            EXPECT_NE(drawn, missing) << "drawn as a missing letter";
        }
    }
    std::printf("[ INFO ] the window's face: %ls\n", UiFamily().c_str());
}

TEST(Form, ScrollBarsWhereTheWindowIsSmallerThanTheControls)
{
    Window w;
    w.ShowAndWait();
    HWND window = w.Handle(w.form);
    // Reads the styles afresh at each call, as the pair horizontal, vertical.
    auto bars = [window] {
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        return std::pair{bool(style & WS_HSCROLL), bool(style & WS_VSCROLL)};
    };
    EXPECT_EQ(bars(), std::pair(false, false));
    w.form->SetClientSize(600, 643);
    PumpUntil([] { return true; });
    EXPECT_EQ(bars().first, true);
    w.form->SetClientSize(500, 300);
    EXPECT_EQ(bars(), std::pair(true, true));
    // Without the drawing area the controls end at 393 x 489.
    w.image->SetVisible(false);
    // The group ends at 40 + 353 = 393 and Konec at 456 + 33 = 489, so 420 x 520 holds both. The
    // hidden image, which reaches 977 x 617, must not count.
    w.form->SetClientSize(420, 520);
    EXPECT_EQ(bars(), std::pair(false, false));
    // A larger window, as maximised, moves and resizes nothing.
    w.image->SetVisible(true);
    w.form->SetClientSize(1200, 900);
    EXPECT_EQ(bars(), std::pair(false, false));
    EXPECT_EQ(w.image->Left(), 432);
    EXPECT_EQ(w.image->Width(), 545);
    EXPECT_EQ(w.end->Top(), 456);

    // One bar where only one is needed, and none where none is, also when
    // the window grows from a size that had both: the bars shown then take
    // room the grown client no longer needs to give. The controls end at
    // 977 x 617.
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The bars depend on each other. With bars 17 pixels thick, a client of 994 x 616 is one pixel
    // too low; its vertical bar leaves 977 across, which still fits. At 993 it leaves 976, one too
    // few, and the horizontal bar is needed as well.
    const struct {
        int width, height;
        std::pair<bool, bool> bars;  // horizontal, vertical
    } rows[] = {
        {977, 617, {false, false}},  // the controls fit
        {977 + barWidth, 616, {false, true}},  // too low; room beside the vertical bar
        {976 + barWidth, 616, {true, true}},  // too low, and no room beside the bar
        {976, 617 + barHeight, {true, false}},  // too narrow; room above the horizontal bar
        {976, 616 + barHeight, {true, true}},  // too narrow, and no room above the bar
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        // Each row starts from a window with both bars, so bars still showing from the previous
        // size could mislead the decision.
        w.form->SetClientSize(500, 300);
        ASSERT_EQ(bars(), std::pair(true, true));
        w.form->SetClientSize(row.width, row.height);
        EXPECT_EQ(bars(), row.bars);
        // The client less the bars shown is the room the controls are
        // scrolled in.
        RECT area;
        GetClientRect(window, &area);
        // The vertical bar narrows the client and the horizontal one lowers it, so each dimension
        // depends on the other direction's bar.
        EXPECT_EQ(area.right, row.width - (row.bars.second ? barWidth : 0));
        EXPECT_EQ(area.bottom, row.height - (row.bars.first ? barHeight : 0));
    }
}

COLORREF ScreenPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

TEST(Image, ShowsTheBitmapUnscaledAndTheBackgroundBeforeIt)
{
    Window w;
    w.ShowAndWait();
    HWND area = w.Handle(w.image);
    // Checked before the first use of Canvas in this test: until then the area shows the button
    // face colour, afterwards the white bitmap.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(area, 100, 100) == GetSysColor(COLOR_BTNFACE); }));

    TCanvas& canvas = *w.image->Canvas();
    EXPECT_EQ(w.image->Bitmap()->Width(), 545);
    EXPECT_EQ(w.image->Bitmap()->Height(), 577);
    canvas.Brush.Color = clBlack;
    // The right and bottom edges are exclusive, so 9, 9 is black while 10, 10 stays white.
    canvas.FillRect({0, 0, 10, 10});
    canvas.Pen.Color = clYellow;
    canvas.MoveTo(10, 288);
    // LineTo leaves out its end point: 534 is yellow and 535 still white. The red line runs
    // leftwards, so it is 500 that stays white while 501 is drawn; it starts at 544, 576, the
    // bitmap's last pixel, which would be cut off or moved by any scaling.
    canvas.LineTo(535, 288);
    canvas.Pen.Color = clRed;
    canvas.MoveTo(544, 576);
    canvas.LineTo(500, 576);
    w.image->Refresh();
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    for (const Probe p : {Probe{0, 0, RGB(0, 0, 0)},
                          {9, 9, RGB(0, 0, 0)},
                          {10, 10, RGB(255, 255, 255)},
                          {10, 288, RGB(255, 255, 0)},
                          {534, 288, RGB(255, 255, 0)},
                          {535, 288, RGB(255, 255, 255)},
                          {544, 576, RGB(255, 0, 0)},
                          {501, 576, RGB(255, 0, 0)},
                          {500, 576, RGB(255, 255, 255)},
                          {272, 100, RGB(255, 255, 255)}}) {
        // The picture reaches the screen through the message loop, so each pixel is awaited rather
        // than read once.
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(area, p.x, p.y) == p.colour; }, 3000))
            << p.x << "," << p.y << " is " << std::hex << ScreenPixel(area, p.x, p.y);
    }
}

TEST(Fonts, TheWindowsFaceAtTheHeightsGiven)
{
    Window w;
    auto font = [&](const TControl* control) {
        LOGFONTW logFont{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.Handle(control), WM_GETFONT, 0, 0)), sizeof logFont,
                   &logFont);
        return logFont;
    };
    for (const TControl* control : std::vector<const TControl*>{w.group, w.prompt1, w.prompt2, w.edit1, w.ok, w.end})
        EXPECT_EQ(std::wstring(font(control).lfFaceName), UiFamily()) << control->Name;
    EXPECT_EQ(font(w.group).lfHeight, -16);
    EXPECT_EQ(font(w.prompt1).lfHeight, -13);
    EXPECT_EQ(font(w.prompt2).lfHeight, -16) << "the group's";
    EXPECT_EQ(font(w.edit1).lfHeight, -16) << "the group's";
    // Konec sets no height and lies outside the group, so it shows what a control gets from the
    // form.
    EXPECT_EQ(font(w.end).lfHeight, -11) << "the window's";
    std::printf("[ INFO ] the window's face: %ls\n", UiFamily().c_str());
}

TEST(Fonts, LabelsSizeThemselvesToTheirText)
{
    Window w;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w.Handle(w.prompt2), WM_GETFONT, 0, 0)));
    SIZE size{};
    // 15 is the number of characters in the caption. It is measured in the label's own font, and
    // the result replaces the 108 x 20 the label was created with.
    GetTextExtentPoint32W(dc, L"Zadejte a [200]", 15, &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(w.prompt2->Width(), size.cx);
    EXPECT_EQ(w.prompt2->Height(), metrics.tmHeight);
    EXPECT_LE(w.prompt1->Left() + w.prompt1->Width(), w.edit1->Left()) << "condensed to fit its room, or not at all";
}

std::wstring AccessibleName(HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return L"(no object)";
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks for the name of the object itself and not of one of its parts.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"(no name)";
    // The call can succeed and still give no name, hence the second check. The returned string
    // belongs to the caller and has to be freed here.
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result = name;
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

TEST(Accessibility, PromptsNameTheirFieldsAndTheAreaIsNamed)
{
    Window w;
    w.ShowAndWait();
    EXPECT_EQ(AccessibleName(w.Handle(w.image)), L"Kreslicí plocha");
    // The name is the prompt's caption character for character, including the double space and the
    // one at the end.
    EXPECT_EQ(AccessibleName(w.Handle(w.edit1)), L"Zadejte horní hodnotu parametru  t [30] ");
    EXPECT_EQ(AccessibleName(w.Handle(w.edit2)), L"Zadejte a [200]");
}

TEST(Entry, AnErrorWhileTheWindowIsBuiltEndsWithExitCode1)
{
    static bool boxShown = false;
    static bool windowShown = false;
    // Cleared here because statics outlive one run of the test.
    boxShown = windowShown = false;
    // The "Application Error" box is read and closed as it opens.
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = OpenBox();
        if (!box || WideString(WindowText(box)) != L"Application Error")
            return;
        KillTimer(nullptr, id);
        boxShown = true;
        // Looked up while the box is open, when the half-built form exists but must not be
        // visible. It is recognised by the caption the start routine sets before it throws.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM) {
                if (IsWindowVisible(window) && WideString(WindowText(window)) == L"Bernoulliova lemniskáta")
                    windowShown = true;
                return TRUE;
            },
            0);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    });
    // Blocks until the timer has closed the error box. The exception leaves the start routine
    // before anything is shown, and is to come out as the exit code, not as an exception in the
    // test.
    const int exitCode = RunApplication(0, nullptr, [] {
        TForm* form = nullptr;
        Application->CreateForm(form);
        form->SetCaption(u"Bernoulliova lemniskáta");
        throw EReadError("Error reading Timer1.OnTimer: Not enough timers available");
    });
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(exitCode, 1);
}

// The program's arithmetic is its own (plot/Extended.h) and needs no setting
// of the floating-point unit: the layer leaves the x87 as Windows set it.
TEST(Entry, RunApplicationLeavesTheFloatingPointUnitAlone)
{
    unsigned short before = 0;
    // The control word found here is put back before the last check, so that later tests run with
    // the setting they started with.
    __asm__ volatile("fnstcw %0" : "=m"(before));
    const unsigned short doublePrecision = 0x027F;
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
    unsigned short seen = 0;
    // The start routine only reads the control word, so seen is the setting in force while the
    // program would be building its window.
    EXPECT_EQ(RunApplication(0, nullptr, [&] { __asm__ volatile("fnstcw %0" : "=m"(seen)); }), 0);
    __asm__ volatile("fldcw %0" : : "m"(before));
    EXPECT_EQ(seen, doublePrecision);
}

}  // namespace
