#pragma once

#include <QDialog>
#include <QPointer>

#include "shell/AppState.h"

class QScrollArea;
class QVBoxLayout;

namespace lexmoor::app::screens {

// The writer's notifications from the service, as a window-modal sheet of 460 × 560 over the
// community hub. It loads the list each time it is shown and draws AppState's list, following
// it (marking read turns the symbols secondary). A row with an acting writer closes the sheet,
// then opens that writer's page; a row without one does nothing. It shows no error: a failed
// load keeps the list the state held.
class NotificationsView final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 560;

    explicit NotificationsView(AppState& state, QWidget* parent = nullptr);
    ~NotificationsView() override;

    // The list's scroll area; null while the list is empty.
    QScrollArea* listArea() const { return list_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void render();
    QWidget* row(const AppNotification& notification, QWidget* parent);
    void openActor(const std::optional<std::string>& actor);

    QPointer<AppState> state_;
    QVBoxLayout* content_;
    QScrollArea* list_ = nullptr;
};

}  // namespace lexmoor::app::screens
