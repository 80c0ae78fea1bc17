#include "analytics/GroupedNumberFormatter.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>

#include "model/NumberText.h"

namespace lexmoor {

namespace {

std::string icuLocaleID(std::string_view posixName) {
    const auto end = posixName.find_first_of(".@");
    const std::string_view language = posixName.substr(0, end);
    if (language.empty() || language == "C" || language == "POSIX") {
        return "en_US_POSIX";
    }
    return std::string(language);
}

std::string_view environmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace

GroupedNumberFormatter::GroupedNumberFormatter(std::string_view posixLocaleName)
    : localeID_(icuLocaleID(posixLocaleName)),
      formatter_(icu::number::NumberFormatter::withLocale(icu::Locale(localeID_.c_str()))
                     .grouping(UNUM_GROUPING_AUTO)) {}

const GroupedNumberFormatter& GroupedNumberFormatter::current() {
    // Built on first use and never changed afterwards.
    static const GroupedNumberFormatter formatter(environmentLocaleName());
    return formatter;
}

std::string GroupedNumberFormatter::format(std::int64_t value) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter_.formatInt(value, status).toString(status);
    if (U_FAILURE(status)) {
        return text::fromInteger(value);
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace lexmoor
