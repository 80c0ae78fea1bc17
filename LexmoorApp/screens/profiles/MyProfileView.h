#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "screens/profiles/CommunityProfileEditor.h"

class QLabel;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

// The profile section: the writer's own author page while the community profile has a
// username, else a prompt to set one up; both lead to the profile editor. The choice follows
// every change of the state's profile. Refreshes the profile each time it is shown.
class MyProfileView final : public QWidget {
    Q_OBJECT

  public:
    explicit MyProfileView(AppState& state, QWidget* parent = nullptr);
    ~MyProfileView() override;

    // "Edit profile" for the window's toolbar strip; it shows only beside the author page.
    design::BrandButton& editButton() const;
    // The username of the author page on show; none while the prompt shows.
    const std::optional<std::string>& shownUsername() const { return shownUsername_; }
    // Null while the prompt shows.
    QWidget* authorPage() const { return page_; }
    QWidget& setupPrompt() const { return *prompt_; }
    design::BrandButton& promptButton() const { return *promptButton_; }
    // The open editor sheet, if any.
    design::BrandedSheet* editorSheet() const { return sheet_; }

    void editProfile();
    void setCardExporter(CommunityProfileEditor::CardExporter exporter);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void choose();
    // Gives the focus to the "Edit profile" button on show once the sheet has closed.
    void focusEditButton();
    // The prompt's symbol, in the palette's secondary colour.
    void paintSymbol();

    AppState& state_;
    CommunityProfileEditor::CardExporter exporter_;
    std::optional<std::string> shownUsername_;
    QVBoxLayout* layout_;
    QWidget* prompt_;
    QLabel* symbol_;
    design::BrandButton* promptButton_;
    QWidget* page_ = nullptr;
    // Moves to the window's strip; it may go before this view does.
    QPointer<design::BrandButton> edit_;
    QPointer<design::BrandedSheet> sheet_;
};

}  // namespace lexmoor::app::screens
