#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <string_view>

#include "analytics/SessionRibbon.h"

namespace lexmoor::app::charts {

// How a session ribbon is drawn; the choice is stored as its raw value.
class RibbonStyle {
  public:
    enum Case { emberTrail, fireRidge, woven };

    constexpr RibbonStyle(Case value = emberTrail) : value_(value) {}

    // Exactly "emberTrail", "fireRidge" or "woven".
    static std::optional<RibbonStyle> fromRawValue(std::string_view raw);
    // A stored preference: any text but the other two raw values reads as the ember trail.
    static RibbonStyle fromStoredValue(std::string_view stored);
    static constexpr std::array<RibbonStyle, 3> allCases() {
        return {emberTrail, fireRidge, woven};
    }

    constexpr Case value() const { return value_; }
    std::string_view rawValue() const;
    // The style picker's label: "Ember trail", "Fire ridge", "Woven".
    QString label() const;

    friend constexpr bool operator==(RibbonStyle, RibbonStyle) = default;

  private:
    Case value_;
};

// One session drawn as a decorative strip in ember and gold, its thickness, height or swing
// following the session's activity. The picture is a pure function of the ribbon, the style
// and the size; it is rendered once and kept until one of them changes.
class SessionRibbonView final : public QWidget {
    Q_OBJECT

  public:
    explicit SessionRibbonView(QWidget* parent = nullptr);
    void setData(SessionRibbon ribbon, RibbonStyle style, int height);
    const SessionRibbon& ribbon() const { return ribbon_; }
    RibbonStyle style() const { return style_; }

    // The picture at a size (in points) and pixel ratio: transparent where nothing is drawn,
    // fully transparent when either side is 1 point or less.
    static QImage render(const SessionRibbon& ribbon, RibbonStyle style, QSizeF size,
                         qreal pixelRatio = 1);
    // How many pictures this view has rendered.
    int renderCount() const { return renders_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SessionRibbon ribbon_;
    RibbonStyle style_;
    QImage cached_;
    bool cacheValid_ = false;
    int renders_ = 0;
};

}  // namespace lexmoor::app::charts
