#include "shell/views/LaunchViews.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <optional>

#include "design/AccessibleFactory.h"
#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/Theme.h"
#include "shell/views/SignInFlowView.h"
#include "shell/views/ViewSupport.h"
#include "shell/views/WelcomeNotices.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

// `widget` centred across its row between two equal stretches: it gets the width it hints at
// when there is room, all of the row when there is not, and in both the height its lines need
// at that width. An alignment would instead pin it to its size hint, and a wrapped text's hint
// is a guess that loses the lines past it.
QHBoxLayout* centred(QWidget* widget) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

// The lock-shield symbol before the note, the note's lines centred. As wide as the note on
// one line when the column allows it.
class PrivacyNote final : public QWidget {
  public:
    explicit PrivacyNote(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        text_ = label(QStringLiteral("Your manuscript never leaves this computer. Quorvane only "
                                     "stores aggregate numbers."),
                      TextStyle::caption, TextTone::secondary, this, "privacyText");
        text_->setAlignment(Qt::AlignHCenter);
        symbol_ =
            new design::SymbolView(design::SymbolCatalogue::lockShield,
                                   design::SymbolCatalogue::boxForFont(text_->font().pixelSize()),
                                   std::nullopt, TextTone::secondary, this);
        symbol_->setObjectName("privacySymbol");
        row->addWidget(symbol_, 0, Qt::AlignTop);
        row->addWidget(text_, 1);
    }

    QSize sizeHint() const override {
        const int line = text_->fontMetrics().horizontalAdvance(text_->text()) + 1;
        const int width = symbol_->sizeHint().width() + layout()->spacing() + line;
        return {width, heightForWidth(width)};
    }

  private:
    QLabel* text_;
    design::SymbolView* symbol_;
};

// The welcome screen to a screen reader: a panel, whose name and texts are said as the focus
// enters it.
class WelcomeAccessible final : public QAccessibleWidget {
  public:
    explicit WelcomeAccessible(QWidget* welcome)
        : QAccessibleWidget(welcome, QAccessible::Grouping) {}
};

}  // namespace

SessionLoadingView::SessionLoadingView(AppState& state, QWidget* parent)
    : BrandBackground(parent), state_(&state) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(new design::QuorvaneMark(56, this), 0, Qt::AlignHCenter);
    auto* busy = new QProgressBar(this);
    busy->setObjectName("loadingIndicator");
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    tintBusyIndicator(*busy);
    busy->setFixedWidth(120);
    layout->addWidget(busy, 0, Qt::AlignHCenter);
    // The note's place, empty until the keyring keeps the launch waiting.
    notePlace_ = new QVBoxLayout();
    layout->addLayout(notePlace_);
    layout->addStretch(1);
    connect(&state, &AppState::isWaitingForKeyringChanged, this, &SessionLoadingView::follow);
    follow();
}

void SessionLoadingView::follow() {
    const bool waiting = !state_.isNull() && state_->isWaitingForKeyring();
    if (!waiting) {
        clearLayout(*notePlace_);
        return;
    }
    if (notePlace_->count() > 0) {
        return;
    }
    auto* note = new QWidget(this);
    note->setObjectName("keyringWaitNote");
    note->setMaximumWidth(420);
    auto* lines = new QVBoxLayout(note);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* heading = label(QStringLiteral("Waiting for the keyring…"), TextStyle::callout,
                          TextTone::primary, note, "keyringWait");
    heading->setAlignment(Qt::AlignHCenter);
    lines->addWidget(heading);
    auto* hint = label(QStringLiteral("Your saved sign-in is kept in the keyring. Unlock the "
                                      "keyring in its prompt to go on."),
                       TextStyle::caption, TextTone::secondary, note, "keyringWaitHint");
    hint->setAlignment(Qt::AlignHCenter);
    lines->addWidget(hint);
    notePlace_->addLayout(centred(note));
}

WelcomeView::WelcomeView(AppState& state, QWidget* parent, bool afterSignOut)
    : BrandBackground(parent) {
    design::installAccessibleInterface<WelcomeView, WelcomeAccessible>();
    design::forgetToolkitInterface<WelcomeAccessible>(*this);
    // The title says itself as the screen's first text; after a sign-out the screen's name says
    // what just happened.
    setAccessibleName(afterSignOut ? QStringLiteral("Signed out")
                                   : QStringLiteral("Welcome to Quorvane"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addSpacerItem(new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The column, 560 px at most, with 40 px around it, centred across the window.
    auto* padded = new QWidget(this);
    auto* paddedLayout = new QHBoxLayout(padded);
    paddedLayout->setContentsMargins(40, 40, 40, 40);
    auto* column = new QWidget(padded);
    column->setObjectName("welcomeColumn");
    column->setMaximumWidth(560);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    paddedLayout->addWidget(column);
    padded->setMaximumWidth(560 + 80);
    padded->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes all the width it may; what is left is shared by the two sides.
    auto* across = new QHBoxLayout();
    across->setSpacing(0);
    across->addStretch(1);
    across->addWidget(padded, 1000);
    across->addStretch(1);
    root->addLayout(across);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(26);

    auto* header = new QVBoxLayout();
    header->setSpacing(16);
    header->addWidget(new design::QuorvaneMark(76, column), 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(8);
    auto* title = label(QStringLiteral("Welcome to Quorvane"), TextStyle::largeTitle,
                        TextTone::primary, column, "welcomeTitle");
    title->setAlignment(Qt::AlignHCenter);
    texts->addWidget(title);
    auto* tagline = label(QStringLiteral("A local-first writing tracker for your computer."),
                          TextStyle::title3, TextTone::secondary, column, "tagline");
    tagline->setAlignment(Qt::AlignHCenter);
    texts->addWidget(tagline);
    header->addLayout(texts);
    layout->addLayout(header);

    layout->addWidget(new WelcomeNotices(state, column));
    flow_ = new SignInFlowView(state, column);
    layout->addLayout(centred(flow_));

    auto* privacy = new PrivacyNote(column);
    privacy->setObjectName("privacyNote");
    layout->addLayout(centred(privacy));

    root->addSpacerItem(new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void WelcomeView::showEvent(QShowEvent* event) {
    BrandBackground::showEvent(event);
    // Nothing of the window has the focus when it opens on this screen, nor once the signed-in
    // window it replaces has gone with its focused control: the main action takes it, so Return
    // signs in and a screen reader hears where the keyboard is.
    const QWidget* focused = window()->focusWidget();
    if (focused == nullptr || !focused->isVisible()) {
        if (QWidget* main = flow_->mainAction()) {
            main->setFocus(Qt::OtherFocusReason);
        }
    }
}

}  // namespace lexmoor::app::views
