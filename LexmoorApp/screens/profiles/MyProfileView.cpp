#include "screens/profiles/MyProfileView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/profiles/AuthorPageView.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

namespace {

// The strip shows every control it is given; this one stays hidden unless the page wants it.
class StripButton final : public design::BrandButton {
  public:
    StripButton(const QString& text, QWidget* parent) : design::BrandButton(text, false, parent) {}

    void setWanted(bool wanted) {
        wanted_ = wanted;
        setVisible(wanted);
    }
    void setVisible(bool visible) override { design::BrandButton::setVisible(visible && wanted_); }

  private:
    bool wanted_ = false;
};

}  // namespace

MyProfileView::MyProfileView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("myProfileView"));
    setWindowTitle(QStringLiteral("Profile"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);

    prompt_ = new QWidget(this);
    prompt_->setObjectName(QStringLiteral("setupPrompt"));
    auto* column = new QVBoxLayout(prompt_);
    column->setContentsMargins(24, 80, 24, 24);
    column->setSpacing(12);
    symbol_ = new QLabel(prompt_);
    symbol_->setObjectName(QStringLiteral("setupSymbol"));
    paintSymbol();
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    QLabel* title = textLabel(QStringLiteral("Set up your author page"), design::TextStyle::title3,
                              design::TextTone::primary, prompt_, "setupTitle");
    QFont semibold = title->font();
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* text =
        textLabel(QStringLiteral("Choose a username to get a public page for your "
                                 "heartbeat, books, posts and links."),
                  design::TextStyle::body, design::TextTone::secondary, prompt_, "setupText");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(420);
    // Centred by stretches rather than an alignment: an aligned item gets its height for the
    // whole column's width, one line, and the wrapped text would be cut.
    auto* textRow = new QHBoxLayout;
    textRow->addStretch(1);
    textRow->addWidget(text, 2);
    textRow->addStretch(1);
    column->addLayout(textRow);
    promptButton_ = design::brandButton(QStringLiteral("Edit profile"), true, prompt_);
    promptButton_->setObjectName(QStringLiteral("setupEditButton"));
    column->addWidget(promptButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    layout_->addWidget(prompt_);

    auto* edit = new StripButton(QStringLiteral("Edit profile"), this);
    edit->setObjectName(QStringLiteral("editProfileButton"));
    edit->setSymbol("pencil");
    edit->setWanted(false);
    edit_ = edit;

    connect(promptButton_, &QAbstractButton::clicked, this, [this] { editProfile(); });
    connect(edit, &QAbstractButton::clicked, this, [this] { editProfile(); });
    // Queued: the profile can change inside the author page's own calls (its first load
    // refreshes the profile, which a signed-out state clears at once), and the page must not
    // be replaced under them.
    connect(
        &state_, &AppState::myProfileChanged, this, [this] { choose(); }, Qt::QueuedConnection);
    choose();
}

MyProfileView::~MyProfileView() {
    // The strip's button goes with the page it belongs to.
    delete edit_.data();
}

design::BrandButton& MyProfileView::editButton() const {
    return *edit_;
}

void MyProfileView::setCardExporter(CommunityProfileEditor::CardExporter exporter) {
    exporter_ = std::move(exporter);
}

void MyProfileView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        state_.refreshCommunityProfile();
    }
}

void MyProfileView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintSymbol();
    }
}

void MyProfileView::paintSymbol() {
    symbol_->setPixmap(design::SymbolCatalogue::icon("person.text.rectangle",
                                                     design::Theme::secondaryText(palette()), 40)
                           .pixmap(40, 40));
}

void MyProfileView::editProfile() {
    if (!sheet_.isNull()) {
        return;
    }
    sheet_ = CommunityProfileEditor::present(state_, this, exporter_);
    // Queued: a username the sheet claimed swaps the prompt for the page on a later turn, and
    // the button to come back to is the one shown after that.
    connect(
        sheet_, &QDialog::finished, this, [this] { focusEditButton(); }, Qt::QueuedConnection);
}

void MyProfileView::focusEditButton() {
    // Looked up afresh: the button that opened the sheet may have gone with the prompt, and the
    // window would hand the focus to the first control it finds, inside the page.
    QWidget* shown = nullptr;
    for (const char* name : {"editProfileButton", "setupEditButton"}) {
        for (auto* button : window()->findChildren<QAbstractButton*>(QString::fromLatin1(name))) {
            if (button->isVisibleTo(window()) && button->isEnabled()) {
                shown = button;
                break;
            }
        }
        if (shown != nullptr) {
            break;
        }
    }
    if (shown != nullptr) {
        // As the window gives the focus back: ringed when the keys closed the sheet.
        shown->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MyProfileView::choose() {
    const auto& profile = state_.myProfile();
    std::optional<std::string> username;
    if (profile && profile->username && !profile->username->empty()) {
        username = profile->username;
    }
    if (username == shownUsername_ && (username.has_value() == (page_ != nullptr))) {
        return;
    }
    if (page_ != nullptr) {
        // Later, not now: a nested event loop (a file dialog) may still run inside the page.
        // It stays a child until then, so it goes with this view at the latest.
        layout_->removeWidget(page_);
        page_->hide();
        page_->deleteLater();
        page_ = nullptr;
    }
    shownUsername_ = username;
    if (username) {
        page_ = new AuthorPageView(state_, *username, true, this);
        page_->setObjectName(QStringLiteral("ownAuthorPage"));
        layout_->addWidget(page_, 1);
    }
    prompt_->setVisible(!username);
    if (auto* edit = static_cast<StripButton*>(edit_.data())) {
        edit->setWanted(username.has_value());
    }
}

}  // namespace lexmoor::app::screens
