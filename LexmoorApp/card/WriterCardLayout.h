#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/CardPalette.h"
#include "shell/WriterCardData.h"

namespace lexmoor::app::card {

// The card's three palette colours: glow (the components), highlight (35 % towards white) and
// deep (the dark corner of the base gradient).
struct WriterCardColours {
    QColor glow;
    QColor highlight;
    QColor deep;
};
WriterCardColours writerCardColours(CardPalette palette);

// One line or block of text on the card, placed. `scale` draws the font smaller than Qt's
// whole pixel sizes allow: the text is laid out in rect / scale and drawn scaled.
struct WriterCardText {
    QString text;
    QFont font;
    QColor colour;
    QRectF rect;
    int flags = 0;
    qreal scale = 1;
    // The size the text shows at, in pixels.
    qreal pixelSize() const { return font.pixelSize() * scale; }
};

// A small symbol before a text (the time of day, the rank).
struct WriterCardLabel {
    std::string symbol;
    QRectF symbolRect;
    WriterCardText text;
};

// Where everything on the card goes, for one value and one size: worked out when the data or
// the size changes, so painting only draws. Points from the card's top-left corner.
struct WriterCardLayout {
    static constexpr qreal kHeight = 440;
    static constexpr qreal kPadding = 36;
    static constexpr qreal kStackSpacing = 24;
    static constexpr qreal kMaximumGap = 16;
    static constexpr qreal kEmblemSide = 220;
    static constexpr qreal kEmblemSpacing = 28;
    static constexpr qreal kMarkSide = 30;
    static constexpr qreal kNameSize = 34;
    static constexpr qreal kNameMinimumScale = 0.6;
    static constexpr qreal kDividerMargin = 16;
    static constexpr qreal kDividerHeight = 40;
    // The effects' seed of a card without a sigil.
    static constexpr std::uint64_t kFallbackSeed = 0x5EED;

    struct Stat {
        WriterCardText label;
        WriterCardText value;
    };
    struct Badge {
        WriterCardLabel rank;
        // "· 1 to Wordsmith"; none for the top rank.
        std::optional<WriterCardText> next;
    };

    QSizeF size;
    WriterCardColours colours;
    std::uint64_t effectsSeed = kFallbackSeed;

    QRectF markTile;
    WriterCardText brand;
    std::optional<WriterCardLabel> timeOfDay;

    QRectF emblem;
    WriterCardText name;
    std::optional<WriterCardText> titleName;
    std::optional<WriterCardText> epithet;
    std::optional<Badge> badge;
    std::optional<WriterCardText> dnaLine;

    std::array<Stat, 4> stats;
    std::array<QRectF, 3> dividers;

    // The card `data` at `size` (its height is 440 + the bottom inset), its content stack
    // padded by 36 points and the inset below.
    static WriterCardLayout make(const WriterCardData& data, QSizeF size, qreal bottomInset);
};

}  // namespace lexmoor::app::card
