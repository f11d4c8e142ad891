// The main() of every test program: the programs' own SIGPIPE policy first,
// so that a test whose reader went away (a child that ended, a FIFO closed)
// fails with EPIPE and its message instead of ending the whole test program.
#include "common/broken_pipe.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vesk::IgnoreBrokenPipeSignal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
