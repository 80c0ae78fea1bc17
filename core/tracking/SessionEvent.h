#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "model/Date.h"
#include "model/SessionType.h"

namespace lexmoor {

// One observation fed to the session state machine, stamped with the engine's clock. Built
// with the factory named after the case; equal when the case and every payload field are.
class SessionEvent {
  public:
    struct StartManually {
        Date at;
        SessionType type;
        friend bool operator==(const StartManually&, const StartManually&) = default;
    };
    struct StopManually {
        Date at;
        friend bool operator==(const StopManually&, const StopManually&) = default;
    };
    struct PauseManually {
        Date at;
        friend bool operator==(const PauseManually&, const PauseManually&) = default;
    };
    struct ResumeManually {
        Date at;
        friend bool operator==(const ResumeManually&, const ResumeManually&) = default;
    };
    // Another application came to the front; the engine says whether it is a tracked writing
    // application and gives its writing-application id.
    struct FrontmostChanged {
        Date at;
        std::optional<std::string> applicationID;
        bool isTrackedWritingApp;
        friend bool operator==(const FrontmostChanged&, const FrontmostChanged&) = default;
    };
    struct Activity {
        Date at;
        friend bool operator==(const Activity&, const Activity&) = default;
    };
    struct InactivityElapsed {
        Date at;
        friend bool operator==(const InactivityElapsed&, const InactivityElapsed&) = default;
    };
    struct SystemWillSleep {
        Date at;
        friend bool operator==(const SystemWillSleep&, const SystemWillSleep&) = default;
    };
    struct SystemDidWake {
        Date at;
        friend bool operator==(const SystemDidWake&, const SystemDidWake&) = default;
    };
    struct DocumentChanged {
        std::optional<std::string> documentID;
        Date at;
        friend bool operator==(const DocumentChanged&, const DocumentChanged&) = default;
    };
    // `starting` is used only while the session has no starting count; `ending` is the
    // latest count.
    struct WordCountSampled {
        std::optional<std::int64_t> starting;
        std::optional<std::int64_t> ending;
        Date at;
        friend bool operator==(const WordCountSampled&, const WordCountSampled&) = default;
    };

    using Case = std::variant<StartManually, StopManually, PauseManually, ResumeManually,
                              FrontmostChanged, Activity, InactivityElapsed, SystemWillSleep,
                              SystemDidWake, DocumentChanged, WordCountSampled>;

    // Implicit, so that each case converts to an event.
    template <class E>
    requires std::is_constructible_v<Case, E&&> SessionEvent(E&& value)
        : value_(std::forward<E>(value)) {}

    static SessionEvent startManually(Date at, SessionType type) { return StartManually{at, type}; }
    static SessionEvent stopManually(Date at) { return StopManually{at}; }
    static SessionEvent pauseManually(Date at) { return PauseManually{at}; }
    static SessionEvent resumeManually(Date at) { return ResumeManually{at}; }
    static SessionEvent frontmostChanged(Date at, std::optional<std::string> applicationID,
                                         bool isTrackedWritingApp) {
        return FrontmostChanged{at, std::move(applicationID), isTrackedWritingApp};
    }
    static SessionEvent activity(Date at) { return Activity{at}; }
    static SessionEvent inactivityElapsed(Date at) { return InactivityElapsed{at}; }
    static SessionEvent systemWillSleep(Date at) { return SystemWillSleep{at}; }
    static SessionEvent systemDidWake(Date at) { return SystemDidWake{at}; }
    static SessionEvent documentChanged(std::optional<std::string> documentID, Date at) {
        return DocumentChanged{std::move(documentID), at};
    }
    static SessionEvent wordCountSampled(std::optional<std::int64_t> starting,
                                         std::optional<std::int64_t> ending, Date at) {
        return WordCountSampled{starting, ending, at};
    }

    const Case& value() const { return value_; }
    // When the observation was made.
    Date at() const {
        return std::visit([](const auto& event) { return event.at; }, value_);
    }

    friend bool operator==(const SessionEvent&, const SessionEvent&) = default;

  private:
    Case value_;
};

}  // namespace lexmoor
