#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/EnumTable.h"

namespace lexmoor {

// The writer card's colour palette. Stored as the case name.
enum class CardPalette {
    ember,
    gold,
    rose,
    ruby,
    forest,
    ocean,
    violet,
    slate,
};

template <>
struct EnumTable<CardPalette> {
    static constexpr std::array entries{
        EnumEntry<CardPalette>{CardPalette::ember, "ember", "Ember"},
        EnumEntry<CardPalette>{CardPalette::gold, "gold", "Gold"},
        EnumEntry<CardPalette>{CardPalette::rose, "rose", "Rose"},
        EnumEntry<CardPalette>{CardPalette::ruby, "ruby", "Ruby"},
        EnumEntry<CardPalette>{CardPalette::forest, "forest", "Forest"},
        EnumEntry<CardPalette>{CardPalette::ocean, "ocean", "Ocean"},
        EnumEntry<CardPalette>{CardPalette::violet, "violet", "Violet"},
        EnumEntry<CardPalette>{CardPalette::slate, "slate", "Slate"},
    };
};

struct ColorComponents {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend constexpr bool operator==(const ColorComponents&, const ColorComponents&) = default;
};

// Red, green and blue, each a fraction from 0 to 1.
constexpr ColorComponents components(CardPalette palette) {
    switch (palette) {
        case CardPalette::ember:
            return {0.93, 0.33, 0.15};
        case CardPalette::gold:
            return {0.98, 0.70, 0.25};
        case CardPalette::rose:
            return {0.85, 0.45, 0.60};
        case CardPalette::ruby:
            return {0.72, 0.12, 0.25};
        case CardPalette::forest:
            return {0.28, 0.62, 0.40};
        case CardPalette::ocean:
            return {0.20, 0.60, 0.72};
        case CardPalette::violet:
            return {0.55, 0.40, 0.78};
        case CardPalette::slate:
            return {0.45, 0.48, 0.55};
    }
    return {0.93, 0.33, 0.15};
}

// The achievement that unlocks the palette; none for the starter palettes.
constexpr std::optional<std::string_view> unlockAchievementID(CardPalette palette) {
    switch (palette) {
        case CardPalette::gold:
            return "1m";
        case CardPalette::rose:
            return "first1k";
        case CardPalette::ruby:
            return "sessions100";
        case CardPalette::forest:
            return "10k";
        case CardPalette::ocean:
            return "100k";
        case CardPalette::violet:
            return "streak30";
        case CardPalette::ember:
        case CardPalette::slate:
            return std::nullopt;
    }
    return std::nullopt;
}

constexpr bool isStarter(CardPalette palette) {
    return !unlockAchievementID(palette).has_value();
}

// The palettes every user may pick.
inline constexpr std::array kDefaultUnlockedCardPalettes{CardPalette::ember, CardPalette::slate};

// The palettes a user with these achievements may pick, in declaration order.
std::vector<CardPalette> unlockedCardPalettes(const std::set<std::string>& achievementIDs);

}  // namespace lexmoor
