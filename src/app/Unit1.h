/*
 * Declares the main window, whose handlers all work on the one global Plot record rather than on
 * state of their own.
 */
#pragma once
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "platform/TTimer.h"
#include "plot/PlotState.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    // These pointers have no initialisers; the constructor body sets each of them, so none may be
    // read before its control is made.
    TTimer* Timer1;
    TImage* Image1;
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TEdit* Edit2;
    TLabel* Label5;
    TLabel* Label6;

    void Timer1Timer(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Button3Click(TObject* Sender);
};

extern TForm1* Form1;

// The plot state: one record, zero at start, alive for the whole process.
extern PlotState Plot;
