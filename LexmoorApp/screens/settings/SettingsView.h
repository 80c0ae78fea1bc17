#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "screens/ScreenView.h"
#include "screens/settings/KeysymSource.h"
#include "screens/settings/SettingsModel.h"
#include "services/Achievement.h"
#include "shell/AppState.h"
#include "shell/FilePicker.h"
#include "shell/FileRevealing.h"

class QLabel;
class QLineEdit;

namespace lexmoor::app::design {
class WordCountField;
}

namespace lexmoor::app::settings {

class ApplicationsCard;
class DataManagementCard;
class HotkeyRecorder;
class PaletteGrid;
class PermissionCenterView;

// The settings page: one scrolling column of cards through which the writer changes every
// field of the settings record. It keeps no copy of the settings: every control shows
// AppState::settings(), set with its signals blocked so that showing never writes, and every
// change goes through AppState::changeSettings(), equal values too. A failed save publishes
// the stored record again, so the control snaps back.
//
// The achievements behind the palette locks are read by its model's loads (on the data version
// and the settings), never while painting. Every control carries the name of the field it
// writes as its object name (the weekdays "schedule-1" to "schedule-7"), for tests and
// accessibility. Tab walks the page as it reads, the rows the cards build again included, and
// scrolls the control it reaches into sight.
class SettingsView final : public screens::ScreenView {
    Q_OBJECT

  public:
    struct Dependencies {
        std::shared_ptr<FileRevealing> revealer;
        std::shared_ptr<KeysymSource> keysyms;
        // Absent: the desktop's file dialogs over the page.
        std::shared_ptr<FilePicker> picker;
    };

    SettingsView(AppState& state, Dependencies dependencies, QWidget* parent = nullptr);
    ~SettingsView() override;
    // Over the desktop's file manager and the X keyboard.
    static SettingsView* makeForDesktop(AppState& state);

    // The tooltip of a locked palette.
    static QString unlockHint(CardPalette palette, const std::vector<Achievement>& achievements);
    // Which palettes the achievements open, the tooltip of each locked one, and whether an
    // earned (not starter) palette is still locked.
    struct PaletteLocks {
        std::set<CardPalette> unlocked;
        std::map<CardPalette, QString> hints;
        bool hasLocked = false;
    };
    static PaletteLocks paletteLocks(const std::vector<Achievement>& achievements);
    // The schedule's days, in the order the week starts with (1 Sunday to 7 Saturday).
    static std::vector<int> weekdayOrder(WeekStart start);

    SettingsModel& model() const { return *model_; }
    ApplicationsCard& applications() const { return *applications_; }
    DataManagementCard& dataCard() const { return *data_; }

    // Creates the community file ("{}") when it is missing, then shows it.
    void revealCommunityData();

  protected:
    void render() override;

  private:
    QWidget* buildHeader();
    QWidget* buildGeneral();
    QWidget* buildWriterCard();
    QWidget* buildTracking();
    QWidget* buildSessionRecording();
    QWidget* buildSchedule();
    QWidget* buildStreaks();
    QWidget* buildNotifications();
    QWidget* buildCommunity();
    QWidget* buildPosts();
    QWidget* buildPrivacy();

    void setLaunchAtLogin(bool enabled);
    void syncPalettes();
    void sync();
    void change(const std::function<void(UserSettings&)>& change);

    QPointer<AppState> state_;
    Dependencies dependencies_;
    // Each puts one control into the stored state, with its signals blocked.
    std::vector<std::function<void()>> syncs_;
    SettingsModel* model_;
    PaletteGrid* palettes_ = nullptr;
    QLabel* lockedNote_ = nullptr;
    QWidget* customWordsRow_ = nullptr;
    QLineEdit* customWords_ = nullptr;
    design::WordCountField* customWordsCount_ = nullptr;
    // The stored value the field last showed: a refresh sets the field only when the stored
    // value moved on, never over what the writer is typing.
    std::optional<std::int64_t> shownCustomWords_;
    HotkeyRecorder* recorder_ = nullptr;
    PermissionCenterView* permissions_ = nullptr;
    ApplicationsCard* applications_ = nullptr;
    DataManagementCard* data_ = nullptr;
};

}  // namespace lexmoor::app::settings
