#include "statistics/ProductivityPatterns.h"

#include "model/HashCombine.h"

namespace lexmoor {

HourPattern HourPattern::decodeJson(const json::Reader& reader) {
    return HourPattern{
        .hour = reader.required<std::int64_t>("hour"),
        .netWords = reader.required<std::int64_t>("netWords"),
        .activeSeconds = reader.required<double>("activeSeconds"),
        .sessions = reader.required<std::int64_t>("sessions"),
    };
}

void HourPattern::encodeJson(json::Writer& writer) const {
    writer.required("hour", hour);
    writer.required("netWords", netWords);
    writer.required("activeSeconds", activeSeconds);
    writer.required("sessions", sessions);
}

WeekdayPattern WeekdayPattern::decodeJson(const json::Reader& reader) {
    return WeekdayPattern{
        .weekday = reader.required<std::int64_t>("weekday"),
        .netWords = reader.required<std::int64_t>("netWords"),
        .activeSeconds = reader.required<double>("activeSeconds"),
        .sessions = reader.required<std::int64_t>("sessions"),
        .averageWords = reader.required<double>("averageWords"),
    };
}

void WeekdayPattern::encodeJson(json::Writer& writer) const {
    writer.required("weekday", weekday);
    writer.required("netWords", netWords);
    writer.required("activeSeconds", activeSeconds);
    writer.required("sessions", sessions);
    writer.required("averageWords", averageWords);
}

ProductivityPatterns ProductivityPatterns::decodeJson(const json::Reader& reader) {
    return ProductivityPatterns{
        .byHour = reader.required<std::vector<HourPattern>>("byHour"),
        .byWeekday = reader.required<std::vector<WeekdayPattern>>("byWeekday"),
        .bestHour = reader.optional<std::int64_t>("bestHour"),
        .bestWeekday = reader.optional<std::int64_t>("bestWeekday"),
        .averageSessionSeconds = reader.required<double>("averageSessionSeconds"),
        .averageSessionWords = reader.required<double>("averageSessionWords"),
        .hasSufficientData = reader.required<bool>("hasSufficientData"),
    };
}

void ProductivityPatterns::encodeJson(json::Writer& writer) const {
    writer.required("byHour", byHour);
    writer.required("byWeekday", byWeekday);
    writer.optional("bestHour", bestHour);
    writer.optional("bestWeekday", bestWeekday);
    writer.required("averageSessionSeconds", averageSessionSeconds);
    writer.required("averageSessionWords", averageSessionWords);
    writer.required("hasSufficientData", hasSufficientData);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::HourPattern>::operator()(
    const lexmoor::HourPattern& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.hour)
        .add(value.netWords)
        .add(value.activeSeconds)
        .add(value.sessions)
        .value();
}

std::size_t std::hash<lexmoor::WeekdayPattern>::operator()(
    const lexmoor::WeekdayPattern& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.weekday)
        .add(value.netWords)
        .add(value.activeSeconds)
        .add(value.sessions)
        .add(value.averageWords)
        .value();
}

std::size_t std::hash<lexmoor::ProductivityPatterns>::operator()(
    const lexmoor::ProductivityPatterns& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.byHour)
        .add(value.byWeekday)
        .add(value.bestHour)
        .add(value.bestWeekday)
        .add(value.averageSessionSeconds)
        .add(value.averageSessionWords)
        .add(value.hasSufficientData)
        .value();
}
