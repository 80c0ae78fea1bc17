#include "store/Row.h"

#include <algorithm>

namespace lexmoor {

Row::Row(const Storage& storage) {
    auto columns = std::make_shared<std::vector<std::string>>();
    columns->reserve(storage.size());
    values_.reserve(storage.size());
    for (const auto& [name, value] : storage) {
        columns->push_back(name);
        values_.push_back(value);
    }
    columns_ = std::move(columns);
}

Row::Row(Columns columns, std::vector<SQLValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {
    if (!columns_ || columns_->size() != values_.size()) {
        values_.resize(columns_ ? columns_->size() : 0);
    }
}

const SQLValue& Row::operator[](std::string_view column) const {
    static const SQLValue kNull;
    if (!columns_) {
        return kNull;
    }
    // From the end, so a later column of the same name wins.
    for (std::size_t index = columns_->size(); index > 0; --index) {
        if ((*columns_)[index - 1] == column) {
            return values_[index - 1];
        }
    }
    return kNull;
}

const SQLValue& Row::at(std::size_t index) const {
    static const SQLValue kNull;
    return index < values_.size() ? values_[index] : kNull;
}

std::vector<std::string> Row::columnNames() const {
    std::vector<std::string> names;
    if (!columns_) {
        return names;
    }
    for (std::size_t index = 0; index < columns_->size(); ++index) {
        const std::string& name = (*columns_)[index];
        if (std::find(columns_->begin() + static_cast<std::ptrdiff_t>(index) + 1, columns_->end(),
                      name) == columns_->end()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace lexmoor
