#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexmoor::app {

// One Quorvane per user and session. The first process to take the lock in the runtime folder
// is the primary; it serves instance.sock. Every later one forwards its links (or a plain
// "activate") to it over that socket and exits. None of this needs Qt or a display, so a
// launch without a display still reaches a running primary.
//
// The forwarded message is UTF-8 text lines, at most kMaximumMessageBytes, ended by an empty
// line: "activate", or one "url <link>" per link, and optionally "startup-id <id>". The
// primary answers "ok" and closes.
namespace instance {

inline constexpr std::string_view kLockFileName = "instance.lock";
inline constexpr std::string_view kSocketFileName = "instance.sock";
inline constexpr std::size_t kMaximumMessageBytes = 4096;
inline constexpr std::chrono::milliseconds kConnectTimeout{2000};

// $XDG_RUNTIME_DIR/quorvane (made 0700), else /tmp/quorvane-<uid>, used only when it is a
// real folder of ours that nobody else can enter. Absent, with `reason`, when neither is.
std::optional<std::filesystem::path> runtimeFolder(std::string& reason);

// The lock's descriptor, held for the life of the process (closed on exec), when this process
// is the primary; absent when another process holds it. A lock file that cannot be opened
// throws LexmoorError.
std::optional<int> acquirePrimaryLock(const std::filesystem::path& folder);

struct Message {
    bool activate = false;
    std::vector<std::string> urls;
    std::optional<std::string> startupID;

    bool operator==(const Message&) const = default;
};

// The text sent for `message`; links or ids holding a line break are left out, and what would
// pass kMaximumMessageBytes is dropped (the rest still activates).
std::string encode(const Message& message);
// Absent for anything that is not a whole, valid message: over the limit, not UTF-8, not
// ended by the empty line, or with a line it does not know.
std::optional<Message> decode(std::string_view text);

// The message a secondary launch sends for its arguments: its "quorvane:" links, else
// "activate"; $DESKTOP_STARTUP_ID when set.
Message messageForArguments(const std::vector<std::string>& arguments,
                            std::optional<std::string> startupID);

// Connects to the primary's socket, retrying for up to `timeout` while the primary starts,
// sends `message` and waits for the answer. False, with `reason`, when no primary answered.
bool forward(const std::filesystem::path& folder, const Message& message, std::string& reason,
             std::chrono::milliseconds timeout = kConnectTimeout);

}  // namespace instance
}  // namespace lexmoor::app
