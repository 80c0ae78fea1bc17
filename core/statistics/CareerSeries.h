#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/ProjectType.h"

namespace lexmoor {

// A word count at a moment.
struct CumulativePoint {
    Date date{};
    std::int64_t words = 0;

    // From the date, so points of one moment share it.
    std::string id() const;

    friend bool operator==(const CumulativePoint&, const CumulativePoint&) = default;
};

// The samples of one document, oldest first.
struct DocumentWordSeries {
    std::string documentID{};
    // "Document" when the document record is not found.
    std::string displayName{};
    std::vector<CumulativePoint> points{};

    const std::string& id() const { return documentID; }

    friend bool operator==(const DocumentWordSeries&, const DocumentWordSeries&) = default;
};

// The net words of one calendar month.
struct MonthlyYearCell {
    std::int64_t year = 0;
    // 1 to 12.
    std::int64_t month = 0;
    std::int64_t words = 0;

    // "2024-3": no leading zeros.
    std::string id() const;

    friend bool operator==(const MonthlyYearCell&, const MonthlyYearCell&) = default;
};

// The net words of one project type in one year.
struct YearTypeWords {
    // Four digits, zero-padded.
    std::string year{};
    // `other` for sessions without a known project.
    ProjectType type = ProjectType::other;
    std::int64_t words = 0;

    // The year, "-" and the type's stored value: 2024-novel.
    std::string id() const;

    friend bool operator==(const YearTypeWords&, const YearTypeWords&) = default;
};

// A labelled line of cumulative points. No statistics operation makes one; charts do.
struct ProjectionLine {
    std::string label{};
    std::vector<CumulativePoint> points{};
    std::optional<Date> projectedDate{};

    const std::string& id() const { return label; }

    friend bool operator==(const ProjectionLine&, const ProjectionLine&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CumulativePoint> {
    std::size_t operator()(const lexmoor::CumulativePoint& value) const noexcept;
};
template <>
struct std::hash<lexmoor::DocumentWordSeries> {
    std::size_t operator()(const lexmoor::DocumentWordSeries& value) const noexcept;
};
template <>
struct std::hash<lexmoor::MonthlyYearCell> {
    std::size_t operator()(const lexmoor::MonthlyYearCell& value) const noexcept;
};
template <>
struct std::hash<lexmoor::YearTypeWords> {
    std::size_t operator()(const lexmoor::YearTypeWords& value) const noexcept;
};
template <>
struct std::hash<lexmoor::ProjectionLine> {
    std::size_t operator()(const lexmoor::ProjectionLine& value) const noexcept;
};
