#pragma once

#include <string_view>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor::community {

// Reads a required date of the community file. In the file's text form only UTC with whole
// seconds and "Z" reads: a fraction or a zone offset fails, so a date read back is exactly the
// written second. Under the store's coder the date is the plain number, as everywhere else.
Date requiredFileDate(const json::Reader& reader, std::string_view key);

}  // namespace lexmoor::community
