#include "service-client/ServiceAddress.h"

#include <charconv>

namespace lexmoor::address {
namespace {

// Four decimal octets, the first 127.
bool isLoopbackIPv4(std::string_view host) {
    int octets = 0;
    int first = -1;
    std::size_t position = 0;
    while (position <= host.size()) {
        const std::size_t end = std::min(host.find('.', position), host.size());
        const std::string_view piece = host.substr(position, end - position);
        int value = 0;
        const auto [last, error] =
            std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (piece.empty() || piece.size() > 3 || error != std::errc() ||
            last != piece.data() + piece.size() || value > 255) {
            return false;
        }
        if (octets == 0) {
            first = value;
        }
        ++octets;
        position = end + 1;
    }
    return octets == 4 && first == 127;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool sameOrigin(const URLParts& a, const URLParts& b) {
    return a.scheme == b.scheme && equalsIgnoringCase(a.host, b.host) && a.port == b.port;
}

bool isLoopbackHost(std::string_view host) {
    return equalsIgnoringCase(host, "localhost") || host == "[::1]" || isLoopbackIPv4(host);
}

std::optional<std::string> refusal(const URLParts& url) {
    if (url.scheme == "https") {
        return std::nullopt;
    }
    if (url.scheme == "http") {
        if (isLoopbackHost(url.host)) {
            return std::nullopt;
        }
        return kNeedsHTTPS;
    }
    return kInvalidURL;
}

}  // namespace lexmoor::address
