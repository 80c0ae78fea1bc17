#include "model/TimeRangeScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace lexmoor {
namespace {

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

    // One JSON number, read only when the result is certain to equal the full parser's.
    std::optional<double> number() {
        skipWhitespace();
        const char* const first = position_;
        const char* cursor = position_;
        const bool negative = cursor != end_ && *cursor == '-';
        if (negative) {
            ++cursor;
        }
        const char* const digits = cursor;
        if (cursor == end_ || !isDigit(*cursor)) {
            return std::nullopt;
        }
        if (*cursor == '0') {
            ++cursor;
        } else {
            while (cursor != end_ && isDigit(*cursor)) {
                ++cursor;
            }
        }
        const auto integerDigits = cursor - digits;
        bool nonZeroDigit = std::any_of(digits, cursor, [](char c) { return c != '0'; });
        bool integer = true;
        if (cursor != end_ && *cursor == '.') {
            integer = false;
            ++cursor;
            const char* const fraction = cursor;
            while (cursor != end_ && isDigit(*cursor)) {
                nonZeroDigit = nonZeroDigit || *cursor != '0';
                ++cursor;
            }
            if (cursor == fraction) {
                return std::nullopt;
            }
        }
        if (cursor != end_ && (*cursor == 'e' || *cursor == 'E')) {
            integer = false;
            ++cursor;
            if (cursor != end_ && (*cursor == '+' || *cursor == '-')) {
                ++cursor;
            }
            const char* const exponent = cursor;
            while (cursor != end_ && isDigit(*cursor)) {
                ++cursor;
            }
            if (cursor == exponent) {
                return std::nullopt;
            }
        }
        // The full parser reads a plain integer as a 64-bit integer and converts it, which
        // turns "-0" into +0 and is exact only up to 15 digits here; the stored form always
        // writes a fraction, so other integers are left to it. Overlong text likewise.
        if (integer && (integerDigits > 15 || (negative && !nonZeroDigit))) {
            return std::nullopt;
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
