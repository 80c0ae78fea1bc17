#include "model/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "model/NumberText.h"

namespace lexmoor::json {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's
// civil-calendar algorithms): plain integer arithmetic, no time zone, no locale.
constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr unsigned daysInMonth(std::int64_t year, unsigned month) {
    constexpr std::array<unsigned, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

void appendPadded(std::string& out, std::int64_t value, int width) {
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    for (auto length = result.ptr - buffer.data(); length < width; ++length) {
        out.push_back('0');
    }
    out.append(buffer.data(), result.ptr);
}

// Reads exactly `width` decimal digits at `position`.
std::optional<int> readDigits(std::string_view text, std::size_t position, std::size_t width) {
    if (position + width > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = position; i < position + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Years 0001 to 9999: the range four-digit ISO years can hold, and so all the writer writes.
constexpr double kEarliestISOSecond = -62135596800.0;  // 0001-01-01T00:00:00Z
constexpr double kLatestISOSecond = 253402300799.0;    // 9999-12-31T23:59:59Z

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The document tree, built from the parser's events as nlohmann's own builder does, with the
// number's text at hand and a bound on nesting (the parser itself loops, but a deep tree
// would overflow the stack later, in the recursive dump).
class DocumentBuilder {
  public:
    enum class Failure { none, malformed, tooDeep, roundedIntoWholeness };

    explicit DocumentBuilder(Value& root) : root_(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Value::number_integer_t value) { return add(value); }
    bool number_unsigned(Value::number_unsigned_t value) { return add(value); }
    bool number_float(Value::number_float_t value, const Value::string_t& text) {
        // Judged on the text: once it is a double, 1e-400 and 1.0000000000000001 look whole.
        if (roundedIntoWholeness(text, value)) {
            failure_ = Failure::roundedIntoWholeness;
            return false;
        }
        return add(value);
    }
    bool string(Value::string_t& value) { return add(std::move(value)); }
    bool binary(Value::binary_t&) {
        failure_ = Failure::malformed;
        return false;
    }
    bool start_object(std::size_t) { return open(Value::value_t::object); }
    bool key(Value::string_t& key) {
        member_ = &open_.back()->get_ref<Value::object_t&>()[std::move(key)];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Value::value_t::array); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        failure_ = Failure::malformed;
        return false;
    }

    Failure failure() const { return failure_; }

  private:
    template <class T>
    Value* place(T&& value) {
        if (open_.empty()) {
            root_ = Value(std::forward<T>(value));
            return &root_;
        }
        if (open_.back()->is_array()) {
            return &open_.back()->get_ref<Value::array_t&>().emplace_back(std::forward<T>(value));
        }
        *member_ = Value(std::forward<T>(value));
        return member_;
    }
    template <class T>
    bool add(T&& value) {
        place(std::forward<T>(value));
        return true;
    }
    bool open(Value::value_t type) {
        if (open_.size() >= kMaximumNesting) {
            failure_ = Failure::tooDeep;
            return false;
        }
        open_.push_back(place(type));
        return true;
    }

    Value& root_;
    std::vector<Value*> open_;  // the arrays and objects still open, innermost last
    Value* member_ = nullptr;   // the member the last key made
    Failure failure_ = Failure::none;
};

}  // namespace

void fail(std::string_view path, std::string_view reason) {
    std::string message;
    message.append(path).append(": ").append(reason);
    throw LexmoorError::invalidData(std::move(message));
}

std::string joinPath(std::string_view path, std::string_view key) {
    std::string result;
    result.reserve(path.size() + key.size() + 1);
    result.append(path).append(".").append(key);
    return result;
}

std::string elementPath(std::string_view path, std::size_t index) {
    std::string result(path);
    result.push_back('[');
    result.append(text::fromUnsigned(index));
    result.push_back(']');
    return result;
}

Value parse(std::string_view text) {
    // The lexer takes a NUL byte for the end of the input and would drop everything after it.
    if (text.find('\0') != std::string_view::npos) {
        throw LexmoorError::invalidData("JSON text holds a NUL byte");
    }
    Value value;
    DocumentBuilder builder(value);
    if (!Value::sax_parse(text.begin(), text.end(), &builder)) {
        switch (builder.failure()) {
            case DocumentBuilder::Failure::tooDeep:
                throw LexmoorError::invalidData("JSON text nested too deeply");
            case DocumentBuilder::Failure::roundedIntoWholeness:
                throw LexmoorError::invalidData("JSON number rounds to a whole number it is not");
            case DocumentBuilder::Failure::none:
            case DocumentBuilder::Failure::malformed:
                break;
        }
        throw LexmoorError::invalidData("malformed JSON text");
    }
    return value;
}

bool isIntegerText(std::string_view number) {
    // -?digits[.digits][(e|E)[+-]digits]; the lexer hands over its own copy of the token,
    // where the point may be the locale's decimal separator, so any other byte counts as it.
    std::size_t i = number.starts_with('-') ? 1 : 0;
    const std::size_t integerStart = i;
    while (i < number.size() && isDigit(number[i])) {
        ++i;
    }
    const std::size_t integerEnd = i;
    std::size_t fractionStart = i;
    std::size_t fractionEnd = i;
    if (i < number.size() && number[i] != 'e' && number[i] != 'E') {
        fractionStart = ++i;
        while (i < number.size() && isDigit(number[i])) {
            ++i;
        }
        fractionEnd = i;
    }
    // The place (power of ten) of the last non-zero digit; none makes the number zero.
    std::optional<std::int64_t> lowestPlace;
    for (std::size_t j = fractionEnd; j > fractionStart; --j) {
        if (number[j - 1] != '0') {
            lowestPlace = -static_cast<std::int64_t>(j - fractionStart);
            break;
        }
    }
    for (std::size_t j = integerEnd; !lowestPlace && j > integerStart; --j) {
        if (number[j - 1] != '0') {
            lowestPlace = static_cast<std::int64_t>(integerEnd - j);
        }
    }
    if (!lowestPlace) {
        return true;
    }
    std::int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) {
            ++i;
        }
        // Saturates far beyond any place a digit of the text can have, before it is
        // multiplied: an exponent of twenty digits would overflow otherwise.
        constexpr std::int64_t kSaturated = std::int64_t{1} << 60;
        for (; i < number.size() && isDigit(number[i]); ++i) {
            exponent = exponent > kSaturated / 10
                           ? kSaturated
                           : std::min(exponent * 10 + (number[i] - '0'), kSaturated);
        }
        exponent = negative ? -exponent : exponent;
    }
    return *lowestPlace + exponent >= 0;
}

