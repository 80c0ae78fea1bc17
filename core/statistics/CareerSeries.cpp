#include "statistics/CareerSeries.h"

#include "model/EnumTable.h"
#include "model/HashCombine.h"
#include "model/NumberText.h"
#include "statistics/DateIdentifier.h"

namespace lexmoor {

std::string CumulativePoint::id() const {
    return dateIdentifier(date);
}

std::string MonthlyYearCell::id() const {
    return text::fromInteger(year) + "-" + text::fromInteger(month);
}

std::string YearTypeWords::id() const {
    return year + "-" + std::string(rawValue(type));
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::CumulativePoint>::operator()(
    const lexmoor::CumulativePoint& value) const noexcept {
    return lexmoor::HashCombiner().add(value.date).add(value.words).value();
}

std::size_t std::hash<lexmoor::DocumentWordSeries>::operator()(
    const lexmoor::DocumentWordSeries& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.documentID)
        .add(value.displayName)
        .add(value.points)
        .value();
}

std::size_t std::hash<lexmoor::MonthlyYearCell>::operator()(
    const lexmoor::MonthlyYearCell& value) const noexcept {
    return lexmoor::HashCombiner().add(value.year).add(value.month).add(value.words).value();
}

std::size_t std::hash<lexmoor::YearTypeWords>::operator()(
    const lexmoor::YearTypeWords& value) const noexcept {
    return lexmoor::HashCombiner().add(value.year).add(value.type).add(value.words).value();
}

std::size_t std::hash<lexmoor::ProjectionLine>::operator()(
    const lexmoor::ProjectionLine& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.label)
        .add(value.points)
        .add(value.projectedDate)
        .value();
}
