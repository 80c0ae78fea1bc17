#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "screens/settings/ApplicationsModel.h"
#include "shell/AppState.h"
#include "shell/FilePicker.h"

class QVBoxLayout;

namespace lexmoor::app::settings {

class GoogleDocsConnectRow;

// The settings page's Applications card: the Google Docs rows, one row per recorded writing
// application with its switch, capability and removal, "Add Application…" and "Refresh
// detected applications". The list is read by its model on data changes, never while
// painting; the rows are rebuilt after each load, the keyboard's focus given back to the control
// it was on (for a row removed, to the next row's first control).
class ApplicationsCard final : public QWidget {
    Q_OBJECT

  public:
    ApplicationsCard(AppState& state, std::shared_ptr<FilePicker> picker,
                     QWidget* parent = nullptr);

    ApplicationsModel& model() const { return *model_; }

    // Opens the picker of installed applications; its "Other…" picks a desktop entry file
    // through the card's file picker.
    void addCustomApplication();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void render();
    QWidget* applicationRow(const ApplicationRow& row);

    QPointer<AppState> state_;
    std::shared_ptr<FilePicker> picker_;
    ApplicationsModel* model_;
    QWidget* connectBlock_;
    QWidget* rows_;
    QVBoxLayout* list_;
    QWidget* add_;
    bool documentsAsked_ = false;
};

}  // namespace lexmoor::app::settings
