#include "model/DisplayText.h"

#include <utility>

namespace lexmoor::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// The code point at `i` and its length in bytes; a byte that starts no well-formed sequence
// is one U+FFFD.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kReplacement, 1};
    }
    if (i + length > text.size()) {
        return {kReplacement, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return {kReplacement, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool breaksTheLine(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Marks that reorder what follows them on screen, so text could pass itself off as another.
bool reordersText(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string singleLineForDisplay(std::string_view text, std::size_t maxCharacters) {
    if (maxCharacters == 0) {
        return {};
    }
    // One character past the limit is enough to know the text gets cut.
    std::u32string kept;
    bool spacePending = false;
    for (std::size_t i = 0; i < text.size() && kept.size() <= maxCharacters;) {
        const auto [c, length] = decodeAt(text, i);
        i += length;
        if (reordersText(c)) {
            continue;
        }
        if (c == ' ' || breaksTheLine(c)) {
            // Written only once something follows, so the ends are trimmed.
            spacePending = !kept.empty();
            continue;
        }
        if (spacePending) {
            kept.push_back(' ');
            spacePending = false;
        }
        kept.push_back(c);
    }
    if (kept.size() > maxCharacters) {
        kept.resize(maxCharacters - 1);
        while (!kept.empty() && kept.back() == ' ') {
            kept.pop_back();
        }
        kept.push_back(kEllipsis);
    }
    std::string out;
    out.reserve(kept.size());
    for (const char32_t c : kept) {
        appendUTF8(out, c);
    }
    return out;
}

}  // namespace lexmoor::text