bool roundedIntoWholeness(std::string_view number, double value) {
    return std::trunc(value) == value && std::fabs(value) < kExactIntegerLimit &&
           !isIntegerText(number);
}

bool nestsDeeperThan(const Value& value, std::size_t levels) {
    // A value built in code may nest any depth: walked with its own stack, never recursion.
    if (!value.is_structured()) {
        return false;
    }
    std::vector<std::pair<const Value*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (depth > levels) {
            return true;
        }
        for (const Value& element : *current) {
            if (element.is_structured()) {
                pending.emplace_back(&element, depth + 1);
            }
        }
    }
    return false;
}

std::string dump(const Value& value, Style style) {
    // Invalid UTF-8 in a string is replaced rather than thrown on, so dumping never fails.
    return value.dump(style == Style::pretty ? 2 : -1, ' ', false, Value::error_handler_t::replace);
}

std::string formatISO8601(Date date) {
    const double seconds = std::floor(date.secondsSince1970());
    if (!(seconds >= kEarliestISOSecond && seconds <= kLatestISOSecond)) {
        throw LexmoorError::invalidData("date out of the range ISO 8601 text can hold");
    }
    const auto total = static_cast<std::int64_t>(seconds);
    std::int64_t days = total / 86400;
    std::int64_t remainder = total % 86400;
    if (remainder < 0) {
        remainder += 86400;
        days -= 1;
    }
    const Civil civil = civilFromDays(days);
    std::string text;
    text.reserve(20);
    appendPadded(text, civil.year, 4);
    text.push_back('-');
    appendPadded(text, civil.month, 2);
    text.push_back('-');
    appendPadded(text, civil.day, 2);
    text.push_back('T');
    appendPadded(text, remainder / 3600, 2);
    text.push_back(':');
    appendPadded(text, remainder / 60 % 60, 2);
    text.push_back(':');
    appendPadded(text, remainder % 60, 2);
    text.push_back('Z');
    return text;
}

