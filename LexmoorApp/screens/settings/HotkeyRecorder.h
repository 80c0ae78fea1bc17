#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "screens/settings/KeysymSource.h"
#include "shell/AppState.h"

class QLabel;

namespace lexmoor::app::design {
class BrandButton;
class GlassSurface;
}  // namespace lexmoor::app::design

namespace lexmoor::app::settings {

// The row that records the global start/stop hotkey: the label, the stored shortcut's text,
// "Record" (or "Cancel") and "Clear".
//
// While recording it watches every key press of the application through an event filter on
// qApp and swallows it, shortcut overrides too, so Ctrl+W or Ctrl+Q reach no window command.
// Modifier keys pressed alone are passed over (Qt reports each as a key), as is a key without
// a modifier or with no 16-bit keysym; Escape ends recording. An accepted press stores the
// key's level-0 X keysym, the modifier bits and the text, through the settings path. While it
// records, the global grab is released, so the stored combination can be recorded again.
class HotkeyRecorder final : public QWidget {
    Q_OBJECT

  public:
    HotkeyRecorder(AppState& state, std::shared_ptr<KeysymSource> keysyms,
                   QWidget* parent = nullptr);
    ~HotkeyRecorder() override;

    bool isRecording() const { return recording_; }
    void beginRecording();
    void cancelRecording();

    // The stored bits of the held modifiers; locks and keypad flags count for nothing.
    static std::uint32_t carbonModifiers(Qt::KeyboardModifiers modifiers);

    QLabel& shortcutText() const { return *text_; }
    design::BrandButton& recordButton() const { return *record_; }
    design::BrandButton& clearButton() const { return *clear_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void sync();
    void handleKeyPress(const QKeyEvent& event);

    QPointer<AppState> state_;
    std::shared_ptr<KeysymSource> keysyms_;
    bool recording_ = false;
    QLabel* text_;
    design::GlassSurface* textSurface_;
    design::BrandButton* record_;
    design::BrandButton* clear_;
};

}  // namespace lexmoor::app::settings
