#include <curl/curl.h>

#include <memory>

#include "service-client/ServiceAddress.h"

namespace lexmoor::address {
namespace {

struct URLDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using URLHandle = std::unique_ptr<CURLU, URLDeleter>;

struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(handle, which, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<char, TextDeleter> owned(raw);
    return std::string(raw);
}

std::optional<URLParts> partsOf(CURLU* handle) {
    auto url = part(handle, CURLUPART_URL);
    auto scheme = part(handle, CURLUPART_SCHEME);
    auto host = part(handle, CURLUPART_HOST);
    auto port = part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!url || !scheme || !host || host->empty()) {
        return std::nullopt;
    }
    return URLParts{std::move(*url), std::move(*scheme), std::move(*host), port.value_or("")};
}

// Only what can never stand in a URL is encoded; "%" is left alone, so a caller's own
// escapes pass through unchanged.
std::string encodeForbidden(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool forbidden = byte <= 0x20 || byte >= 0x7F || c == '"' || c == '<' || c == '>' ||
                               c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' ||
                               c == '}';
        if (forbidden) {
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        } else {
            result += c;
        }
    }
    return result;
}

bool setURL(CURLU* handle, std::string_view text) {
    const std::string terminated(text);
    // No scheme guessing: a base address must say http or https itself.
    return curl_url_set(handle, CURLUPART_URL, terminated.c_str(), CURLU_NON_SUPPORT_SCHEME) ==
           CURLUE_OK;
}

}  // namespace

std::optional<URLParts> parse(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const URLHandle handle(curl_url());
    if (!handle || !setURL(handle.get(), text)) {
        return std::nullopt;
    }
    return partsOf(handle.get());
}

std::optional<URLParts> resolve(std::string_view base, std::string_view reference) {
    if (base.find('\0') != std::string_view::npos ||
        reference.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const URLHandle handle(curl_url());
    if (!handle || !setURL(handle.get(), base) ||
        !setURL(handle.get(), encodeForbidden(reference))) {
        return std::nullopt;
    }
    return partsOf(handle.get());
}

}  // namespace lexmoor::address
