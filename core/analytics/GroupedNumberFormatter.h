#pragma once

#include <unicode/numberformatter.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lexmoor {

// Whole numbers with the digit grouping of a locale ("12,345" in English, "12.345" in
// German), for counts shown to the writer. Never touches the process locale; immutable after
// construction, so one instance may be shared between threads.
class GroupedNumberFormatter {
  public:
    // A POSIX locale name such as "de_DE.UTF-8"; the codeset and modifier are ignored, and
    // an empty name, "C" or "POSIX" give the C locale's ungrouped digits.
    explicit GroupedNumberFormatter(std::string_view posixLocaleName);

    // The user's locale as the process found it at start: LC_ALL, else LC_NUMERIC, else LANG
    // (the first that is set and not empty). Read once.
    static const GroupedNumberFormatter& current();

    // Falls back to plain digits if the locale's formatter fails.
    std::string format(std::int64_t value) const;

    const std::string& localeID() const { return localeID_; }

  private:
    std::string localeID_;
    icu::number::LocalizedNumberFormatter formatter_;
};

}  // namespace lexmoor
