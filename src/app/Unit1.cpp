/*
 * Builds the main window and connects its events to the plotting code. The constructor creates the
 * controls and attaches the handlers, with the timer last. The handlers hold almost no logic: they
 * pass the shared Plot record, with the edits and the image, to EnterParameters, NewInput and
 * TraceTick. What the buttons change in Plot is thus what the next timer tick works from.
 */
#include "app/Unit1.h"

#include "platform/Dialogs.h"
#include "plot/NewInput.h"
#include "plot/ParameterEntry.h"
#include "plot/Tracer.h"

#include "app/lemniskata.xpm"

// Set by CreateForm only after the constructor returns, so it is still null while the controls are
// being made.
TForm1* Form1 = nullptr;
PlotState Plot;

namespace {

// The form is the owner of every control, while the parent is the window it sits in. The position
// is relative to that parent, which therefore has to exist first.
template <class Control>
Control* Make(TForm* form, TWinControl* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(form);
    control->Name = name;
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    Name = "Form1";
    SetCaption(u"Bernoulliova lemniskáta");
    SetClientSize(987, 643);  // a 995 x 670 frame with the usual border and caption
    CenterOnDesktop(995, 670);
    SetFontHeight(-11);
    SetIcon(lemniskata_xpm);

    Image1 = Make<TImage>(this, this, "Image1", 432, 40, 545, 577);
    Image1->SetAccessibleText(u"Kreslicí plocha", u"Zde se kreslí souřadnicové osy a křivka Bernoulliovy lemniskáty.");

    Label2 = Make<TLabel>(this, this, "Label2", 8, 9, 472, 20);
    Label2->SetFontHeight(-16);
    Label2->SetCaption(u"Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky");

    Label3 = Make<TLabel>(this, this, "Label3", 160, 64, 187, 24);
    Label3->SetFontHeight(-19);
    Label3->SetCaption(u"x = at(1 + t^2)/(1 + t^4),");

    Label5 = Make<TLabel>(this, this, "Label5", 160, 104, 176, 24);
    Label5->SetFontHeight(-19);
    Label5->SetCaption(u"y = at(1 - t^2)/(1 + t^4)");

    Label6 = Make<TLabel>(this, this, "Label6", 16, 424, 399, 13);
    Label6->SetCaption(u"Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.");

    GroupBox1 = Make<TGroupBox>(this, this, "GroupBox1", 40, 216, 353, 193);
    GroupBox1->SetFontHeight(-16);
    GroupBox1->SetCaption(u"Pohyb po Bernoulliově lemniskátě");
    GroupBox1->SetTabOrder(0);

    Label1 = Make<TLabel>(this, GroupBox1, "Label1", 24, 32, 230, 16);
    Label1->SetFontHeight(-13);
    Label1->SetFontColor(clRed);
    Label1->SetCaption(u"Zadejte horní hodnotu parametru  t [30] ");

    Label4 = Make<TLabel>(this, GroupBox1, "Label4", 24, 80, 108, 20);
    Label4->SetCaption(u"Zadejte a [200]");

    // Tab order counts within the group box: Edit1, OK, Button3, then Edit2, so Tab passes both
    // buttons before it reaches the second field.
    Edit1 = Make<TEdit>(this, GroupBox1, "Edit1", 272, 32, 57, 28);
    Edit1->SetTabOrder(0);

    Button1 = Make<TButton>(this, GroupBox1, "Button1", 256, 144, 75, 25);
    Button1->SetFontHeight(-16);
    Button1->SetCaption(u"OK");
    Button1->SetTabOrder(1);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    Button3 = Make<TButton>(this, GroupBox1, "Button3", 24, 144, 129, 25);
    Button3->SetCaption(u"Nové zadání");
    Button3->SetTabOrder(2);
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

    Edit2 = Make<TEdit>(this, GroupBox1, "Edit2", 272, 78, 57, 28);
    Edit2->SetTabOrder(3);

    // The prompts name their fields for a screen reader.
    Label1->SetFocusControl(Edit1);
    Label4->SetFocusControl(Edit2);

    Button2 = Make<TButton>(this, this, "Button2", 296, 456, 97, 33);
    Button2->SetFontHeight(-16);
    Button2->SetCaption(u"Konec");
    Button2->SetTabOrder(1);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };

    // Made last because a tick draws on Image1, which must exist by then.
    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    Timer1->SetInterval(1);
    // Attaching the handler arms the timer.
    ReadProperty(*Timer1, "OnTimer", [this] { Timer1->SetOnTimer([this](TObject* sender) { Timer1Timer(sender); }); });
}

void TForm1::Timer1Timer(TObject* /*Sender*/) { TraceTick(Plot, *Image1); }

void TForm1::FormActivate(TObject* /*Sender*/)
{
    // Runs on every activation, not just the first, so returning to the window puts t back to -70
    // and the focus back in Edit1.
    Plot.t = -70.0;
    Edit1->SetFocus();
}

void TForm1::Button1Click(TObject* /*Sender*/) { EnterParameters(Plot, *Edit1, *Edit2, *Image1); }

// Goes through the close query, so the user can still refuse.
void TForm1::Button2Click(TObject* /*Sender*/) { Close(); }

void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& CanClose)
{
    // Only Yes lets the window close. No, Esc and closing the question itself give other results
    // and keep it open.
    CanClose = MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

void TForm1::Button3Click(TObject* /*Sender*/) { NewInput(Plot, *Edit1, *Edit2, *Image1); }
