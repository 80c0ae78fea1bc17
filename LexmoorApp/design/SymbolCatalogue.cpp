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
    {"arrow.down.circle.fill", 0xF047},              // arrow-down-bold-circle
    {"bell", 0xF09C},                                // bell-outline
    {"bell.badge", 0xF09E},                          // bell-ring
    {"bolt.fill", 0xF241},                           // flash
    {"book", 0xF0BE},                                // book-open-variant
    {"book.closed", 0xF0BA},                         // book
    {"books.vertical", 0xF0BB},                      // book-multiple
    {"calendar", 0xF0ED},                            // calendar
    {"calendar.day.timeline.left", 0xF0F0},          // calendar-clock
    {"chart.bar.xaxis", 0xF128},                     // chart-bar
    {"chart.line.uptrend.xyaxis", 0xF12A},           // chart-line
    {"checkmark", 0xF12C},                           // check
    {"checkmark.circle", 0xF5E1},                    // check-circle-outline
    {"checkmark.circle.fill", 0xF5E0},               // check-circle
    {"checkmark.seal", 0xF124},                      // certificate
    {"checkmark.seal.fill", 0xF47A},                 // seal
    {"chevron.down", 0xF140},                        // chevron-down
    {"chevron.left", 0xF141},                        // chevron-left
    {"chevron.up", 0xF143},                          // chevron-up
    {"chevron.up.chevron.down", 0xF54F},             // unfold-more
    {"circle", 0xF43D},                              // radiobox-blank
    {"circle.dashed", 0xF130},                       // checkbox-blank-circle-outline
    {"clock", 0xF150},                               // clock
    {"clock.badge.checkmark", 0xF021},               // alarm-check
    {"doc.on.doc", 0xF18F},                          // content-copy
    {"doc.text", 0xF219},                            // file-document
    {"doc.text.magnifyingglass", 0xF21E},            // file-find
    {"envelope", 0xF1F0},                            // email-outline
    {"eye.fill", 0xF208},                            // eye
    {"flag.checkered", 0xF23C},                      // flag-checkered
    {"flame", 0xF238},                               // fire
    {"flame.circle.fill", 0xF238, true},             // fire
    {"flame.fill", 0xF238, true},                    // fire
    {"folder", 0xF256},                              // folder-outline
    {"gearshape", 0xF493},                           // settings
    {"globe", 0xF1E7},                               // earth
    {"hand.raised.fill", 0xF209},                    // eye-off
    {"hands.clap", 0xF513},                          // thumb-up
    {"largecircle.fill.circle", 0xF43E},             // radiobox-marked
    {"line.3.horizontal.decrease", 0xF236},          // filter-variant
    {"link", 0xF339},                                // link-variant
    {"list.bullet.rectangle", 0xF279},               // format-list-bulleted
    {"lock.fill", 0xF33E},                           // lock
    {"lock.shield", 0xF483},                         // security
    {"magnifyingglass", 0xF349},                     // magnify
    {"minus.circle", 0xF377},                        // minus-circle-outline
    {"moon.stars.fill", 0xF594},                     // weather-night
    {"paintpalette", 0xF3D8},                        // palette
    {"pause.fill", 0xF3E4},                          // pause
    {"pencil", 0xF3EB},                              // pencil
    {"pencil.and.scribble", 0xF64F},                 // lead-pencil
    {"person.2", 0xF00F},                            // account-multiple-outline
    {"person.2.fill", 0xF00E},                       // account-multiple
    {"person.3.fill", 0xF2B1},                       // google-circles-communities
    {"person.badge.plus", 0xF014},                   // account-plus
    {"person.crop.circle", 0xF009},                  // account-circle
    {"person.crop.circle.badge.checkmark", 0xF008},  // account-check
    {"person.crop.circle.badge.plus", 0xF014},       // account-plus
    {"person.crop.circle.fill", 0xF009},             // account-circle
    {"person.fill.checkmark", 0xF008},               // account-check
    {"person.text.rectangle", 0xF5D2},               // account-card-details
    {"play.fill", 0xF40A},                           // play
    {"plus", 0xF415},                                // plus
    {"power", 0xF425},                               // power
    {"questionmark.folder", 0xF625},                 // help-circle-outline
    {"rectangle.on.rectangle", 0xF248},              // flip-to-front
    {"sparkles", 0xF068},                            // auto-fix
    {"speedometer", 0xF4C5},                         // speedometer
    {"square.and.arrow.up", 0xF207},                 // export
    {"square.and.pencil", 0xF3ED},                   // pencil-box-outline
    {"star", 0xF4D2},                                // star-outline
    {"star.fill", 0xF4CE},                           // star
    {"stop.fill", 0xF4DB},                           // stop
    {"sun.haze.fill", 0xF595},                       // weather-partlycloudy
    {"sun.max", 0xF599},                             // weather-sunny
    {"sun.max.fill", 0xF5A8},                        // white-balance-sunny
    {"sunrise.fill", 0xF59C},                        // weather-sunset-up
    {"sunset.fill", 0xF59B},                         // weather-sunset-down
    {"target", 0xF4FE},                              // target
    {"text.book.closed", 0xF0BF},                    // book-variant
    {"text.bubble", 0xF36A},                         // message-text-outline
    {"text.word.spacing", 0xF284},                   // format-text
    {"textformat", 0xF27F},                          // format-size
    {"timer", 0xF51B},                               // timer
    {"trash", 0xF1C0},                               // delete
    {"trophy", 0xF53A},                              // trophy-outline
    {"trophy.fill", 0xF538},                         // trophy
    {"xmark", 0xF156},                               // close
    {"xmark.circle", 0xF15A},                        // close-circle-outline
    {"xmark.circle.fill", 0xF159},                   // close-circle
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

const SymbolCatalogue::Entry* find(std::string_view name) {
    const auto* found =
        std::lower_bound(std::begin(kEntries), std::end(kEntries), name,
                         [](const SymbolCatalogue::Entry& entry, std::string_view wanted) {
                             return entry.name < wanted;
                         });
    return found == std::end(kEntries) || found->name != name ? nullptr : found;
}

// The subpath with the largest bounds: a glyph's outer outline.
QPainterPath outerOutline(const QPainterPath& glyph) {
    QPainterPath best;
    qreal bestArea = -1;
    QPainterPath current;
    auto finish = [&] {
        const QRectF bounds = current.boundingRect();
        if (!current.isEmpty() && bounds.width() * bounds.height() > bestArea) {
            bestArea = bounds.width() * bounds.height();
            best = current;
        }
        current = QPainterPath();
    };
    for (int i = 0; i < glyph.elementCount(); ++i) {
        const QPainterPath::Element element = glyph.elementAt(i);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                finish();
                current.moveTo(element);
                break;
            case QPainterPath::LineToElement:
                current.lineTo(element);
                break;
            case QPainterPath::CurveToElement: {
                // Followed by its two data elements: the second control point and the end.
                const QPainterPath::Element second = glyph.elementAt(i + 1);
                const QPainterPath::Element end = glyph.elementAt(i + 2);
                current.cubicTo(element, second, end);
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    finish();
    best.closeSubpath();
    return best;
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
    const Entry* entry = find(name);
    return entry != nullptr ? entry->codePoint : 0;
}

QPainterPath SymbolCatalogue::path(std::string_view name, qreal pixelSize) {
    const Entry* entry = find(name);
    if (entry == nullptr) {
        reportUnknown(name);
        return {};
    }
    const char32_t glyph = entry->codePoint;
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
    if (entry->solid) {
        result = outerOutline(result);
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
