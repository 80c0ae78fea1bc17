#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexmoor {

// Threads that are still on their way out when the process exits.
//
// The libraries we use end some of their threads detached. Qt's QThread::wait() returns once a
// thread's run() is over, while the thread itself still runs its last steps (thread-local
// destructors, the C library's and the sanitizers' own clean-up); GLib's pools let their idle
// threads go whenever their idle time is up. The leak checker stops every thread of the
// process at exit and reads their stacks; one caught halfway out crashes it, and the run fails
// though nothing leaked. These are the names the kernel knows such threads by: Qt's thread
// pools, its D-Bus thread (ended by a static destructor, after main), its X event reader, and
// GLib's pool workers.
inline constexpr std::string_view kDetachedThreadNames[] = {"Thread (pooled)", "QDBusConnection",
                                                            "QXcbEventQueue", "pool"};

// The kernel's names (at most 15 characters) of this process's threads other than the
// calling one, in no particular order.
std::vector<std::string> otherThreadNames();

// Waits until no other thread of this process bears one of `names`, for at most `limit`.
// Whether none is left.
bool waitForThreadsToEnd(std::span<const std::string_view> names, std::chrono::milliseconds limit);

// Every executable calls it first thing in main, before any thread exists. At exit, after the
// static destructors that end Qt's threads and before the sanitizers' leak check, it has GLib's
// pools let their idle threads go, waits for the threads named in kDetachedThreadNames to be
// gone, and says on standard error which did not go.
void waitForDetachedThreadsAtExit();

}  // namespace lexmoor
