#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>
#include <span>
#include <string_view>

class QPainter;

namespace lexmoor::app::design {

// The symbols screens ask for, by the names the design uses ("flame.fill", "chevron.left"),
// drawn with glyphs of the Material Design Icons face. Glyphs become paths, so a symbol takes
// any colour or gradient. An unknown name draws nothing and is logged once.
struct SymbolCatalogue {
    struct Entry {
        std::string_view name;
        char32_t codePoint;
        // Draw the glyph's outer outline only, filled: for filled symbols whose glyph has a
        // cut-out inside (the flame's inner tongue).
        bool solid = false;
    };

    // Names existing screens refer to.
    static constexpr std::string_view signInBadge = "person.crop.circle.badge.checkmark";
    static constexpr std::string_view accountFill = "person.crop.circle.fill";
    static constexpr std::string_view lockShield = "lock.shield";
    static constexpr std::string_view flameFill = "flame.fill";

    // Every known symbol, sorted by name.
    static std::span<const Entry> entries();
    // The glyph of `name`, or 0 when unknown.
    static char32_t codePoint(std::string_view name);
    static bool contains(std::string_view name) { return codePoint(name) != 0; }

    // The symbol as a path filling a `pixelSize` square whose top left is at (0, 0) (the
    // glyph's design box: icons leave a little room inside it). Empty for an unknown name.
    static QPainterPath path(std::string_view name, qreal pixelSize);
    // Fills the symbol with `brush`, as large as fits in `rect` and centred in it.
    static void paint(QPainter& painter, std::string_view name, const QRectF& rect,
                      const QBrush& brush);
    // The symbol in one colour as an icon of `size` px (at the primary screen's scale too).
    static QIcon icon(std::string_view name, const QColor& colour, int size = 16);
    // The side of a symbol's box that sits with text of `fontPixelSize`: icons in this face
    // fill less of their box than letters do, so the box is a little larger than the text.
    static qreal boxForFont(qreal fontPixelSize);
};

}  // namespace lexmoor::app::design
