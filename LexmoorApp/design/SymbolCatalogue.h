#pragma once

#include <QIcon>
#include <string_view>

namespace lexmoor::app::design {

// The symbols screens ask for, by the names the design uses. No glyph yet: the icon font that
// draws them comes with the design system, and until then every symbol is an empty icon, so
// screens already name what they show.
struct SymbolCatalogue {
    static constexpr std::string_view signInBadge = "person.crop.circle.badge.checkmark";
    static constexpr std::string_view accountFill = "person.crop.circle.fill";
    static constexpr std::string_view lockShield = "lock.shield";
    static constexpr std::string_view flameFill = "flame.fill";

    static QIcon icon(std::string_view /*name*/) { return QIcon(); }
};

}  // namespace lexmoor::app::design
