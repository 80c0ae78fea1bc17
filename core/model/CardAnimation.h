#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The animated effect behind the shareable writer card; `none` is the still card. Stored as the
// case name.
enum class CardAnimation {
    embers,
    heatDraft,
    heatHaze,
    smoke,
    aurora,
    none,
};

template <>
struct EnumTable<CardAnimation> {
    static constexpr std::array entries{
        EnumEntry<CardAnimation>{CardAnimation::embers, "embers", "Embers"},
        EnumEntry<CardAnimation>{CardAnimation::heatDraft, "heatDraft", "Heat draft"},
        EnumEntry<CardAnimation>{CardAnimation::heatHaze, "heatHaze", "Heat haze"},
        EnumEntry<CardAnimation>{CardAnimation::smoke, "smoke", "Smoke"},
        EnumEntry<CardAnimation>{CardAnimation::aurora, "aurora", "Aurora"},
        EnumEntry<CardAnimation>{CardAnimation::none, "none", "Still"},
    };
};

}  // namespace lexmoor
