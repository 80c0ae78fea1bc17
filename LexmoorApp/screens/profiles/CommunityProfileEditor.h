#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "service-client/AccountService.h"
#include "shell/WriterCardData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
class GlassToggle;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

// The own community profile in a sheet: the username (changed on its own, at once), names,
// bio, avatar address, the three visibilities, following and insights, plus the Gravatar page
// and the writer-card link preview. The fields are a copy of the state's profile taken when
// the editor is made (with a Save still on its way, its values); "Save" sends the copy in one
// call, after claiming a username typed but not the one the service holds or will hold once a
// Save on its way is done, and reads "Saving…" until answered, Change held with it. A refused
// username is said beside its field until the field changes. A save goes on to its end when the
// sheet closes meanwhile; what then did not reach the service is said in the window's alert.
class CommunityProfileEditor final : public QWidget {
    Q_OBJECT

  public:
    // The writer card as PNG bytes at twice its size; none when it could not be drawn.
    using CardExporter = std::function<std::optional<QByteArray>(const WriterCardData&)>;
    static CardExporter standardCardExporter();

    // Where "Edit on Gravatar" leads: the Gravatar service's public host and its profile path.
    static constexpr const char* kGravatarProfileAddress = "https://gravatar.com/profile";

    explicit CommunityProfileEditor(AppState& state, CardExporter exporter = {},
                                    QWidget* parent = nullptr);

    // Opens the editor in its sheet, window-modal over `parent`; the sheet deletes itself when
    // closed. Replies that arrive later still reach the state.
    static design::BrandedSheet* present(AppState& state, QWidget* parent,
                                         CardExporter exporter = {});

    // Copies the state's profile into the fields; without one the fields stay as they are.
    void load();
    void changeUsername();
    void openGravatarInBrowser();
    void useWriterCard();
    void removeCardImage();
    void save();

    // The visibilities as they will be sent (a stored value outside the options included).
    const std::string& profileVisibility() const { return profileVisibility_; }
    const std::string& statsVisibility() const { return statsVisibility_; }
    const std::string& leaderboardVisibility() const { return leaderboardVisibility_; }
    bool isSaving() const { return isSaving_; }

    QLineEdit& usernameField() const { return *username_; }
    design::BrandButton& changeButton() const { return *change_; }
    // Why the last username change (by "Change" or by "Save") was refused.
    QLabel& usernameMessageLabel() const { return *usernameMessage_; }
    QLineEdit& displayNameField() const { return *displayName_; }
    QLineEdit& penNameField() const { return *penName_; }
    QPlainTextEdit& bioField() const { return *bio_; }
    QLineEdit& avatarURLField() const { return *avatarURL_; }
    design::BrandButton& gravatarButton() const { return *gravatar_; }
    QLabel& linkPreviewLabel() const { return *ogText_; }
    design::BrandButton& linkPreviewButton() const { return *ogButton_; }
    QLabel& linkPreviewMessageLabel() const { return *ogMessage_; }
    QComboBox& profileVisibilityPicker() const { return *profilePicker_; }
    QComboBox& statsVisibilityPicker() const { return *statsPicker_; }
    QComboBox& leaderboardVisibilityPicker() const { return *leaderboardPicker_; }
    design::GlassToggle& allowFollowingToggle() const { return *allowFollowing_; }
    design::GlassToggle& analyticsToggle() const { return *analytics_; }
    QLabel& messageLabel() const { return *message_; }
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& saveButton() const { return *saveButton_; }

  Q_SIGNALS:
    // Cancel, or a save the service took: the sheet closes.
    void finished();

  private:
    void syncChangeButton();
    void syncGravatarButton();
    void syncLinkPreviewRow();
    void setMessage(std::optional<std::string> message);
    void setUsernameMessage(std::optional<std::string> message);
    // The username field's text, trimmed, when it names another username than the profile's.
    std::optional<std::string> unclaimedUsername() const;
    void endSaving();
    void setLinkPreviewMessage(std::optional<std::string> message);
    static void select(QComboBox& picker, const std::string& value);

    QPointer<AppState> state_;
    CardExporter exporter_;

    // Stored values, which may lie outside a picker's options.
    std::string profileVisibility_ = "public";
    std::string statsVisibility_ = "private";
    std::string leaderboardVisibility_ = "off";
    bool isSaving_ = false;

    QLineEdit* username_;
    design::BrandButton* change_;
    QLabel* usernameMessage_;
    QLineEdit* displayName_;
    QLineEdit* penName_;
    QPlainTextEdit* bio_;
    QLineEdit* avatarURL_;
    design::BrandButton* gravatar_;
    QLabel* ogText_;
    design::BrandButton* ogButton_;
    QLabel* ogMessage_;
    QComboBox* profilePicker_;
    QComboBox* statsPicker_;
    QComboBox* leaderboardPicker_;
    design::GlassToggle* allowFollowing_;
    design::GlassToggle* analytics_;
    QLabel* message_;
    design::BrandButton* cancel_;
    design::BrandButton* saveButton_;
};

}  // namespace lexmoor::app::screens
