#pragma once

#include <QComboBox>
#include <QWidget>

#include "screens/community/LocalBoardModel.h"

class QVBoxLayout;

namespace lexmoor::app::screens {

// The leaderboards card's content while signed out: a picker of the six local boards and the
// rows of the chosen one, each with its follow button unless it is the writer's own. Draws the
// model's prepared rows; the file is read in the model's loads only.
class LocalBoardView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* kEmptyText =
        "No one is on this board yet. Sign in and enable sharing to add yourself.";

    explicit LocalBoardView(AppState& state, QWidget* parent = nullptr);

    LocalBoardModel& model() const { return *model_; }
    QComboBox& picker() const { return *picker_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void render();
    QWidget* makeRow(const LocalBoardRow& row);

    LocalBoardModel* model_;
    QComboBox* picker_;
    QVBoxLayout* rows_;
};

}  // namespace lexmoor::app::screens
