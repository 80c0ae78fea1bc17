#include "store/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace lexmoor {

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length != digest.size()) {
        // Only a broken crypto library gets here; a wrong name must never be produced.
        throw std::runtime_error("SHA-256 digest failed");
    }
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    const auto digest = sha256(bytes);
    std::string text;
    text.reserve(digest.size() * 2);
    for (const auto byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

}  // namespace lexmoor
