#include "model/TimeRangeScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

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
        // The digits before and after the point, as one integer while it stays exact.
        std::uint64_t digitValue = 0;
        int digitCount = 0;
        int fractionDigits = 0;
        bool nonZeroDigit = false;
        const auto takeDigit = [&](char c) {
            if (digitCount < 19) {
                digitValue = digitValue * 10 + static_cast<std::uint64_t>(c - '0');
            }
            ++digitCount;
            nonZeroDigit = nonZeroDigit || c != '0';
        };
        if (cursor == end_ || !isDigit(*cursor)) {
            return std::nullopt;
        }
        if (*cursor == '0') {
            takeDigit(*cursor++);
        } else {
            while (cursor != end_ && isDigit(*cursor)) {
                takeDigit(*cursor++);
            }
        }
        bool integer = true;
        if (cursor != end_ && *cursor == '.') {
            integer = false;
            ++cursor;
            while (cursor != end_ && isDigit(*cursor)) {
                takeDigit(*cursor++);
                ++fractionDigits;
            }
            if (fractionDigits == 0) {
                return std::nullopt;
            }
        }
        bool exponent = false;
        if (cursor != end_ && (*cursor == 'e' || *cursor == 'E')) {
            integer = false;
            exponent = true;
            ++cursor;
            if (cursor != end_ && (*cursor == '+' || *cursor == '-')) {
                ++cursor;
            }
            const char* const exponentDigits = cursor;
            while (cursor != end_ && isDigit(*cursor)) {
                ++cursor;
            }
            if (cursor == exponentDigits) {
                return std::nullopt;
            }
        }
        // Up to 15 digits are exact in a double, and so is every power of ten up to 1e22: one
        // division of the two is then the correctly rounded value itself. The stored form
        // (timestamps to the hundredth of a second) nearly always takes this way.
        constexpr int kExactDigits = 15;
        if (integer) {
            // The full parser turns "-0" into +0; longer integers are left to it.
            if (digitCount > kExactDigits || (negative && !nonZeroDigit)) {
                return std::nullopt;
            }
            position_ = cursor;
            const auto value = static_cast<double>(digitValue);
            return negative ? -value : value;
        }
        if (!exponent && digitCount <= kExactDigits) {
            position_ = cursor;
            const double value = static_cast<double>(digitValue) / kPowersOfTen[fractionDigits];
            return negative ? -value : value;
        }
        if (cursor - first > 64) {
            return std::nullopt;
        }
        double value = 0.0;
        const auto [stop, error] =
            std::from_chars(first, cursor, value, std::chars_format::general);
        if (error != std::errc() || stop != cursor || !std::isfinite(value)) {
            return std::nullopt;
        }
        // An underflow to zero is left to the full parser rather than trusted to match.
        if (value == 0.0 && nonZeroDigit) {
            return std::nullopt;
        }
        position_ = cursor;
        return value;
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    ranges.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '{')));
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
