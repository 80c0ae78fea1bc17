#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "model/CardPalette.h"
#include "shell/WriterCardData.h"

class QComboBox;

#include "shell/FilePicker.h"

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
}

namespace lexmoor::app::card {

// The bar over the bottom edge of the writer's own card: the palette (among those unlocked)
// and the motion, each saved as the writer picks it, then Copy and Export PNG. What is copied
// or saved is the host's data in the stored palette and motion, so a choice reaches the image
// at once. A stored palette that is no longer unlocked stays selected and on the card, as an
// item the menu does not list.
class WriterCardFooter final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMenuWidth = 120;
    static constexpr char kSuggestedFileName[] = "Quorvane-Writer-Card.png";

    WriterCardFooter(AppState& state, WriterCardData data, std::shared_ptr<FilePicker> picker,
                     QWidget* parent = nullptr);

    void setData(WriterCardData data);
    // The host's data in the stored palette and motion (ember and embers when none is stored).
    WriterCardData current() const;
    // The palettes the writer may choose, in case order; read when the state's data changes.
    const std::vector<CardPalette>& unlockedPalettes() const { return unlocked_; }
    // What the writer's achievements unlock; the starter palettes when they can't be read.
    static std::vector<CardPalette> readUnlockedPalettes(AppState& state);

    // The card as a picture on the clipboard; nothing changes when it can't be made.
    void copyCard();
    // The card's PNG in a file the writer picks, written atomically; a failed write is told
    // in the state's alert.
    void exportCard();

    QComboBox& paletteMenu() const { return *paletteMenu_; }
    QComboBox& motionMenu() const { return *motionMenu_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void reloadPalettes();
    void syncMenus();

    QPointer<AppState> state_;
    WriterCardData data_;
    std::shared_ptr<FilePicker> picker_;
    std::vector<CardPalette> unlocked_;
    QComboBox* paletteMenu_;
    QComboBox* motionMenu_;
    design::BrandButton* copy_ = nullptr;
};

}  // namespace lexmoor::app::card
