#include "screens/profiles/CommunityProfileEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "card/WriterCardExporter.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/PlainText.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "shell/AppState.h"
#include "shell/ServiceCall.h"

namespace lexmoor::app::screens {

namespace {

constexpr std::array<const char*, 2> kProfileOptions{"public", "private"};
constexpr std::array<const char*, 3> kStatsOptions{"private", "followers", "public"};
constexpr std::array<const char*, 3> kLeaderboardOptions{"off", "followers", "global"};

template <std::size_t N>
QComboBox* picker(const std::array<const char*, N>& options, QWidget* parent, const char* name) {
    auto* result = new QComboBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    for (const char* option : options) {
        // Shown with its first letter in upper case; the stored value goes with it.
        QString shown = QString::fromLatin1(option);
        shown[0] = shown[0].toUpper();
        result->addItem(shown, QString::fromLatin1(option));
    }
    return result;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& placeholder = {}) {
    auto* result = new QLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setPlaceholderText(placeholder);
    result->setFrame(false);
    return result;
}

// The editor is there to show an answer: not deleted, and its sheet not closed (a closed sheet
// is deleted only on a later turn).
bool isOpen(const QPointer<CommunityProfileEditor>& editor) {
    return !editor.isNull() && editor->window()->isVisible();
}

QLabel* redCaption(QWidget* parent, const char* name) {
    QLabel* label =
        textLabel(QString(), design::TextStyle::caption, design::Theme::errorRed(), parent, name);
    label->setWordWrap(true);
    label->hide();
    return label;
}

}  // namespace

CommunityProfileEditor::CardExporter CommunityProfileEditor::standardCardExporter() {
    return [](const WriterCardData& data) { return card::WriterCardExporter::pngData(data, 2); };
}

CommunityProfileEditor::CommunityProfileEditor(AppState& state, CardExporter exporter,
                                               QWidget* parent)
    : QWidget(parent),
      state_(&state),
      exporter_(exporter ? std::move(exporter) : standardCardExporter()) {
    setObjectName(QStringLiteral("communityProfileEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* form = new QVBoxLayout;
    form->setSpacing(12);
    column->addLayout(form);

    auto* usernameRow = new QHBoxLayout;
    usernameRow->setSpacing(8);
    username_ = field(this, "usernameField", QStringLiteral("Username"));
    // Its placeholder is no name to a screen reader.
    username_->setAccessibleName(username_->placeholderText());
    usernameRow->addWidget(design::glassField(username_, this), 1);
    change_ = design::brandButton(QStringLiteral("Change"), false, this);
    change_->setObjectName(QStringLiteral("changeUsernameButton"));
    usernameRow->addWidget(change_);
    form->addLayout(usernameRow);
    // Right under the field it is about, where the writer looks for what went wrong with it.
    usernameMessage_ = redCaption(this, "usernameMessage");
    form->addWidget(usernameMessage_);
    form->addWidget(textLabel(QStringLiteral("3–30 lowercase letters, numbers and underscores."),
                              design::TextStyle::caption2, design::TextTone::secondary, this,
                              "usernameHint"));

    auto* fields = new QFormLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(12);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    displayName_ = field(this, "displayNameField");
    penName_ = field(this, "penNameField");
    bio_ = new QPlainTextEdit(this);
    bio_->setObjectName(QStringLiteral("bioField"));
    bio_->setFrameShape(QFrame::NoFrame);
    bio_->viewport()->setAutoFillBackground(false);
    bio_->setFixedHeight(56);
    // Tab goes on to the next field, as in any form; a bio needs no tab character.
    bio_->setTabChangesFocus(true);
    avatarURL_ = field(this, "avatarURLField");
    design::GlassLabeled::addRow(*fields, QStringLiteral("Display name"),
                                 design::glassField(displayName_, this));
    design::GlassLabeled::addRow(*fields, QStringLiteral("Pen name"),
                                 design::glassField(penName_, this));
    design::GlassLabeled::addRow(*fields, QStringLiteral("Bio"), design::glassField(bio_, this));
    design::GlassLabeled::addRow(*fields, QStringLiteral("Avatar URL"),
                                 design::glassField(avatarURL_, this));
    form->addLayout(fields);

    auto* gravatarRow = new QHBoxLayout;
    gravatarRow->addWidget(textLabel(QStringLiteral("Avatar and bio default to your Gravatar."),
                                     design::TextStyle::caption2, design::TextTone::secondary, this,
                                     "gravatarHint"));
    gravatarRow->addStretch(1);
    gravatar_ = design::brandButton(QStringLiteral("Edit on Gravatar"), false, this);
    gravatar_->setObjectName(QStringLiteral("gravatarButton"));
    gravatarRow->addWidget(gravatar_);
    form->addLayout(gravatarRow);

    auto* ogRow = new QHBoxLayout;
    ogText_ = textLabel(QString(), design::TextStyle::caption2, design::TextTone::secondary, this,
                        "linkPreviewText");
    ogRow->addWidget(ogText_);
    ogRow->addStretch(1);
    ogButton_ = design::brandButton(QStringLiteral("Use writer card"), false, this);
    ogButton_->setObjectName(QStringLiteral("linkPreviewButton"));
    ogRow->addWidget(ogButton_);
    form->addLayout(ogRow);
    ogMessage_ = redCaption(this, "linkPreviewMessage");
    form->addWidget(ogMessage_);

    auto* pickers = new QFormLayout;
    pickers->setHorizontalSpacing(12);
    pickers->setVerticalSpacing(12);
    pickers->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    profilePicker_ = picker(kProfileOptions, this, "profileVisibilityPicker");
    statsPicker_ = picker(kStatsOptions, this, "statsVisibilityPicker");
    leaderboardPicker_ = picker(kLeaderboardOptions, this, "leaderboardVisibilityPicker");
    design::GlassLabeled::addRow(*pickers, QStringLiteral("Profile visibility"),
                                 design::glassPicker(profilePicker_, this));
    design::GlassLabeled::addRow(*pickers, QStringLiteral("Stats visibility"),
                                 design::glassPicker(statsPicker_, this));
    design::GlassLabeled::addRow(*pickers, QStringLiteral("Leaderboards"),
                                 design::glassPicker(leaderboardPicker_, this));
    form->addLayout(pickers);

    allowFollowing_ = new design::GlassToggle(QStringLiteral("Allow following"), this);
    allowFollowing_->setObjectName(QStringLiteral("allowFollowingToggle"));
    allowFollowing_->setChecked(true);
    analytics_ = new design::GlassToggle(
        QStringLiteral("Collect profile insights (anonymous views and link clicks)"), this);
    analytics_->setObjectName(QStringLiteral("analyticsToggle"));
    form->addWidget(allowFollowing_);
    form->addWidget(analytics_);

    message_ = redCaption(this, "editorMessage");
    column->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    saveButton_ = design::brandButton(QStringLiteral("Save"), true, this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(cancel_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    connect(username_, &QLineEdit::textChanged, this, [this] {
        syncChangeButton();
        // A refusal was about the name as it stood; a changed name has had no answer yet.
        if (!usernameMessage_->text().isEmpty()) {
            setUsernameMessage(std::nullopt);
        }
    });
    connect(change_, &QAbstractButton::clicked, this, [this] { changeUsername(); });
    connect(gravatar_, &QAbstractButton::clicked, this, [this] { openGravatarInBrowser(); });
    connect(ogButton_, &QAbstractButton::clicked, this, [this] {
        const auto& profile = state_->myProfile();
        if (profile && profile->ogImageURL) {
            removeCardImage();
        } else {
            useWriterCard();
        }
    });
    // Only the writer's own pick changes a stored value; loading does not go through here.
    const auto follow = [this](QComboBox* box, std::string& value) {
        connect(box, &QComboBox::activated, this, [box, &value](int index) {
            value = box->itemData(index).toString().toStdString();
        });
    };
    follow(profilePicker_, profileVisibility_);
    follow(statsPicker_, statsVisibility_);
    follow(leaderboardPicker_, leaderboardVisibility_);
    connect(cancel_, &QAbstractButton::clicked, this, &CommunityProfileEditor::finished);
    connect(saveButton_, &QAbstractButton::clicked, this, [this] { save(); });
    connect(&state, &AppState::myProfileChanged, this, [this] {
        syncChangeButton();
        syncLinkPreviewRow();
    });
    connect(&state, &AppState::accountStateChanged, this, [this] { syncGravatarButton(); });

    select(*profilePicker_, profileVisibility_);
    select(*statsPicker_, statsVisibility_);
    select(*leaderboardPicker_, leaderboardVisibility_);
    load();
    syncChangeButton();
    syncGravatarButton();
    syncLinkPreviewRow();
}

design::BrandedSheet* CommunityProfileEditor::present(AppState& state, QWidget* parent,
                                                      CardExporter exporter) {
    auto* sheet = new design::BrandedSheet(
        QStringLiteral("Community profile"),
        QStringLiteral("Public to other writers — never your writing, only aggregates."),
        "person.text.rectangle", 640, std::nullopt, false, parent);
    sheet->setObjectName(QStringLiteral("communityProfileEditorSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Save publishes the profile to other writers and claims a typed username, giving up the
    // old one to anyone: Return in a field goes on to the next, and only Save saves.
    sheet->setSendsToOthers(true);
    auto* editor = new CommunityProfileEditor(state, std::move(exporter), sheet);
    sheet->setContent(editor);
    sheet->setCancelButton(&editor->cancelButton());
    connect(editor, &CommunityProfileEditor::finished, sheet, &QDialog::accept);
    sheet->open();
    return sheet;
}

void CommunityProfileEditor::select(QComboBox& picker, const std::string& value) {
    // A value outside the options shows no selection and is kept as it is.
    picker.setCurrentIndex(picker.findData(QString::fromStdString(value)));
}

void CommunityProfileEditor::load() {
    const auto& stored = state_->myProfile();
    const auto& pending = state_->pendingProfileSave();
    if (!stored && !pending) {
        return;
    }
    // A Save still on its way is what the service will hold: the sheet reopened meanwhile
    // starts from it, so that saving again does not bring back the values it replaces.
    MyCommunityProfile profile = stored ? *stored : MyCommunityProfile();
    if (pending) {
        const auto take = [](auto& field, const auto& change) {
            if (change) {
                field = *change;
            }
        };
        const AccountService::ProfileChanges& changes = pending->changes;
        take(profile.username, pending->username);
        take(profile.displayName, changes.displayName);
        take(profile.penName, changes.penName);
        take(profile.bio, changes.bio);
        take(profile.avatarURL, changes.avatarURL);
        take(profile.profileVisibility, changes.profileVisibility);
        take(profile.statsVisibility, changes.statsVisibility);
        take(profile.leaderboardVisibility, changes.leaderboardVisibility);
        take(profile.allowFollowing, changes.allowFollowing);
        take(profile.analyticsEnabled, changes.analyticsEnabled);
    }
    username_->setText(QString::fromStdString(profile.username.value_or(std::string())));
    displayName_->setText(QString::fromStdString(profile.displayName));
    penName_->setText(QString::fromStdString(profile.penName.value_or(std::string())));
    bio_->setPlainText(QString::fromStdString(profile.bio.value_or(std::string())));
    avatarURL_->setText(QString::fromStdString(profile.avatarURL.value_or(std::string())));
    profileVisibility_ = profile.profileVisibility;
    statsVisibility_ = profile.statsVisibility;
    leaderboardVisibility_ = profile.leaderboardVisibility;
    select(*profilePicker_, profileVisibility_);
    select(*statsPicker_, statsVisibility_);
    select(*leaderboardPicker_, leaderboardVisibility_);
    allowFollowing_->setChecked(profile.allowFollowing);
    analytics_->setChecked(profile.analyticsEnabled);
}

void CommunityProfileEditor::syncChangeButton() {
    const QString typed = username_->text();
    const auto& profile = state_.isNull() ? std::nullopt : state_->myProfile();
    const bool current =
        profile && profile->username && typed == QString::fromStdString(*profile->username);
    // A claim beside a Save on its way would race the username that Save may claim.
    change_->setEnabled(!isSaving_ && !design::PlainText::trimmed(typed).isEmpty() && !current);
}

void CommunityProfileEditor::syncGravatarButton() {
    gravatar_->setEnabled(state_->accountState().isSignedIn());
}

void CommunityProfileEditor::syncLinkPreviewRow() {
    const auto& profile = state_->myProfile();
    const bool hasImage = profile && profile->ogImageURL;
    ogText_->setText(hasImage ? QStringLiteral("Your writer card is used for link previews.")
                              : QStringLiteral("Link previews use the default image."));
    ogButton_->setText(hasImage ? QStringLiteral("Remove card image")
                                : QStringLiteral("Use writer card"));
}

void CommunityProfileEditor::setMessage(std::optional<std::string> message) {
    message_->setText(QString::fromStdString(message.value_or(std::string())));
    message_->setVisible(message.has_value());
}

void CommunityProfileEditor::setUsernameMessage(std::optional<std::string> message) {
    usernameMessage_->setText(QString::fromStdString(message.value_or(std::string())));
    usernameMessage_->setVisible(message.has_value());
    // Heard with the field, where the focus goes after a refused save.
    describeWith(*username_, *usernameMessage_);
}

void CommunityProfileEditor::setLinkPreviewMessage(std::optional<std::string> message) {
    ogMessage_->setText(QString::fromStdString(message.value_or(std::string())));
    ogMessage_->setVisible(message.has_value());
}

void CommunityProfileEditor::changeUsername() {
    if (isSaving_) {
        return;
    }
    // The field keeps what was typed; only the sent name is trimmed.
    const std::string name = design::PlainText::trimmed(username_->text()).toStdString();
    state_->changeUsername(name, [self = QPointer(this)](std::optional<std::string> failure) {
        if (!self.isNull()) {
            self->setUsernameMessage(std::move(failure));
        }
    });
}

std::optional<std::string> CommunityProfileEditor::unclaimedUsername() const {
    const QString typed = design::PlainText::trimmed(username_->text());
    if (typed.isEmpty()) {
        // A username can be chosen, never taken away: an emptied field changes nothing.
        return std::nullopt;
    }
    std::string name = typed.toStdString();
    // Compared with the name the service will hold: a claim still on its way wins over the
    // stored one, so typing the stored name back claims it again.
    const auto& pending = state_->pendingProfileSave();
    const auto& profile = state_->myProfile();
    const std::optional<std::string> held = pending && pending->username
                                                ? pending->username
                                                : (profile ? profile->username : std::nullopt);
    if (held == name) {
        return std::nullopt;
    }
    return name;
}

void CommunityProfileEditor::openGravatarInBrowser() {
    state_->openWebAddress(kGravatarProfileAddress);
}

void CommunityProfileEditor::useWriterCard() {
    const std::optional<QByteArray> png = exporter_(state_->writerCardData());
    if (!png || png->isEmpty()) {
        setLinkPreviewMessage("Couldn't render your writer card.");
        return;
    }
    // Standard alphabet, padded, no line breaks.
    std::string base64 = png->toBase64().toStdString();
    AppState& state = *state_;
    // The state is the context: the upload and the refresh finish even if the sheet closes.
    callServiceWrite(
        state, &state, AppState::OutgoingWrite::imageUpload, "Couldn't upload the image.",
        [base64 = std::move(base64)](AccountService& service, std::stop_token stop) {
            service.uploadOGImage(base64, stop);
        },
        [self = QPointer(this), state = QPointer(&state)](ServiceReply<bool> reply) {
            if (!reply.succeeded()) {
                if (!self.isNull()) {
                    self->setLinkPreviewMessage(reply.failureText("Couldn't upload the image."));
                }
                return;
            }
            if (!state.isNull()) {
                state->refreshCommunityProfile([self] {
                    if (!self.isNull()) {
                        self->setLinkPreviewMessage(std::nullopt);
                    }
                });
            }
        });
}

void CommunityProfileEditor::removeCardImage() {
    state_->removeCardOGImage([self = QPointer(this)](std::optional<std::string> failure) {
        if (!self.isNull()) {
            self->setLinkPreviewMessage(std::move(failure));
        }
    });
}

void CommunityProfileEditor::save() {
    if (isSaving_) {
        return;
    }
    isSaving_ = true;
    // Held until the service answers, saying so rather than only greyed.
    saveButton_->setText(QStringLiteral("Saving\u2026"));
    saveButton_->setEnabled(false);
    syncChangeButton();
    // Every text exactly as typed, empty ones too; no links, so the profile keeps its own.
    // Taken now: what the writer saved is what was on screen at the press.
    AccountService::ProfileChanges changes;
    changes.displayName = displayName_->text().toStdString();
    // A blank pen name is no pen name: sent cleared, so the name shown is the display name.
    changes.penName = design::PlainText::trimmed(penName_->text()).isEmpty()
                          ? std::string()
                          : penName_->text().toStdString();
    changes.bio = bio_->toPlainText().toStdString();
    changes.avatarURL = avatarURL_->text().toStdString();
    changes.profileVisibility = profileVisibility_;
    changes.statsVisibility = statsVisibility_;
    changes.leaderboardVisibility = leaderboardVisibility_;
    changes.allowFollowing = allowFollowing_->isChecked();
    changes.analyticsEnabled = analytics_->isChecked();

    // A username typed but never claimed with "Change" would be dropped without a word, the
    // page still asking for one: it is claimed first. Where the service refuses it while the
    // sheet is open, nothing else is sent and the sheet stays with every edit, so one answer
    // covers the whole press. The edits are values from here on, carried by the state: a sheet
    // closed meanwhile does not stop the save, and a later Save goes out after this one.
    AppState::ProfileSave sent{unclaimedUsername(), std::move(changes)};
    const std::optional<std::string> claimed = sent.username;
    const QPointer<CommunityProfileEditor> self(this);
    state_->saveCommunityProfile(
        std::move(sent),
        [self](const std::string& refusal) {
            if (!isOpen(self)) {
                // No sheet is left to keep the edits in: they are sent all the same, and the
                // refusal is said with the profile's answer.
                return true;
            }
            self->setUsernameMessage(refusal);
            self->setMessage(std::nullopt);
            self->endSaving();
            self->username_->setFocus(Qt::OtherFocusReason);
            return false;
        },
        [self, state = state_, claimed](AppState::ProfileSaveResult result) {
            if (!result.profileSent) {
                return;
            }
            if (isOpen(self)) {
                const bool saved = !result.failure.has_value();
                self->setUsernameMessage(std::nullopt);
                self->setMessage(std::move(result.failure));
                self->endSaving();
                if (saved) {
                    design::speakNotice(*self, QStringLiteral("Profile saved"));
                    Q_EMIT self->finished();
                }
                return;
            }
            if (state.isNull() || (!result.failure && !result.usernameRefusal)) {
                return;
            }
            // The sheet closed while the save was on its way: what did not reach the service
            // is said in the window's alert, as other failed saves are.
            std::string said;
            if (result.usernameRefusal) {
                said = "The username \u201c" + claimed.value_or(std::string()) +
                       "\u201d was not saved: " + *result.usernameRefusal + "\n";
            }
            said += result.failure ? "Your profile changes were not saved: " + *result.failure
                                   : std::string("Your other profile changes were saved.");
            state->setAlertMessage(std::move(said));
        });
}

void CommunityProfileEditor::endSaving() {
    isSaving_ = false;
    saveButton_->setText(QStringLiteral("Save"));
    saveButton_->setEnabled(true);
    syncChangeButton();
}

}  // namespace lexmoor::app::screens
