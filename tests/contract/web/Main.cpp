// Runs the contract suite on the page, with the application object the
// program itself would have; the page's runner reads what it prints.
#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/TApplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        TApplication application(u"lemniskata.js");
        result = RUN_ALL_TESTS();
    }
    EM_ASM({ document.documentElement.dataset.exitCode = $0; }, result);
    return result;
}
