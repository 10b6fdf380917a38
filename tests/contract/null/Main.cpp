// Runs the contract suite on the null toolkit, with the application object
// the program itself would have.
#include <gtest/gtest.h>

#include "platform/TApplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    TApplication application(u"/usr/bin/lemniskata");
    return RUN_ALL_TESTS();
}
