#pragma once

namespace lexmoor {

// Sets SIGPIPE to ignored for the whole process, so that a write to a socket whose peer has
// gone fails with EPIPE where the writer can handle it, instead of killing the process.
// libxcb (the X connection) and libcurl write to their sockets without suppressing the
// signal, and an X server or a service hanging up must never take the tracker down with it.
//
// Every executable calls it first thing in main, before any thread or socket exists: a
// signal's disposition belongs to the whole process, so no library can set it for its own
// writes alone.
void ignoreBrokenPipeSignals();

}  // namespace lexmoor
