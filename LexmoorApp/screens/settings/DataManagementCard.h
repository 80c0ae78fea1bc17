#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "screens/settings/DataManagementModel.h"
#include "shell/AppState.h"
#include "shell/FilePicker.h"
#include "shell/FileRevealing.h"

class QAbstractButton;
class QVBoxLayout;

namespace lexmoor::app::settings {

// The settings page's Data card: exports, a manual backup, the aggregate rebuild, the list of
// backups, and the two destructive actions behind their confirmations.
class DataManagementCard final : public QWidget {
    Q_OBJECT

  public:
    DataManagementCard(AppState& state, std::shared_ptr<FilePicker> picker,
                       std::shared_ptr<FileRevealing> revealer, QWidget* parent = nullptr);

    DataManagementModel& model() const { return *model_; }

    // Presents the confirmation of `confirmation`; its destructive button performs it.
    void confirm(DataManagementModel::Confirmation confirmation);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void render();

    std::shared_ptr<FilePicker> picker_;
    std::shared_ptr<FileRevealing> revealer_;
    DataManagementModel* model_;
    QWidget* backups_;
    QAbstractButton* backupsTitle_;
    QWidget* backupRows_;
    QVBoxLayout* backupList_;
    QPointer<QWidget> confirmation_;
};

}  // namespace lexmoor::app::settings
