/*
 * Starts the program; the form must exist before Run shows it.
 */
#include "app/Unit1.h"
#include "platform/TApplication.h"

int main(int argc, char* argv[])
{
    return RunApplication(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
}
