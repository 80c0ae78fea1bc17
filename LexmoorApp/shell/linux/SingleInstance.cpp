#include "shell/linux/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "model/LexmoorError.h"

namespace lexmoor::app::instance {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kActivateLine = "activate";
constexpr std::string_view kURLPrefix = "url ";
constexpr std::string_view kStartupPrefix = "startup-id ";

std::string decimal(unsigned long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A folder we made or found that only this user can enter, and that is not a link.
bool isPrivateFolder(const fs::path& folder, std::string& reason) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        reason = "cannot read the runtime folder: " + std::string(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = "the runtime folder is not a folder";
        return false;
    }
    if (info.st_uid != ::getuid()) {
        reason = "the runtime folder belongs to another user";
        return false;
    }
    if ((info.st_mode & 0077) != 0) {
        reason = "others can enter the runtime folder";
        return false;
    }
    return true;
}

std::optional<fs::path> makePrivateFolder(const fs::path& folder, std::string& reason) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot create the runtime folder: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    if (!isPrivateFolder(folder, reason)) {
        return std::nullopt;
    }
    return folder;
}

bool isUTF8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 0;
        unsigned minimum = 0;
        unsigned codePoint = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (index + length > text.size()) {
            return false;
        }
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[index + next]);
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        index += length;
    }
    return true;
}

bool fitsOnALine(std::string_view text) {
    return !text.empty() && text.find_first_of("\r\n") == std::string_view::npos;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

int remainingMilliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::optional<fs::path> runtimeFolder(std::string& reason) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        std::string runtimeReason;
        if (isPrivateFolder(runtime, runtimeReason)) {
            if (auto folder = makePrivateFolder(fs::path(runtime) / "quorvane", reason)) {
                return folder;
            }
            return std::nullopt;
        }
    }
    return makePrivateFolder("/tmp/quorvane-" + decimal(::getuid()), reason);
}

std::optional<int> acquirePrimaryLock(const fs::path& folder) {
    const fs::path file = folder / kLockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw LexmoorError::permissionDenied("cannot open the instance lock: " +
                                             std::string(std::strerror(errno)));
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return std::nullopt;
        }
        throw LexmoorError::permissionDenied("cannot lock the instance lock: " +
                                             std::string(std::strerror(error)));
    }
    return fd;
}

std::string encode(const Message& message) {
    std::string text;
    const auto append = [&](std::string_view prefix, std::string_view value) {
        if (!fitsOnALine(value)) {
            return;
        }
        // One byte for the final empty line.
        if (text.size() + prefix.size() + value.size() + 2 > kMaximumMessageBytes) {
            return;
        }
        text.append(prefix).append(value).push_back('\n');
    };
    if (message.activate) {
        text.append(kActivateLine).push_back('\n');
    }
    if (message.startupID) {
        append(kStartupPrefix, *message.startupID);
    }
    for (const std::string& url : message.urls) {
        append(kURLPrefix, url);
    }
    text.push_back('\n');
    return text;
}

std::optional<Message> decode(std::string_view text) {
    if (text.size() > kMaximumMessageBytes || !text.ends_with("\n\n") || !isUTF8(text)) {
        return std::nullopt;
    }
    Message message;
    std::string_view rest = text.substr(0, text.size() - 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (line == kActivateLine) {
            message.activate = true;
        } else if (line.starts_with(kURLPrefix) && line.size() > kURLPrefix.size()) {
            message.urls.emplace_back(line.substr(kURLPrefix.size()));
        } else if (line.starts_with(kStartupPrefix) && line.size() > kStartupPrefix.size() &&
                   !message.startupID) {
            message.startupID = std::string(line.substr(kStartupPrefix.size()));
        } else {
            return std::nullopt;
        }
    }
    if (!message.activate && message.urls.empty()) {
        return std::nullopt;
    }
    return message;
}

Message messageForArguments(const std::vector<std::string>& arguments,
                            std::optional<std::string> startupID) {
    Message message;
    for (const std::string& argument : arguments) {
        if (argument.size() > 9 && (argument.compare(0, 9, "quorvane:") == 0 ||
                                    argument.compare(0, 9, "QUORVANE:") == 0)) {
            message.urls.push_back(argument);
        }
    }
    message.activate = message.urls.empty();
    if (startupID && !startupID->empty()) {
        message.startupID = std::move(startupID);
    }
    return message;
}

bool forward(const fs::path& folder, const Message& message, std::string& reason,
             std::chrono::milliseconds timeout) {
    const std::string path = (folder / kSocketFileName).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        reason = "the instance socket's path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const Clock::time_point deadline = Clock::now() + timeout;
    const std::string text = encode(message);
    for (;;) {
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket.get() < 0) {
            reason = "cannot make a socket: " + std::string(std::strerror(errno));
            return false;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0) {
            // The primary holds the lock but may not listen yet: it starts its event loop
            // first. Try again until the time is up.
            if (remainingMilliseconds(deadline) == 0) {
                reason = "no running Quorvane answered: " + std::string(std::strerror(errno));
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t written =
                ::send(socket.get(), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                reason = "the running Quorvane did not take the request";
                return false;
            }
            sent += static_cast<std::size_t>(written);
        }
        std::string answer;
        for (;;) {
            pollfd wanted{socket.get(), POLLIN, 0};
            const int ready = ::poll(&wanted, 1, std::max(remainingMilliseconds(deadline), 1));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                reason = "the running Quorvane did not answer in time";
                return false;
            }
            char buffer[64];
            const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || answer.size() > 64) {
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        if (answer.starts_with("ok")) {
            return true;
        }
        reason = "the running Quorvane refused the request";
        return false;
    }
}

}  // namespace lexmoor::app::instance
