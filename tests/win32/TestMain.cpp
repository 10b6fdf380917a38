// The main of the Windows test programs: the arithmetic set up as the
// program's own entry routine sets it, then GoogleTest.
#include <gtest/gtest.h>

#include "platform/win32/X87.h"

int main(int argc, char** argv)
{
    UseExtendedPrecision();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
