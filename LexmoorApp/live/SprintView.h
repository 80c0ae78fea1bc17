#pragma once

#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Project.h"
#include "model/SessionType.h"
#include "model/Sprint.h"
#include "model/SprintSnapshot.h"
#include "screens/ScreenModel.h"
#include "screens/ScreenView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace lexmoor::app {

class AppState;
class BuddySprintsSection;
class SprintCountdownRing;

namespace design {
class BrandButton;
class GlassSurface;
class WordCountField;
}  // namespace design

// What the sprint page draws besides the live snapshot: every project, archived ones too, for
// the picker and the running sprint's title, and the 50 most recent sprints.
struct SprintPageData {
    std::vector<Project> projects;
    std::vector<Sprint> history;
};

// Reads the page's data when the page shows and when the data version changes; a sprint tick
// reads nothing.
class SprintPageModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    static constexpr std::int64_t kHistoryLimit = 50;

    explicit SprintPageModel(AppState& state, QObject* parent = nullptr);

    const SprintPageData& data() const { return data_; }

  protected:
    void load() override;

  private:
    SprintPageData data_;
};

// The page of timed writing sprints: the setup card (or, while a sprint runs, the live card with
// the countdown ring), the buddy sprints card while signed in, and the recent sprints. Each page
// starts at its own defaults (25 minutes, no target, no project, drafting), whatever the
// settings hold. The live card follows the sprint model's snapshot, once a second, without a
// read; the list and the projects reload on new data, after a start, and when a sprint stops
// running, so a sprint that ended with its session shows its outcome at once. Main thread only.
class SprintView final : public screens::ScreenView {
    Q_OBJECT

  public:
    static constexpr int kDefaultMinutes = 25;
    static constexpr int kShortestMinutes = 1;
    static constexpr int kLongestMinutes = 180;

    explicit SprintView(AppState& state, QWidget* parent = nullptr);
    ~SprintView() override;

    // The typed word target, as the word-count field reads it: blanks trimmed, an optional
    // sign and ASCII digits that fit in 64 bits, grouped or not by thousands separators.
    // Anything else is no target (start() refuses it first). Zero and negatives pass.
    static std::optional<std::int64_t> parseWordTarget(QStringView text);
    // A signed count: "+0", "+1,234", "-12" (grouped in the default locale).
    static QString signedCount(std::int64_t words);
    // "Drafting · planned 25 min".
    static QString historyTypeLine(const Sprint& sprint);
    // The signed net words, or "—" while the sprint runs.
    static QString historyWords(const Sprint& sprint);
    // "25.0 wpm" when the sprint has words and active time, else none.
    static std::optional<QString> historyPace(const Sprint& sprint);

    // Starts a sprint from the setup card's values, then refreshes and reloads the list. A
    // target that is no count starts nothing: its field says why.
    void start();

    SprintPageModel& model() const { return *model_; }
    int minutes() const;
    void setMinutes(int minutes);
    // The setup card's controls and the cards as a user finds them.
    QSpinBox& lengthStepper() const { return *length_; }
    QLineEdit& targetField() const { return *target_; }
    QComboBox& projectPicker() const { return *projectPicker_; }
    QComboBox& typePicker() const { return *typePicker_; }
    design::BrandButton& startButton() const { return *start_; }
    design::BrandButton& finishButton() const { return *finish_; }
    const std::vector<design::BrandButton*>& presetButtons() const { return presets_; }
    QWidget& setupCard() const;
    QWidget& activeCard() const;
    BuddySprintsSection& buddySection() const { return *buddy_; }
    SprintCountdownRing& ring() const { return *ring_; }

  protected:
    void render() override;

  private:
    QWidget* buildSetupCard();
    QWidget* buildActiveCard();
    QWidget* buildHistory();
    void updatePresets();
    void fillProjectPicker();
    // Which card shows, and the live card's texts: from the snapshot and loaded data only.
    void showSnapshot();
    void renderHistory();
    // Runs a sprint service operation (finish, cancel), then refreshes.
    template <class Operation>
    void endSprint(Operation operation);

    QPointer<AppState> state_;
    SprintPageModel* model_;
    // The snapshot's last running state, so its end can reload the list.
    bool wasActive_ = false;

    // Setup card.
    design::GlassSurface* setup_ = nullptr;
    std::vector<design::BrandButton*> presets_;
    QSpinBox* length_ = nullptr;
    QLineEdit* target_ = nullptr;
    design::WordCountField* targetCount_ = nullptr;
    QComboBox* projectPicker_ = nullptr;
    QComboBox* typePicker_ = nullptr;
    design::BrandButton* start_ = nullptr;
    // The picker's value, kept apart from its entries, which are rebuilt on each load.
    std::string projectID_;

    // Live card.
    design::GlassSurface* active_ = nullptr;
    SprintCountdownRing* ring_ = nullptr;
    QLabel* activeTitle_ = nullptr;
    QLabel* activeProject_ = nullptr;
    QLabel* written_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QWidget* targetMetric_ = nullptr;
    QLabel* targetValue_ = nullptr;
    QWidget* targetBar_ = nullptr;
    QLabel* targetLine_ = nullptr;
    design::BrandButton* finish_ = nullptr;

    BuddySprintsSection* buddy_ = nullptr;

    // History card.
    QVBoxLayout* historyRows_ = nullptr;
};

}  // namespace lexmoor::app
