// The main of the Windows test programs. The floating-point unit is left as
// Windows starts a program (53-bit significands): nothing of ours needs more.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
