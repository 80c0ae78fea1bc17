#include "store/RowView.h"

#include "store/Row.h"

namespace lexmoor {

const SQLValue& RowValuesView::at(std::size_t column) const {
    return row_.at(column);
}

std::size_t RowValuesView::columnCount() const {
    return row_.size();
}

SQLValue::Kind RowValuesView::kind(std::size_t column) const {
    return at(column).kind();
}

std::optional<std::int64_t> RowValuesView::integer(std::size_t column) const {
    if (const auto* value = std::get_if<std::int64_t>(&at(column).storage())) {
        return *value;
    }
    return std::nullopt;
}

std::optional<double> RowValuesView::real(std::size_t column) const {
    if (const auto* value = std::get_if<double>(&at(column).storage())) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string_view> RowValuesView::text(std::size_t column) const {
    if (const auto* value = std::get_if<std::string>(&at(column).storage())) {
        return std::string_view(*value);
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> RowValuesView::blob(std::size_t column) const {
    if (const auto* value = std::get_if<SQLValue::Bytes>(&at(column).storage())) {
        return std::span<const std::uint8_t>(*value);
    }
    return std::nullopt;
}

SQLValue RowValuesView::value(std::size_t column) const {
    return at(column);
}

}  // namespace lexmoor
