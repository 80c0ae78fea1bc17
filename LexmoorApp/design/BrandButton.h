#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <string>
#include <string_view>

namespace lexmoor::app::design {

// The two brand buttons: prominent (white label on the ember-tinted glass with a faint white
// rim) for the primary action, glass (the label on untinted glass) for the others. Regular
// padding 16 × 7, compact 9 × 5, corner radius 10. Pressing only fades the button (0.85 over
// 0.12 s, ease-out); a disabled one shows at half strength, pressed or not, at once. Keyboard
// focus shows the focus ring around it (FocusRing).
class BrandButton : public QAbstractButton {
    Q_OBJECT

  public:
    BrandButton(const QString& text, bool prominent, QWidget* parent = nullptr);

    bool isProminent() const { return prominent_; }
    void setProminent(bool prominent);
    // A glass button whose action destroys data: its label and symbol in the destructive red.
    bool isDestructive() const { return destructive_; }
    void setDestructive(bool destructive);
    bool isCompact() const { return compact_; }
    void setCompact(bool compact);
    // A symbol of the catalogue before the text, in the label's colour.
    void setSymbol(std::string_view name);

    // The opacity the button is drawn with now.
    qreal opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QSize labelSize() const;
    qreal targetOpacity() const;
    void fadeToPressState();

    bool prominent_;
    bool compact_ = false;
    bool destructive_ = false;
    std::string symbol_;
    // The pressed fade, from 1 to 0.85 or back; the disabled state bypasses it.
    QVariantAnimation fade_;
};

// The brand button of the given kind at the regular size.
BrandButton* brandButton(const QString& text, bool prominent, QWidget* parent = nullptr);

}  // namespace lexmoor::app::design
