#include "community/ISO8601.h"

#include "model/Json.h"

namespace lexmoor::ISO8601 {

std::optional<Date> date(std::string_view text) {
    return json::parseISO8601(text, json::Fraction::allowed);
}

std::string string(Date date) {
    return json::formatISO8601(date);
}

}  // namespace lexmoor::ISO8601
