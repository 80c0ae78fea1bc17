// The tracking engine's 2-second tick and its answers to sleep, wake and clock changes.

#include <cmath>
#include <exception>

#include "model/Log.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor {

void TrackingEngine::tickOnQueue() {
    const Date now = dateProvider_->now();
    const double idle = idleProvider_->secondsSinceLastInput();
    // An answer that is no number of seconds tells nothing about input; the timeout below
    // still runs from the last activity seen.
    const bool idleKnown = std::isfinite(idle) && idle >= 0;
    bool inputPaused = false;
    bool maxSampleInterval = false;

    if (idleKnown && idle < wordCountPauseThreshold_) {
        const Date inputAt = now - idle;
        if (!lastActivityAt_ || inputAt - *lastActivityAt_ >= activityPollInterval_) {
            handleActivityOnQueue(inputAt);
        }
        inputPauseNotified_ = false;
    } else if (idleKnown && !inputPauseNotified_) {
        inputPauseNotified_ = true;
        if (sampleWordCountOnQueue(std::nullopt, false)) {
            publish();
            dispatchChange(true);
        }
        inputPaused = true;
    }

    if (stateMachine_.isSessionOpen() && lastSampleAt_ &&
        now - *lastSampleAt_ >= maxSampleInterval_) {
        lastSampleAt_ = now;
        if (sampleWordCountOnQueue(std::nullopt, true)) {
            publish();
            dispatchChange(true);
        }
        maxSampleInterval = true;
    }

    const double timeout = seconds(settings_.inactivityTimeout);
    if (timeout > 0 && stateMachine_.state() == SessionState::active && lastActivityAt_ &&
        now - *lastActivityAt_ >= timeout) {
        captureWordCountOnQueue();
        stateMachine_.handle(SessionEvent::inactivityElapsed(now));
        checkpointOpenSessionOnQueue();
        publish();
        dispatchChange(true);
    }

    // Posted last, so the interface has taken this tick's snapshot before it polls.
    if (inputPaused) {
        dispatch(CallbackKind::inputPaused);
    }
    if (maxSampleInterval) {
        dispatch(CallbackKind::maxSampleInterval);
    }
}

void TrackingEngine::handleActivityOnQueue(Date at) {
    lastActivityAt_ = at;
    stateMachine_.handle(SessionEvent::activity(at));
    publish();
    dispatchChange(false);
}

void TrackingEngine::handleSleepOnQueue(Date at) {
    captureWordCountOnQueue();
    stateMachine_.handle(SessionEvent::systemWillSleep(at));
    recordEventOnQueue(ActivityEventType::systemSleep, at);
    flushEventsOnQueue();
    checkpointOpenSessionOnQueue();
    publish();
    dispatchChange(true);
}

void TrackingEngine::handleWakeOnQueue(Date at) {
    recordEventOnQueue(ActivityEventType::systemWake, at);
    stateMachine_.handle(SessionEvent::systemDidWake(at));
    if (const std::optional<FrontmostApplicationInfo> front = frontmostMonitor_->current();
        front && isTrackedWritingApplication(*front)) {
        // The current application and adapter wait for the next frontmost report.
        std::optional<std::string> applicationID;
        if (currentApplication_) {
            applicationID = currentApplication_->id;
        } else if (const std::optional<WritingApplication> record = applicationRecord(*front)) {
            applicationID = record->id;
        }
        stateMachine_.handle(SessionEvent::frontmostChanged(at, applicationID, true));
        refreshDocumentOnQueue();
    }
    publish();
    dispatchChange(false);
}

void TrackingEngine::handleTimeChangeOnQueue() {
    try {
        CalendarContext calendar = CalendarContext::current(settings_.weekStart);
        std::lock_guard lock(calendarLock_);
        currentCalendar_ = std::move(calendar);
    } catch (const std::exception&) {
        Log::tracking().error("The calendar could not be rebuilt after a clock change");
    }
    publish();
    dispatchChange(true);
}

}  // namespace lexmoor
