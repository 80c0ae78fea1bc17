#pragma once

#include <ostream>

#include "store/SQLValue.h"

namespace lexmoor {

// Readable GoogleTest failure output for values.
inline void PrintTo(const SQLValue& value, std::ostream* out) {
    switch (value.kind()) {
        case SQLValue::Kind::integer:
            *out << "integer " << std::get<std::int64_t>(value.storage());
            return;
        case SQLValue::Kind::real:
            *out << "real " << value.stringValue().value_or("?");
            return;
        case SQLValue::Kind::text:
            *out << "text \"" << std::get<std::string>(value.storage()) << '"';
            return;
        case SQLValue::Kind::blob:
            *out << "blob of " << std::get<SQLValue::Bytes>(value.storage()).size() << " bytes";
            return;
        case SQLValue::Kind::null:
            *out << "null";
            return;
    }
}

}  // namespace lexmoor
