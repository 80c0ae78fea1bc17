#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "screens/settings/ApplicationsModel.h"
#include "shell/AppState.h"
#include "shell/FilePicker.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace lexmoor::app::design {
class BrandButton;
}  // namespace lexmoor::app::design

namespace lexmoor::app::settings {

// "Add Application": the installed applications, each with its icon and name, those already
// added marked so, narrowed by a search field; "Add" records the chosen one (an added one is
// switched on and selected in its own row), "Other…" picks a desktop entry file instead. The
// list is read once, when the sheet opens.
class ApplicationPicker final : public QWidget {
    Q_OBJECT

  public:
    explicit ApplicationPicker(std::vector<PickableApplication> applications,
                               QWidget* parent = nullptr);

    // Opens the window-modal sheet over `parent`'s window. Adding records the application as
    // "Add Application…" does (selected, the engine told); "Other…" closes the sheet and asks
    // `files` for a desktop entry, which is recorded or refused with an alert. The sheet
    // deletes itself when closed.
    static ApplicationPicker* open(AppState& state, std::shared_ptr<FilePicker> files,
                                   QWidget* parent);

    // The applications the search leaves, in list order.
    QStringList shownNames() const;
    // Those of them marked as added.
    QStringList shownAddedNames() const;

  Q_SIGNALS:
    void chosen(const lexmoor::app::settings::PickableApplication& application);
    void otherRequested();
    void cancelled();

  private:
    void filter(const QString& text);
    void choose();
    void followSelection();

    std::vector<PickableApplication> applications_;
    QLineEdit* search_;
    QListWidget* list_;
    QLabel* empty_;
    design::BrandButton* add_;
    design::BrandButton* cancel_ = nullptr;
};

// "Other…": the picked desktop entry recorded as "Add Application…" records, or the alert of
// an item that is no application. A cancelled pick does nothing.
void addApplicationFromFile(AppState& state, FilePicker& files);

}  // namespace lexmoor::app::settings
