#include "service/Secrets.h"

#include <openssl/rand.h>

#include <array>
#include <string_view>

#include "model/LexmoorError.h"

namespace lexmoor::service {
namespace {

template <std::size_t N>
std::array<unsigned char, N> randomBytes() {
    std::array<unsigned char, N> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(N)) != 1) {
        throw LexmoorError::unsupported("No random bytes available.");
    }
    return bytes;
}

}  // namespace

std::string randomToken() {
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const auto bytes = randomBytes<32>();
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(alphabet[(buffer >> bits) & 0x3F]);
        }
    }
    if (bits > 0) {
        text.push_back(alphabet[(buffer << (6 - bits)) & 0x3F]);
    }
    return text;
}

std::string randomUserCode() {
    constexpr std::string_view letters = "BCDFGHJKLMNPQRSTVWXZ";
    std::string code;
    while (code.size() < 9) {
        for (unsigned char byte : randomBytes<16>()) {
            // 240 is the largest multiple of 20 below 256: higher bytes would favour the
            // first letters.
            if (byte >= 240 || code.size() == 9) {
                continue;
            }
            if (code.size() == 4) {
                code.push_back('-');
            }
            code.push_back(letters[byte % letters.size()]);
        }
    }
    return code;
}

}  // namespace lexmoor::service