std::optional<Date> parseISO8601(std::string_view text, Fraction fraction) {
    // YYYY-MM-DDTHH:MM:SS[.f] then Z or ±HH:MM
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = readDigits(text, 0, 4);
    const auto month = readDigits(text, 5, 2);
    const auto day = readDigits(text, 8, 2);
    const auto hour = readDigits(text, 11, 2);
    const auto minute = readDigits(text, 14, 2);
    const auto second = readDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    if (*month < 1 || *month > 12 || *day < 1 ||
        static_cast<unsigned>(*day) > daysInMonth(*year, static_cast<unsigned>(*month)) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::size_t zoneStart = 19;
    double fractionSeconds = 0.0;
    if (fraction == Fraction::allowed && text[19] == '.') {
        std::size_t end = 20;
        std::int64_t digits = 0;
        double scale = 1.0;
        while (end < text.size() && end - 20 < 9 && text[end] >= '0' && text[end] <= '9') {
            digits = digits * 10 + (text[end] - '0');
            scale *= 10.0;
            ++end;
        }
        if (end == 20) {
            return std::nullopt;
        }
        fractionSeconds = static_cast<double>(digits) / scale;
        zoneStart = end;
    }
    int offsetSeconds = 0;
    const std::string_view zone = text.substr(zoneStart);
    if (zone == "Z") {
        offsetSeconds = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        const auto offsetHours = readDigits(zone, 1, 2);
        const auto offsetMinutes = readDigits(zone, 4, 2);
        if (!offsetHours || !offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const std::int64_t days =
        daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    const std::int64_t seconds =
        days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
    const double result = static_cast<double>(seconds) + fractionSeconds;
    // Year 0000, or an offset carrying the instant past either end: read, it could never be
    // written back, and every later save of the document would fail.
    if (!(std::floor(result) >= kEarliestISOSecond && std::floor(result) <= kLatestISOSecond)) {
        return std::nullopt;
    }
    return Date(result);
}

Date Coder<Date>::decode(const Value& value, const Options& options, std::string_view path) {
    if (options.dates == DateForm::secondsSince1970) {
        if (!value.is_number()) {
            fail(path, "expected a date as seconds since 1970");
        }
        return Date(value.get<double>());
    }
    if (value.is_string()) {
        if (auto date = parseISO8601(value.get_ref<const std::string&>())) {
            return *date;
        }
    }
    fail(path, "expected a date as ISO 8601 text");
}

Value Coder<Date>::encode(Date value, const Options& options, std::string_view path) {
    if (!std::isfinite(value.secondsSince1970())) {
        fail(path, "cannot write a non-finite date");
    }
    if (options.dates == DateForm::secondsSince1970) {
        return value.secondsSince1970();
    }
    try {
        return formatISO8601(value);
    } catch (const LexmoorError&) {
        fail(path, "date out of the range ISO 8601 text can hold");
    }
}

Reader::Reader(const Value& object, const Options& options, std::string path)
    : object_(&object), options_(&options), path_(std::move(path)) {
    if (!object.is_object()) {
        fail(path_, "expected an object");
    }
}

const Value* Reader::find(std::string_view key) const {
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

Writer::Writer(const Options& options, std::string path)
    : options_(&options), path_(std::move(path)) {}

}  // namespace lexmoor::json
