#include "community/CommunityFileDate.h"

#include <string>

namespace lexmoor::community {

Date requiredFileDate(const json::Reader& reader, std::string_view key) {
    if (reader.options().dates != json::DateForm::iso8601) {
        return reader.required<Date>(key);
    }
    const auto text = reader.required<std::string>(key);
    // "YYYY-MM-DDTHH:MM:SS" and "Z": twenty characters, nothing between the seconds and "Z".
    constexpr std::size_t kLength = 20;
    if (text.size() == kLength && text.back() == 'Z') {
        if (auto date = json::parseISO8601(text)) {
            return *date;
        }
    }
    json::fail(json::joinPath(reader.path(), key), "expected a UTC date with whole seconds");
}

}  // namespace lexmoor::community
