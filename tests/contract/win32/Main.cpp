// Runs the contract suite on real windows under Wine, with the application
// object the program itself would have.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "platform/TApplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int result = 0;
    {
        TApplication application(u"C:\\Apps\\lemniskata.exe");
        result = RUN_ALL_TESTS();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
