#include "card/WriterCardLayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "card/CardEffects.h"
#include "design/Format.h"
#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/EnumTable.h"

namespace lexmoor::app::card {

namespace {

using design::Theme;

// Qt sizes fonts in whole pixels; the name is fitted at ten times its size and drawn at a
// tenth, so it shrinks in tenths of a pixel down to exactly 60 % of 34 points.
constexpr qreal kNameOversampling = 10;
constexpr qreal kLabelSpacing = 4;
constexpr qreal kBadgeSpacing = 6;
constexpr qreal kColumnSpacing = 8;
constexpr qreal kStatSpacing = 3;

QColor withOpacity(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

QFont weighted(design::TextStyle style, QFont::Weight weight) {
    QFont font = design::font(style);
    font.setWeight(weight);
    return font;
}

qreal lineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// One line at `origin`, as wide as its text up to `maxWidth` (elided past it).
WriterCardText line(const QString& text, const QFont& font, const QColor& colour, QPointF origin,
                    qreal maxWidth) {
    const QString shown = advance(font, text) <= maxWidth
                              ? text
                              : QFontMetricsF(font).elidedText(text, Qt::ElideRight, maxWidth);
    return WriterCardText{
        shown, font, colour,
        QRectF(origin, QSizeF(std::min(advance(font, shown), maxWidth), lineHeight(font))),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine};
}

// Streaks are plain digits: a four-digit streak must not read like a count of thousands.
QString plainDays(std::int64_t days) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, days);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer)) + QLatin1Char('d');
}

QString capitalised(std::string_view word) {
    QString text = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// Line breaks in a name would make a second line; the card shows one.
QString singleLine(const std::string& text) {
    QString result = QString::fromStdString(text);
    for (QChar& c : result) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return result;
}

// The symbol and text of a label side by side, starting at `origin`, centred on one line.
WriterCardLabel label(std::string_view symbol, const QString& text, const QFont& font,
                      const QColor& colour, QPointF origin, qreal maxWidth) {
    const qreal box = design::SymbolCatalogue::boxForFont(font.pixelSize());
    const qreal height = std::max(box, lineHeight(font));
    WriterCardLabel result;
    result.symbol = std::string(symbol);
    result.symbolRect = QRectF(origin.x(), origin.y() + (height - box) / 2, box, box);
    const qreal textX = origin.x() + box + kLabelSpacing;
    result.text =
        line(text, font, colour, QPointF(textX, origin.y() + (height - lineHeight(font)) / 2),
             std::max<qreal>(0, maxWidth - box - kLabelSpacing));
    return result;
}

qreal labelHeight(const QFont& font) {
    return std::max(design::SymbolCatalogue::boxForFont(font.pixelSize()), lineHeight(font));
}

void moveBy(WriterCardText& text, qreal dx, qreal dy) {
    text.rect.translate(dx, dy);
}

void moveBy(WriterCardLabel& label, qreal dx, qreal dy) {
    label.symbolRect.translate(dx, dy);
    moveBy(label.text, dx, dy);
}

}  // namespace

WriterCardColours writerCardColours(CardPalette palette) {
    const CardEffects::Colours effects = CardEffects::colours(palette);
    const ColorComponents c = components(palette);
    return WriterCardColours{
        effects.glow, effects.highlight,
        QColor::fromRgbF(static_cast<float>(c.red * 0.5), static_cast<float>(c.green * 0.32),
                         static_cast<float>(c.blue * 0.28))};
}

