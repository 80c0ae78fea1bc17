#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/HashCombine.h"
#include "statistics/PeriodStatistics.h"

namespace lexmoor {

// A period's figures with the ready-made lines the reports screen shows. Identified by
// `title`.
struct WritingReport {
    std::string title;
    // The date range or the year.
    std::string subtitle;
    // As the statistics gave it.
    PeriodStatistics period;
    // In display order.
    std::vector<std::string> highlights;
    // The clock's time when the report was made.
    Date generatedAt;

    friend bool operator==(const WritingReport&, const WritingReport&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::WritingReport> {
    std::size_t operator()(const lexmoor::WritingReport& value) const noexcept {
        return lexmoor::HashCombiner()
            .add(value.title)
            .add(value.subtitle)
            .add(value.period)
            .add(value.highlights)
            .add(value.generatedAt)
            .value();
    }
};
