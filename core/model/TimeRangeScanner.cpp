#include "model/TimeRangeScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "model/Json.h"

namespace lexmoor {
namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

class Scanner {
  public:
    explicit Scanner(std::string_view text)
        : position_(text.data()), end_(text.data() + text.size()) {}

    void skipWhitespace() {
        while (position_ != end_ && (*position_ == ' ' || *position_ == '\t' ||
                                     *position_ == '\n' || *position_ == '\r')) {
            ++position_;
        }
    }

    bool consume(char expected) {
        skipWhitespace();
        if (position_ != end_ && *position_ == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    bool atEnd() {
        skipWhitespace();
        return position_ == end_;
    }

    enum class Key { start, end, other };

    // A key spelt without escapes; anything else is `other`.
    Key key() {
        skipWhitespace();
        constexpr std::string_view start = "\"start\"";
        constexpr std::string_view end = "\"end\"";
        const std::string_view rest(position_, static_cast<std::size_t>(end_ - position_));
        if (rest.starts_with(start)) {
            position_ += start.size();
            return Key::start;
        }
        if (rest.starts_with(end)) {
            position_ += end.size();
            return Key::end;
        }
        return Key::other;
    }

    // One JSON number, read only when the result is certain to equal the full parser's
    // (which reads an integer as a 64-bit integer, anything else with a correctly rounded
    // decimal conversion).
    std::optional<double> number() {
        skipWhitespace();
        const char* const first = position_;
        const char* cursor = position_;
        const bool negative = cursor != end_ && *cursor == '-';
        if (negative) {
            ++cursor;
        }
        // The digits before and after the point as one integer; it is used only when there
        // are few enough digits for it to be exact.
        std::uint64_t digitValue = 0;
        const char* const integerDigits = cursor;
        if (cursor == end_ || !isDigit(*cursor)) {
            return std::nullopt;
        }
        if (*cursor == '0') {
            ++cursor;
        } else {
            cursor = readDigits(cursor, digitValue);
        }
        auto digitCount = cursor - integerDigits;
        std::ptrdiff_t fractionDigits = 0;
        bool integer = true;
        if (cursor != end_ && *cursor == '.') {
            integer = false;
            const char* const fraction = ++cursor;
            cursor = readDigits(cursor, digitValue);
            fractionDigits = cursor - fraction;
            if (fractionDigits == 0) {
                return std::nullopt;
            }
            digitCount += fractionDigits;
        }
        const char* const mantissaEnd = cursor;
        bool exponent = false;
        if (cursor != end_ && (*cursor == 'e' || *cursor == 'E')) {
            integer = false;
            exponent = true;
            ++cursor;
            if (cursor != end_ && (*cursor == '+' || *cursor == '-')) {
                ++cursor;
            }
            const char* const exponentDigits = cursor;
            std::uint64_t ignored = 0;
            cursor = readDigits(cursor, ignored);
            if (cursor == exponentDigits) {
                return std::nullopt;
            }
        }
        // Up to 15 digits are exact in a double, and so is every power of ten up to 1e22: one
        // division of the two is then the correctly rounded value itself. The stored form
        // (timestamps to the hundredth of a second) nearly always takes this way.
        constexpr std::ptrdiff_t kExactDigits = 15;
        if (digitCount <= kExactDigits && !exponent) {
            // The full parser turns the integer "-0" into +0; left to it.
            if (integer && negative && digitValue == 0) {
                return std::nullopt;
            }
            position_ = cursor;
            const double value = static_cast<double>(digitValue) / kPowersOfTen[fractionDigits];
            return negative ? -value : value;
        }
        // Longer integers are read as 64-bit integers there; overlong text is left alone too.
        if (integer || cursor - first > 64) {
            return std::nullopt;
        }
        double value = 0.0;
        const auto [stop, error] =
            std::from_chars(first, cursor, value, std::chars_format::general);
        if (error != std::errc() || stop != cursor || !std::isfinite(value)) {
            return std::nullopt;
        }
        // An underflow to zero is left to the full parser rather than trusted to match, and
        // so is text the full parser refuses for rounding into a whole number.
        if (value == 0.0 &&
            std::any_of(first, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; })) {
            return std::nullopt;
        }
        if (json::roundedIntoWholeness(
                std::string_view(first, static_cast<std::size_t>(cursor - first)), value)) {
            return std::nullopt;
        }
        position_ = cursor;
        return value;
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Appends a run of decimal digits to `value` (wrapping when long: callers count digits).
    const char* readDigits(const char* cursor, std::uint64_t& value) const {
        for (; cursor != end_; ++cursor) {
            const unsigned digit = static_cast<unsigned char>(*cursor) - unsigned{'0'};
            if (digit > 9) {
                break;
            }
            value = value * 10 + digit;
        }
        return cursor;
    }

    const char* position_;
    const char* end_;
};

std::optional<TimeRange> scanRange(Scanner& scanner) {
    if (!scanner.consume('{')) {
        return std::nullopt;
    }
    std::optional<double> start;
    std::optional<double> end;
    for (int member = 0; member < 2; ++member) {
        if (member == 1 && !scanner.consume(',')) {
            return std::nullopt;
        }
        const Scanner::Key key = scanner.key();
        std::optional<double>& slot = key == Scanner::Key::start ? start : end;
        if (key == Scanner::Key::other || slot || !scanner.consume(':')) {
            return std::nullopt;
        }
        slot = scanner.number();
        if (!slot) {
            return std::nullopt;
        }
    }
    if (!scanner.consume('}')) {
        return std::nullopt;
    }
    return TimeRange(Date(*start), Date(*end));
}

// At most the number of ranges: one allocation for the result, as the full parser makes.
// memchr, because a counting loop widens every byte to a 64-bit count.
std::size_t countObjects(std::string_view text) {
    std::size_t count = 0;
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (const void* found = std::memchr(cursor, '{', static_cast<std::size_t>(end - cursor))) {
        ++count;
        cursor = static_cast<const char*>(found) + 1;
    }
    return count;
}

}  // namespace

std::optional<std::vector<TimeRange>> scanStoredTimeRanges(std::string_view text) {
    Scanner scanner(text);
    if (!scanner.consume('[')) {
        return std::nullopt;
    }
    std::vector<TimeRange> ranges;
    if (scanner.consume(']')) {
        return scanner.atEnd() ? std::optional(std::move(ranges)) : std::nullopt;
    }
    ranges.reserve(countObjects(text));
    do {
        auto range = scanRange(scanner);
        if (!range) {
            return std::nullopt;
        }
        ranges.push_back(*range);
    } while (scanner.consume(','));
    if (!scanner.consume(']') || !scanner.atEnd()) {
        return std::nullopt;
    }
    return ranges;
}

}  // namespace lexmoor
