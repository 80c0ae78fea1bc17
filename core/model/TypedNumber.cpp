#include "model/TypedNumber.h"

#include <charconv>
#include <optional>
#include <vector>

namespace lexmoor::text {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code points of `text`, or none when it is no well-formed UTF-8.
std::optional<std::u32string> typedDecoded(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int length = 0;
        char32_t point = kInvalid;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (at + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode are no text.
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (overlong || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF) {
            return std::nullopt;
        }
        result.push_back(point);
        at += static_cast<std::size_t>(length);
    }
    return result;
}

void typedEncode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

// The tab and every Unicode space separator (general category Zs).
bool typedBlank(char32_t point) {
    return point == U'\t' || point == U' ' || point == 0x00A0 || point == 0x1680 ||
           (point >= 0x2000 && point <= 0x200A) || point == 0x202F || point == 0x205F ||
           point == 0x3000;
}

bool typedDigit(char32_t point) {
    return point >= U'0' && point <= U'9';
}

// What groups digits in a pasted count: a comma and the spaces that copied figures carry
// (word processors set a no-break or narrow no-break one), and the locale's own separator.
bool typedSeparator(char32_t point, char32_t localeSeparator) {
    return point == U',' || point == U' ' || point == 0x00A0 || point == 0x2009 ||
           point == 0x202F || (point == localeSeparator && point != kInvalid);
}

}  // namespace

PlainNumberText plainNumberText(std::string_view typed, std::string_view localeSeparator,
                                bool fractions) {
    const std::optional<std::u32string> decoded = typedDecoded(typed);
    if (!decoded) {
        return {TypedNumberState::unreadable, {}};
    }
    std::u32string_view text = *decoded;
    while (!text.empty() && typedBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && typedBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return {TypedNumberState::empty, {}};
    }

    char32_t locale = kInvalid;
    if (const std::optional<std::u32string> own = typedDecoded(localeSeparator);
        own && own->size() == 1 && !typedDigit(own->front()) && own->front() != U'+' &&
        own->front() != U'-' && !(fractions && own->front() == U'.')) {
        locale = own->front();
    }

    std::string out;
    std::size_t at = 0;
    if (text.front() == U'+' || text.front() == U'-') {
        out.push_back(static_cast<char>(text.front()));
        at = 1;
    }
    if (at == text.size()) {
        return {TypedNumberState::unfinished, std::move(out)};
    }

    // The digits before anything else, split where a separator stands.
    std::vector<std::size_t> groups{0};
    char32_t separator = kInvalid;
    for (; at < text.size(); ++at) {
        const char32_t point = text[at];
        if (typedDigit(point)) {
            out.push_back(static_cast<char>(point));
            ++groups.back();
        } else if (typedSeparator(point, locale)) {
            // One kind of separator in one number: "1,000 000" is no grouping.
            if (separator != kInvalid && point != separator) {
                return {TypedNumberState::unreadable, {}};
            }
            separator = point;
            groups.push_back(0);
        } else {
            break;
        }
    }
    const std::u32string_view rest = text.substr(at);
    for (const char32_t point : rest) {
        typedEncode(point, out);
    }
    if (separator == kInvalid) {
        return {TypedNumberState::complete, std::move(out)};
    }

    // A sound grouping: the first group 1 to 3 digits, those between 2 or 3, the last 3.
    const std::size_t last = groups.size() - 1;
    bool leading = groups.front() >= 1 && groups.front() <= 3;
    for (std::size_t i = 1; i < last; ++i) {
        leading = leading && (groups[i] == 2 || groups[i] == 3);
    }
    if (leading && groups[last] == 3 && (rest.empty() || (fractions && rest.front() == U'.'))) {
        return {TypedNumberState::complete, std::move(out)};
    }
    // Typing on may still finish the last group.
    if (leading && groups[last] < 3 && rest.empty()) {
        return {TypedNumberState::unfinished, std::move(out)};
    }
    return {TypedNumberState::unreadable, {}};
}

TypedCount readTypedCount(std::string_view typed, std::string_view localeSeparator,
                          std::int64_t lowest) {
    const PlainNumberText plain = plainNumberText(typed, localeSeparator, false);
    // A count that may not go below 0 takes no minus: said at once, not when the digits come.
    if (lowest >= 0 && !plain.text.empty() && plain.text.front() == '-') {
        return {TypedNumberState::unreadable, 0};
    }
    if (plain.state != TypedNumberState::complete) {
        return {plain.state, 0};
    }
    std::string_view digits = plain.text;
    // One sign at most; from_chars reads a minus but no plus.
    const bool plus = digits.front() == '+';
    if (plus) {
        digits.remove_prefix(1);
    }
    const std::string_view magnitude =
        !plus && !digits.empty() && digits.front() == '-' ? digits.substr(1) : digits;
    if (magnitude.empty()) {
        return {TypedNumberState::unreadable, 0};
    }
    for (const char c : magnitude) {
        if (c < '0' || c > '9') {
            return {TypedNumberState::unreadable, 0};
        }
    }
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end || value < lowest) {
        return {TypedNumberState::unreadable, 0};
    }
    return {TypedNumberState::complete, value};
}

}  // namespace lexmoor::text
