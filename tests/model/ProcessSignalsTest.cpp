#include "model/ProcessSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lexmoor {
namespace {

// Writes to a socket whose peer has closed, as a write to a vanished X server or service
// would; answers the write's errno, or 0 when it succeeded.
int writeToClosedSocket() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        return -1;
    }
    ::close(ends[1]);
    const char byte = 'x';
    const int result = ::write(ends[0], &byte, 1) < 0 ? errno : 0;
    ::close(ends[0]);
    return result;
}

// Each case starts from the default disposition in a child process of its own.
TEST(ProcessSignalsDeathTest, AWriteToAClosedSocketFailsInsteadOfKillingTheProcess) {
    EXPECT_EXIT(
        {
            ::signal(SIGPIPE, SIG_DFL);
            ignoreBrokenPipeSignals();
            ::_exit(writeToClosedSocket() == EPIPE ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Without it the same write ends the process: what every executable must prevent.
    EXPECT_EXIT(
        {
            ::signal(SIGPIPE, SIG_DFL);
            writeToClosedSocket();
            ::_exit(0);
        },
        ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
}  // namespace lexmoor
