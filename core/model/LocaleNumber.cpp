#include "model/LocaleNumber.h"

namespace lexmoor::text {

LocaleNumberText numberTextInLocale(std::string_view typed, std::string_view point,
                                    std::string_view group) {
    LocaleNumberText result{std::string(typed), std::string(group)};
    if (point == ",") {
        // Both are ASCII, so a byte-wise swap never touches a multi-byte character.
        for (char& c : result.text) {
            if (c == ',') {
                c = '.';
            } else if (c == '.') {
                c = ',';
            }
        }
        if (result.group == ".") {
            result.group = ",";
        }
    } else if (point != "." && !point.empty()) {
        std::string text;
        for (std::size_t at = 0; at < result.text.size();) {
            if (result.text.compare(at, point.size(), point) == 0) {
                text += '.';
                at += point.size();
            } else {
                text += result.text[at++];
            }
        }
        result.text = std::move(text);
    }
    return result;
}

TypedCount readTypedCountInLocale(std::string_view typed, std::string_view point,
                                  std::string_view group, std::int64_t lowest) {
    if (point == "," && group != "," && typed.find(',') != std::string_view::npos) {
        return {TypedNumberState::unreadable, 0};
    }
    return readTypedCount(typed, group, lowest);
}

}  // namespace lexmoor::text
