#pragma once

#include <optional>
#include <string>
#include <string_view>

// Addresses of the service, read with libcurl's RFC 3986 parser (linux/CurlServiceAddress.cpp).
namespace lexmoor::address {

// An absolute address and the parts that decide where a request goes.
struct URLParts {
    std::string url;     // normalised text, as sent
    std::string scheme;  // lower case
    std::string host;    // an IPv6 host keeps its brackets: "[::1]"
    std::string port;    // the effective port, the scheme's default when none is written
};

// Absent when `text` is not an absolute URL.
std::optional<URLParts> parse(std::string_view text);

// `reference` resolved against `base` (RFC 3986 reference resolution). Characters that can
// never stand in a URL (spaces, controls, bytes outside ASCII) are percent-encoded first;
// nothing else is encoded, so "/", "?" and "#" keep their meaning. Absent when no URL forms.
std::optional<URLParts> resolve(std::string_view base, std::string_view reference);

bool sameOrigin(const URLParts& a, const URLParts& b);

// ASCII case folding only, as schemes, hosts and header names compare.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// 127.0.0.0/8, [::1] and "localhost".
bool isLoopbackHost(std::string_view host);

// Why a request may not go to `url`, or absent when it may: only http and https, and plain
// http only to this machine, so a token never crosses the network unencrypted.
std::optional<std::string> refusal(const URLParts& url);

inline constexpr const char* kNeedsHTTPS = "The service address must use https.";
inline constexpr const char* kInvalidURL = "Invalid request URL.";

}  // namespace lexmoor::address
