#include "services/StorableDates.h"

#include <string>

#include "model/Json.h"
#include "model/LexmoorError.h"

namespace lexmoor::storable {

void requireDate(Date date, std::string_view what) {
    // The export's own writer decides which dates have a form.
    try {
        json::formatISO8601(date);
    } catch (const LexmoorError&) {
        throw LexmoorError::invalidData(std::string(what) +
                                        " must lie between the years 0001 and 9999.");
    }
}

}  // namespace lexmoor::storable
