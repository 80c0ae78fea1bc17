#include "design/BrandButton.h"

#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

BrandButton::BrandButton(const QString& text, bool prominent, bool large, std::string_view symbol,
                         QWidget* parent)
    : QPushButton(text, parent) {
    if (!symbol.empty()) {
        setIcon(SymbolCatalogue::icon(symbol, prominent ? QColor(Qt::white) : Theme::charcoal()));
        setProperty("symbol", QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size())));
    }
    setFont(design::font(TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    const QString padding = large ? QStringLiteral("9px 18px") : QStringLiteral("5px 12px");
    if (prominent) {
        setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                     " border-radius: 8px; padding: %2; font-weight: bold; }"
                                     "QPushButton:pressed { background: %3; }")
                          .arg(Theme::accent().name(), padding, Theme::emberDeep().name()));
    } else {
        setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgba(255,255,255,170);"
                                     " border: 1px solid rgba(26,23,23,40); border-radius: 8px;"
                                     " padding: %2; }"
                                     "QPushButton:pressed { background: rgba(255,255,255,230); }")
                          .arg(Theme::charcoal().name(), padding));
    }
}

}  // namespace lexmoor::app::design
