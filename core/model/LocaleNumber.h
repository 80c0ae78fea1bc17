#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/TypedNumber.h"

namespace lexmoor::text {

// A number typed as the writer's locale writes it, given as the text the number grammar reads
// (a full stop the decimal point, a comma grouping) and the grouping separator to pass on to it.
struct LocaleNumberText {
    std::string text;
    std::string group;
};

// `point` and `group` are the locale's decimal point and grouping separator (UTF-8). Where the
// point is a comma, a comma and a full stop trade places (and a full stop grouping becomes a
// comma); any other point that is not a full stop becomes one. Every number field reads through
// this, so a comma means the same in all of them.
LocaleNumberText numberTextInLocale(std::string_view typed, std::string_view point,
                                    std::string_view group);

// A word count typed in the locale: as readTypedCount, except that where the locale's decimal
// point is a comma (and a comma does not group), a comma makes a fraction, which no count has.
TypedCount readTypedCountInLocale(std::string_view typed, std::string_view point,
                                  std::string_view group, std::int64_t lowest = 0);

}  // namespace lexmoor::text