WriterCardLayout WriterCardLayout::make(const WriterCardData& data, QSizeF size,
                                        qreal bottomInset) {
    WriterCardLayout layout;
    layout.size = size;
    layout.colours = writerCardColours(data.palette);
    layout.effectsSeed = data.sigil ? data.sigil->seed : kFallbackSeed;
    const QColor cream = Theme::cream();
    const QColor highlight = layout.colours.highlight;

    const qreal left = kPadding;
    const qreal contentWidth = std::max<qreal>(0, size.width() - 2 * kPadding);
    const qreal contentHeight = std::max<qreal>(0, size.height() - 2 * kPadding - bottomInset);

    // Header row: the mark and the product name, the time of day at the far end.
    QFont brandFont = design::systemFont(16, QFont::Bold);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const QFont captionMedium = weighted(design::TextStyle::caption, QFont::Medium);
    qreal headerHeight = std::max(kMarkSide, lineHeight(brandFont));
    if (data.title) {
        headerHeight = std::max(headerHeight, labelHeight(captionMedium));
    }
    layout.markTile = QRectF(left, (headerHeight - kMarkSide) / 2, kMarkSide, kMarkSide);
    const qreal brandX = left + kMarkSide + 10;
    layout.brand = line(QStringLiteral("QUORVANE"), brandFont, cream,
                        QPointF(brandX, (headerHeight - lineHeight(brandFont)) / 2),
                        std::max<qreal>(0, left + contentWidth - brandX));
    if (data.title) {
        const QString text = capitalised(rawValue(data.title->timeOfDay));
        const qreal box = design::SymbolCatalogue::boxForFont(captionMedium.pixelSize());
        const qreal width = box + kLabelSpacing + advance(captionMedium, text);
        const qreal x = std::max(layout.brand.rect.right() + 10, left + contentWidth - width);
        layout.timeOfDay = label(data.title->symbol, text, captionMedium, highlight,
                                 QPointF(x, (headerHeight - labelHeight(captionMedium)) / 2),
                                 left + contentWidth - x);
    }

    // Identity column beside the emblem, laid out from its own top and moved into place below.
    const qreal columnX = left + kEmblemSide + kEmblemSpacing;
    const qreal columnWidth = std::max<qreal>(0, contentWidth - kEmblemSide - kEmblemSpacing);
    qreal y = 0;
    {
        QFont large = design::systemFont(kNameSize * kNameOversampling, QFont::Bold);
        const design::FittedText fitted =
            design::fitText(singleLine(data.displayName), large, columnWidth * kNameOversampling,
                            kNameMinimumScale);
        const qreal scale = 1 / kNameOversampling;
        layout.name =
            WriterCardText{fitted.text,
                           fitted.font,
                           cream,
                           QRectF(columnX, y, columnWidth, lineHeight(fitted.font) * scale),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           scale};
        y += layout.name.rect.height();
    }
    if (data.title) {
        const QFont titleFont = weighted(design::TextStyle::title3, QFont::DemiBold);
        y += kColumnSpacing;
        layout.titleName = line(QString::fromStdString(data.title->name), titleFont, highlight,
                                QPointF(columnX, y), columnWidth);
        y += layout.titleName->rect.height() + 2;
        // The epithet wraps over as many lines as it needs.
        const QFont callout = design::font(design::TextStyle::callout);
        const QString epithet = QString::fromStdString(data.title->epithet);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF bounds =
            QFontMetricsF(callout).boundingRect(QRectF(0, 0, columnWidth, 1e6), flags, epithet);
        layout.epithet = WriterCardText{epithet, callout, withOpacity(cream, 0.75),
                                        QRectF(columnX, y, columnWidth, bounds.height()), flags};
        y += bounds.height();

        const QFont caption = design::font(design::TextStyle::caption);
        const QFont captionSemibold = weighted(design::TextStyle::caption, QFont::DemiBold);
        const WriterTitle::Rank rank = data.title->rank;
        y += kColumnSpacing;
        Badge badge;
        badge.rank = label(symbol(rank),
                           QString::fromUtf8(displayName(rank).data(),
                                             static_cast<qsizetype>(displayName(rank).size())),
                           captionSemibold, highlight, QPointF(columnX, y), columnWidth);
        const qreal height = labelHeight(captionSemibold);
        if (const auto following = next(rank)) {
            const std::string_view nextName = displayName(*following);
            const QString text =
                QStringLiteral("· ") + design::Format::int_(wordsToNext(rank, data.allTimeWords)) +
                QStringLiteral(" to ") +
                QString::fromUtf8(nextName.data(), static_cast<qsizetype>(nextName.size()));
            const qreal x = badge.rank.text.rect.right() + kBadgeSpacing;
            badge.next = line(text, caption, withOpacity(cream, 0.55),
                              QPointF(x, y + (height - lineHeight(caption)) / 2),
                              std::max<qreal>(0, columnX + columnWidth - x));
        }
        layout.badge = badge;
        y += height;
    }
    if (data.dna) {
        y += kColumnSpacing;
        layout.dnaLine = line(QStringLiteral("DNA · ") + QString::fromStdString(data.dna->name),
                              design::font(design::TextStyle::caption), withOpacity(cream, 0.55),
                              QPointF(columnX, y), columnWidth);
        y += layout.dnaLine->rect.height();
    }
    const qreal columnHeight = y;
    const qreal rowHeight = std::max(kEmblemSide, columnHeight);

    // Stats row: label above value, four equal shares between three dividers.
    const QFont labelFont = weighted(design::TextStyle::caption2, QFont::DemiBold);
    const QFont valueFont = design::systemFont(24, QFont::Bold);
    const qreal statHeight = lineHeight(labelFont) + kStatSpacing + lineHeight(valueFont);
    const qreal statsHeight = std::max(kDividerHeight, statHeight);

    // The stack: header, 24, a gap of up to 16, 24, emblem row, 24, stats; centred when the
    // card is taller than that.
    const qreal fixed = headerHeight + 3 * kStackSpacing + rowHeight + statsHeight;
    const qreal gap = std::clamp<qreal>(contentHeight - fixed, 0, kMaximumGap);
    const qreal top = kPadding + std::max<qreal>(0, (contentHeight - fixed - gap) / 2);

    layout.markTile.translate(0, top);
    moveBy(layout.brand, 0, top);
    if (layout.timeOfDay) {
        moveBy(*layout.timeOfDay, 0, top);
    }
    const qreal rowTop = top + headerHeight + 2 * kStackSpacing + gap;
    layout.emblem = QRectF(left, rowTop + (rowHeight - kEmblemSide) / 2, kEmblemSide, kEmblemSide);
    const qreal columnTop = rowTop + (rowHeight - columnHeight) / 2;
    moveBy(layout.name, 0, columnTop);
    for (auto* text : {&layout.titleName, &layout.epithet, &layout.dnaLine}) {
        if (*text) {
            moveBy(**text, 0, columnTop);
        }
    }
    if (layout.badge) {
        moveBy(layout.badge->rank, 0, columnTop);
        if (layout.badge->next) {
            moveBy(*layout.badge->next, 0, columnTop);
        }
    }

    const qreal statsTop = rowTop + rowHeight + kStackSpacing;
    const qreal dividerSpan = 2 * kDividerMargin + 1;
    const qreal statWidth = std::max<qreal>(0, (contentWidth - 3 * dividerSpan) / 4);
    const std::array<std::pair<QString, QString>, 4> figures{{
        {QStringLiteral("All-time words"), design::Format::int_(data.allTimeWords)},
        {QStringLiteral("Writing days"), design::Format::int_(data.writingDays)},
        {QStringLiteral("Current streak"), plainDays(data.currentStreak)},
        {QStringLiteral("Longest streak"), plainDays(data.longestStreak)},
    }};
    const qreal statTop = statsTop + (statsHeight - statHeight) / 2;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const qreal x = left + static_cast<qreal>(i) * (statWidth + dividerSpan);
        layout.stats[i].label = line(figures[i].first.toUpper(), labelFont, withOpacity(cream, 0.5),
                                     QPointF(x, statTop), statWidth);
        layout.stats[i].value =
            line(figures[i].second, valueFont, cream,
                 QPointF(x, statTop + lineHeight(labelFont) + kStatSpacing), statWidth);
        if (i < layout.dividers.size()) {
            layout.dividers[i] =
                QRectF(x + statWidth + kDividerMargin,
                       statsTop + (statsHeight - kDividerHeight) / 2, 1, kDividerHeight);
        }
    }
    return layout;
}

}  // namespace lexmoor::app::card
