#include "shell/views/LaunchViews.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "shell/views/SignInFlowView.h"
#include "shell/views/ViewSupport.h"
#include "shell/views/WelcomeNotices.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

SessionLoadingView::SessionLoadingView(QWidget* parent) : BrandBackground(parent) {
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
    layout->addStretch(1);
}

WelcomeView::WelcomeView(AppState& state, QWidget* parent) : BrandBackground(parent) {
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
    layout->addWidget(new SignInFlowView(state, column), 0, Qt::AlignHCenter);

    auto* privacy = label(QStringLiteral("Your manuscript never leaves this computer. Quorvane "
                                         "only stores aggregate numbers."),
                          TextStyle::caption, TextTone::secondary, column, "privacyNote");
    privacy->setProperty("symbol", QString::fromUtf8(design::SymbolCatalogue::lockShield.data(),
                                                     design::SymbolCatalogue::lockShield.size()));
    privacy->setAlignment(Qt::AlignHCenter);
    layout->addWidget(privacy);

    root->addSpacerItem(new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

}  // namespace lexmoor::app::views
