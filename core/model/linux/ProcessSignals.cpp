#include "model/ProcessSignals.h"

#include <signal.h>

namespace lexmoor {

void ignoreBrokenPipeSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    // Fails only for an invalid signal number, which SIGPIPE is not.
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace lexmoor
