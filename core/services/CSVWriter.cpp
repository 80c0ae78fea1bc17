#include "services/CSVWriter.h"

#include <algorithm>
#include <utility>

#include "model/Json.h"
#include "model/NumberText.h"

namespace lexmoor {

CSVWriter::CSVWriter(std::string_view headerLine) : text_(headerLine) {}

void CSVWriter::field(std::string_view escapedText) {
    text_ += atRowStart_ ? '\n' : ',';
    atRowStart_ = false;
    text_ += escapedText;
}

CSVWriter& CSVWriter::text(std::string_view value) {
    field(escaped(value));
    return *this;
}

CSVWriter& CSVWriter::text(const std::optional<std::string>& value) {
    return value ? text(*value) : text(std::string_view());
}

CSVWriter& CSVWriter::integer(std::int64_t value) {
    return text(text::fromInteger(value));
}

CSVWriter& CSVWriter::integer(std::optional<std::int64_t> value) {
    return value ? integer(*value) : text(std::string_view());
}

CSVWriter& CSVWriter::seconds(double value) {
    return text(secondsText(value));
}

CSVWriter& CSVWriter::date(Date value) {
    return text(json::formatISO8601(value));
}

CSVWriter& CSVWriter::date(std::optional<Date> value) {
    return value ? date(*value) : text(std::string_view());
}

void CSVWriter::endRow() {
    atRowStart_ = true;
}

std::string CSVWriter::take() && {
    return std::move(text_);
}

std::string CSVWriter::escaped(std::string_view field) {
    if (field.find_first_of(",\"\n\r") == std::string_view::npos) {
        return std::string(field);
    }
    std::string result;
    result.reserve(field.size() + 2);
    result += '"';
    for (const char c : field) {
        if (c == '"') {
            result += '"';
        }
        result += c;
    }
    result += '"';
    return result;
}

std::string CSVWriter::secondsText(double value) {
    std::string result = text::fromDouble(value);
    const bool whole = std::all_of(result.begin(), result.end(),
                                   [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (whole) {
        result += ".0";
    }
    return result;
}

}  // namespace lexmoor
