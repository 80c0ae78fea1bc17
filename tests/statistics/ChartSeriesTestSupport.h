#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/Json.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "store/DocumentRepository.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor {

inline void PrintTo(const HourPattern& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const ProductivityPatterns& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const ProjectStatistics& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const CompletionProjection& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const HourWeekdayCell& value, std::ostream* out) {
    *out << "Cell(" << value.id() << ", " << value.words << ", " << value.activeSeconds << ")";
}
inline void PrintTo(const CumulativePoint& value, std::ostream* out) {
    *out << "Point(" << value.id() << ", " << value.words << ")";
}
inline void PrintTo(const PacePoint& value, std::ostream* out) {
    *out << "Pace(" << value.id() << ", " << value.pace << ")";
}

namespace testing {

// The statistics fixture with sessions that carry ranges, documents and samples.
class ChartSeriesFixture : public StatisticsFixture {
  protected:
    struct SessionSpec {
        std::string id{};
        Date start{};
        std::optional<Date> end = std::nullopt;
        double activeSeconds = 0;
        std::optional<std::int64_t> net = std::nullopt;
        std::vector<TimeRange> ranges = {};
        std::optional<std::string> projectID = std::nullopt;
        std::optional<std::string> documentID = std::nullopt;
        SessionType type = SessionType::unknown;
        std::optional<std::int64_t> added = std::nullopt;
        std::optional<std::int64_t> removed = std::nullopt;
        std::optional<std::int64_t> endingWords = std::nullopt;
    };

    void add(const SessionSpec& spec) const {
        SessionRepository(database).insert(Session{.id = spec.id,
                                                   .projectID = spec.projectID,
                                                   .documentID = spec.documentID,
                                                   .startedAt = spec.start,
                                                   .endedAt = spec.end,
                                                   .activeSeconds = spec.activeSeconds,
                                                   .focusSeconds = spec.activeSeconds,
                                                   .endingWordCount = spec.endingWords,
                                                   .wordsAdded = spec.added,
                                                   .wordsRemoved = spec.removed,
                                                   .netWordChange = spec.net,
                                                   .sessionType = spec.type,
                                                   .activeRanges = spec.ranges,
                                                   .focusRanges = {}});
    }

    void project(Project value) const { ProjectRepository(database).insert(value); }

    void document(const std::string& id, const std::string& name,
                  std::optional<std::string> projectID = std::nullopt) const {
        DocumentRepository(database).insert(Document{.id = id,
                                                     .projectID = std::move(projectID),
                                                     .displayName = name,
                                                     .createdAt = Date(0),
                                                     .lastSeenAt = Date(0)});
    }

    void sample(const std::string& documentID, Date at, std::optional<std::int64_t> characters,
                std::int64_t words = 0, std::optional<std::string> projectID = std::nullopt) const {
        WordCountSnapshotRepository(database).insert(
            WordCountSnapshot{.id = "w" + std::to_string(++samples_),
                              .timestamp = at,
                              .documentID = documentID,
                              .projectID = std::move(projectID),
                              .wordCount = words,
                              .characterCount = characters,
                              .source = "test"});
    }

    // A New York wall time.
    Date local(int year, unsigned month, unsigned day, int hour, int minute = 0) const {
        return *calendar.dateFromComponents(year, month, day) + hour * 3'600.0 + minute * 60.0;
    }

  private:
    mutable int samples_ = 0;
};

}  // namespace testing
}  // namespace lexmoor
