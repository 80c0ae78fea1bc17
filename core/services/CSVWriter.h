#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Date.h"

namespace lexmoor {

// Builds one CSV table as the exports write it: the header line as given, then one line per
// record, lines joined by a line feed with none after the last, fields joined by a bare
// comma. Every field is escaped alike (see escaped); an absent value is an empty field, so a
// line always keeps all its commas. Numbers never go through the process locale.
class CSVWriter {
  public:
    explicit CSVWriter(std::string_view headerLine);

    CSVWriter& text(std::string_view value);
    CSVWriter& text(const std::string& value) { return text(std::string_view(value)); }
    CSVWriter& text(const std::optional<std::string>& value);
    // Plain digits with a leading "-" for negatives, no grouping.
    CSVWriter& integer(std::int64_t value);
    CSVWriter& integer(std::optional<std::int64_t> value);
    // See secondsText.
    CSVWriter& seconds(double value);
    // ISO 8601 in UTC with whole seconds and "Z"; throws LexmoorError::invalidData for a date
    // outside the years 0001 to 9999.
    CSVWriter& date(Date value);
    CSVWriter& date(std::optional<Date> value);
    // The next field starts a new line.
    void endRow();

    std::string take() &&;

    // A field holding a comma, a double quote, a line feed or a carriage return is enclosed in
    // double quotes with its quotes doubled; any other is written unchanged. A bare carriage
    // return is quoted too: spreadsheets and RFC 4180 readers end a record there.
    static std::string escaped(std::string_view field);
    // The shortest text that reads back as the same double, with ".0" added to whole values
    // (3600.0, 95.25); large values keep the exponent form ("1e+300").
    static std::string secondsText(double value);

  private:
    void field(std::string_view escapedText);

    std::string text_;
    bool atRowStart_ = true;
};

}  // namespace lexmoor
