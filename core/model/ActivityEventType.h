#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// What an activity event records. Stored as the case name.
enum class ActivityEventType {
    applicationFocused,
    applicationUnfocused,
    keyboardActivity,
    mouseActivity,
    documentChanged,
    wordCountSampled,
    sessionStarted,
    sessionPaused,
    sessionResumed,
    sessionEnded,
    systemSleep,
    systemWake,
};

template <>
struct EnumTable<ActivityEventType> {
    static constexpr std::array entries{
        EnumEntry<ActivityEventType>{ActivityEventType::applicationFocused, "applicationFocused",
                                     "Application Focused"},
        EnumEntry<ActivityEventType>{ActivityEventType::applicationUnfocused,
                                     "applicationUnfocused", "Application Unfocused"},
        EnumEntry<ActivityEventType>{ActivityEventType::keyboardActivity, "keyboardActivity",
                                     "Keyboard Activity"},
        EnumEntry<ActivityEventType>{ActivityEventType::mouseActivity, "mouseActivity",
                                     "Mouse Activity"},
        EnumEntry<ActivityEventType>{ActivityEventType::documentChanged, "documentChanged",
                                     "Document Changed"},
        EnumEntry<ActivityEventType>{ActivityEventType::wordCountSampled, "wordCountSampled",
                                     "Word Count Sampled"},
        EnumEntry<ActivityEventType>{ActivityEventType::sessionStarted, "sessionStarted",
                                     "Session Started"},
        EnumEntry<ActivityEventType>{ActivityEventType::sessionPaused, "sessionPaused",
                                     "Session Paused"},
        EnumEntry<ActivityEventType>{ActivityEventType::sessionResumed, "sessionResumed",
                                     "Session Resumed"},
        EnumEntry<ActivityEventType>{ActivityEventType::sessionEnded, "sessionEnded",
                                     "Session Ended"},
        EnumEntry<ActivityEventType>{ActivityEventType::systemSleep, "systemSleep", "System Sleep"},
        EnumEntry<ActivityEventType>{ActivityEventType::systemWake, "systemWake", "System Wake"},
    };
};

}  // namespace lexmoor
