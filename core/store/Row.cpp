#include "store/Row.h"

namespace lexmoor {

const SQLValue& Row::operator[](std::string_view column) const {
    static const SQLValue kNull;
    const auto found = storage_.find(column);
    return found == storage_.end() ? kNull : found->second;
}

std::vector<std::string> Row::columnNames() const {
    std::vector<std::string> names;
    names.reserve(storage_.size());
    for (const auto& [name, value] : storage_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace lexmoor
