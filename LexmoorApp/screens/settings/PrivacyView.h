#pragma once

#include <QPointer>
#include <memory>

#include "screens/ScreenView.h"
#include "screens/settings/PrivacyModel.h"
#include "shell/AppState.h"
#include "shell/FileRevealing.h"

class QLabel;

namespace lexmoor::app::design {
class BrandButton;
}

namespace lexmoor::app::settings {

// The privacy page: what Quorvane records and never records, how it gets word counts, the
// prompts a writer may meet on this desktop and where the data lives, with shortcuts to the
// desktop's privacy settings, the settings page and the database file. Static text apart from
// the database's path, which its model reads on loads.
class PrivacyView final : public screens::ScreenView {
    Q_OBJECT

  public:
    PrivacyView(AppState& state, std::shared_ptr<FileRevealing> revealer,
                QWidget* parent = nullptr);
    // Over the desktop's file manager.
    static PrivacyView* makeForDesktop(AppState& state);

    PrivacyModel& model() const { return *model_; }
    // Shows the current scope's database in the file manager; on temporary storage nothing.
    void revealDatabase();

  protected:
    void render() override;

  private:
    PrivacyModel* model_;
    std::shared_ptr<FileRevealing> revealer_;
    QLabel* path_ = nullptr;
    // Heard with the path it reveals.
    QWidget* reveal_ = nullptr;
};

}  // namespace lexmoor::app::settings
