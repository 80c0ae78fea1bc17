#include "design/SymbolCatalogue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <set>
#include <string>

#include "design/Fonts.h"
#include "model/Log.h"

namespace lexmoor::app::design {

namespace {

// Symbol names → Material Design Icons 1.6.50 code points, sorted by name for lookup.
constexpr SymbolCatalogue::Entry kEntries[] = {
    {"chevron.left", 0xF141},
    {"flame.fill", 0xF238},
    {"lock.shield", 0xF33E},
    {"person.crop.circle.badge.checkmark", 0xF008},
    {"person.crop.circle.fill", 0xF009},
};

constexpr bool sortedAndUnique() {
    for (std::size_t i = 1; i < std::size(kEntries); ++i) {
        if (!(kEntries[i - 1].name < kEntries[i].name)) {
            return false;
        }
    }
    return true;
}
static_assert(sortedAndUnique(), "the symbol table must be sorted by name, without repeats");

void reportUnknown(std::string_view name) {
    // Main thread only. Symbol names come from our own code, never from the writer's data.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::app().error("unknown symbol, drawn as nothing: " + std::string(name));
    }
}

QFont symbolFont(qreal pixelSize) {
    QFont font(symbolFontFamily());
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace

std::span<const SymbolCatalogue::Entry> SymbolCatalogue::entries() {
    return kEntries;
}

char32_t SymbolCatalogue::codePoint(std::string_view name) {
    const auto* found = std::lower_bound(
        std::begin(kEntries), std::end(kEntries), name,
        [](const Entry& entry, std::string_view wanted) { return entry.name < wanted; });
    if (found == std::end(kEntries) || found->name != name) {
        return 0;
    }
    return found->codePoint;
}

QPainterPath SymbolCatalogue::path(std::string_view name, qreal pixelSize) {
    const char32_t glyph = codePoint(name);
    if (glyph == 0) {
        reportUnknown(name);
        return {};
    }
    if (!symbolFontAvailable() || pixelSize <= 0) {
        return {};
    }
    // The face's em square is the icon's design box, its ascent above the baseline; drawn at a
    // whole pixel size and scaled, so any size keeps the box exact.
    const int drawnSize = std::max(1, static_cast<int>(std::ceil(pixelSize)));
    const QFont font = symbolFont(drawnSize);
    const QFontMetricsF metrics(font);
    QPainterPath result;
    result.addText(QPointF(0, metrics.ascent()), font, QString::fromUcs4(&glyph, 1));
    const qreal em = metrics.ascent() + metrics.descent();
    if (em <= 0) {
        return {};
    }
    QTransform scale;
    scale.scale(pixelSize / em, pixelSize / em);
    return scale.map(result);
}

void SymbolCatalogue::paint(QPainter& painter, std::string_view name, const QRectF& rect,
                            const QBrush& brush) {
    const qreal side = std::min(rect.width(), rect.height());
    QPainterPath glyph = path(name, side);
    if (glyph.isEmpty()) {
        return;
    }
    glyph.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, brush);
    painter.restore();
}

QIcon SymbolCatalogue::icon(std::string_view name, const QColor& colour, int size) {
    if (codePoint(name) == 0) {
        reportUnknown(name);
        return {};
    }
    QIcon result;
    qreal ratio = 1.0;
    if (qGuiApp != nullptr) {
        ratio = qGuiApp->devicePixelRatio();
    }
    for (const qreal scale : {1.0, ratio}) {
        QPixmap pixmap(QSize(size, size) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, name, QRectF(0, 0, size, size), colour);
        painter.end();
        result.addPixmap(pixmap);
        if (ratio == 1.0) {
            break;
        }
    }
    return result;
}

qreal SymbolCatalogue::boxForFont(qreal fontPixelSize) {
    return fontPixelSize * 1.2;
}

}  // namespace lexmoor::app::design
