#include "community/WriterComparison.h"

#include <cmath>

#include "analytics/RoundedInteger.h"
#include "model/DurationFormatter.h"
#include "model/HashCombine.h"

namespace lexmoor {
namespace {

std::string formattedValue(double value, bool isTime, const GroupedNumberFormatter& numbers) {
    if (isTime) {
        return DurationFormatter::short_(value);
    }
    return numbers.format(roundedInteger(value));
}

}  // namespace

std::string WriterComparison::formattedYou(const GroupedNumberFormatter& numbers) const {
    return formattedValue(you, isTime, numbers);
}

std::string WriterComparison::formattedThem(const GroupedNumberFormatter& numbers) const {
    return formattedValue(them, isTime, numbers);
}

std::string WriterComparison::formattedDelta(const GroupedNumberFormatter& numbers) const {
    const double difference = delta();
    // U+2212 MINUS SIGN, not the hyphen.
    std::string text = difference < 0 ? "\u2212" : "+";
    text += formattedValue(std::fabs(difference), isTime, numbers);
    return text;
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::WriterComparison>::operator()(
    const lexmoor::WriterComparison& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.label)
        .add(value.you)
        .add(value.them)
        .add(value.isTime)
        .value();
}
