#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <set>

#include "model/CardPalette.h"

namespace lexmoor::app::settings {

// The writer card's palettes as one painted grid: a 36-point swatch per palette with its name
// below, in adaptive columns at least 46 points wide and 14 apart. The selected palette wears
// a ring; a locked one is dimmed under a lock (the ring stays visible beneath it), does not
// react to clicks and tells in its tooltip what unlocks it. Drawing reads only what setState()
// was given.
//
// The keyboard reaches the grid by Tab, on the selected swatch, whose cell then wears the
// controls' focus ring; the arrow keys, Home and End move the ring from swatch to swatch, and Space
// or Return chooses the swatch as a click does. A locked one tells what unlocks it in the same
// tooltip the pointer shows, and a press there chooses nothing.
//
// A screen reader meets a group of radio buttons, one per palette, named by its colour (and
// "locked" while it is), the chosen one checked; the focus is reported on the swatch the
// keyboard is on.
class PaletteGrid final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMinimumColumnWidth = 46;
    static constexpr int kSpacing = 14;
    static constexpr int kSwatch = 36;

    explicit PaletteGrid(QWidget* parent = nullptr);

    // `hints` holds the tooltip of each locked palette.
    void setState(CardPalette selected, std::set<CardPalette> unlocked,
                  std::map<CardPalette, QString> hints);

    CardPalette selected() const { return selected_; }
    // The swatch the keyboard is on.
    CardPalette current() const { return current_; }
    bool isUnlocked(CardPalette palette) const { return unlocked_.contains(palette); }
    // The cell of a palette, and the palette under a point.
    QRect cellRect(CardPalette palette) const;
    QRect swatchRect(CardPalette palette) const;
    std::optional<CardPalette> paletteAt(const QPoint& point) const;
    QString toolTipFor(CardPalette palette) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  Q_SIGNALS:
    // A click on an unlocked palette, the selected one too.
    void paletteChosen(CardPalette palette);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int columns(int width) const;
    int cellHeight() const;
    // Puts the keyboard on `palette`; a locked one tells what unlocks it. `report`: tells the
    // accessibility interface too.
    void moveTo(CardPalette palette, bool report = true);
    void placeFocusOutline();
    // Tells the accessibility interface that the focus is on the current swatch.
    void reportFocus();

    CardPalette selected_ = CardPalette::ember;
    std::set<CardPalette> unlocked_;
    std::map<CardPalette, QString> hints_;
    std::optional<CardPalette> pressed_;
    CardPalette current_ = CardPalette::ember;
    // An empty widget over the current swatch's cell: what the focus ring goes around.
    QWidget* focusOutline_;
};

}  // namespace lexmoor::app::settings
