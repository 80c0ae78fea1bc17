#include "screens/review/AchievementsView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "design/BrandHeader.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/review/AchievementsModel.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

const QColor kGreen(52, 168, 83);

QString paletteName(CardPalette palette) {
    switch (palette) {
        case CardPalette::ember:
            return QStringLiteral("Ember");
        case CardPalette::gold:
            return QStringLiteral("Gold");
        case CardPalette::rose:
            return QStringLiteral("Rose");
        case CardPalette::ruby:
            return QStringLiteral("Ruby");
        case CardPalette::forest:
            return QStringLiteral("Forest");
        case CardPalette::ocean:
            return QStringLiteral("Ocean");
        case CardPalette::violet:
            return QStringLiteral("Violet");
        case CardPalette::slate:
            return QStringLiteral("Slate");
    }
    return {};
}

QLabel* symbolLabel(std::string_view symbol, design::PaletteColour colour, int size,
                    QWidget* parent) {
    auto* result = new QLabel(parent);
    design::setSymbol(*result, symbol, std::move(colour), size);
    result->setFixedSize(size, size);
    return result;
}

}  // namespace

AchievementsView::AchievementsView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Achievements"), parent),
      model_(new AchievementsModel(state, this)) {
    setObjectName(QStringLiteral("achievementsView"));
    attach(*model_);
    body_ = new QVBoxLayout();
    body_->setSpacing(20);
    column().addLayout(body_);
    column().addStretch(1);
}

AchievementsView::~AchievementsView() = default;

void AchievementsView::render() {
    views::clearLayout(*body_);
    const AchievementsData& data = model_->data();
    auto* header =
        new design::BrandHeader(QStringLiteral("Achievements"),
                                plainInteger(data.unlocked) + QStringLiteral(" of ") +
                                    plainInteger(static_cast<std::int64_t>(data.cards.size())) +
                                    QStringLiteral(" unlocked"),
                                "trophy", this);
    header->setObjectName(QStringLiteral("achievementsHeader"));
    body_->addWidget(header);

    grid_ = new AdaptiveGrid(220, 280, 16, this);
    grid_->setObjectName(QStringLiteral("achievementGrid"));
    for (std::size_t index = 0; index < data.cards.size(); ++index) {
        grid_->addItem(card(index, grid_));
    }
    body_->addWidget(grid_);

    body_->addWidget(textLabel(QStringLiteral("Achievements are optional and never used to judge "
                                              "your progress. They simply mark milestones."),
                               TextStyle::caption, TextTone::secondary, this,
                               "achievementsFootnote"));
}

QWidget* AchievementsView::card(std::size_t index, QWidget* parent) const {
    const AchievementCardData& card = model_->data().cards[index];
    const Achievement& achievement = card.achievement;
    const bool unlocked = achievement.isUnlocked;
    // Locked cards speak in the secondary tone of the scheme in force.
    const design::PaletteColour tone = unlocked
                                           ? design::fixedColour(design::Theme::accent())
                                           : design::PaletteColour(design::Theme::secondaryText);

    auto* surface = new design::GlassSurface(14, std::nullopt, parent);
    surface->setObjectName(QStringLiteral("achievementCard"));
    surface->setProperty("achievementID", QString::fromStdString(achievement.id));
    surface->setProperty("unlocked", unlocked);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    const int iconSize = design::pixelSize(TextStyle::title2) + 5;
    QLabel* icon = symbolLabel(achievement.symbol, tone, iconSize, surface);
    icon->setObjectName(QStringLiteral("achievementSymbol"));
    top->addWidget(icon, 0, Qt::AlignVCenter);
    top->addStretch(1);
    if (unlocked) {
        QLabel* seal =
            symbolLabel("checkmark.seal.fill", design::fixedColour(kGreen), iconSize, surface);
        seal->setObjectName(QStringLiteral("achievementSeal"));
        top->addWidget(seal, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);

    QLabel* title = textLabel(QString::fromStdString(achievement.title), TextStyle::headline,
                              TextTone::primary, surface, "achievementTitle");
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel* detail = textLabel(QString::fromStdString(achievement.detail), TextStyle::caption,
                               TextTone::secondary, surface, "achievementDetail");
    detail->setWordWrap(true);
    column->addWidget(detail);

    if (card.palette) {
        auto* hint = new QHBoxLayout();
        hint->setSpacing(4);
        hint->addWidget(
            symbolLabel("paintpalette", tone, design::pixelSize(TextStyle::caption2), surface));
        const QString unlocks = QStringLiteral("Unlocks the ") + paletteName(*card.palette) +
                                QStringLiteral(" card color");
        hint->addWidget(unlocked ? textLabel(unlocks, TextStyle::caption2, design::Theme::accent(),
                                             surface, "achievementPalette")
                                 : textLabel(unlocks, TextStyle::caption2, TextTone::secondary,
                                             surface, "achievementPalette"));
        hint->addStretch(1);
        column->addLayout(hint);
    }

    auto* progress = new QHBoxLayout();
    progress->setSpacing(8);
    QLabel* amounts = textLabel(QString::fromStdString(card.progressText), TextStyle::callout,
                                TextTone::primary, surface, "achievementProgress");
    amounts->setFont(design::systemFont(design::pixelSize(TextStyle::callout), QFont::Medium));
    // Seven-digit figures are wider than the narrowest card leaves beside the percentage: the
    // line wraps and takes the height of its lines. It takes all the room the percentage
    // leaves, so the width it is measured at is the width it gets; a size policy set after the
    // wrap must keep asking for its height at that width.
    QSizePolicy fill(QSizePolicy::Ignored, QSizePolicy::Minimum);
    fill.setHeightForWidth(true);
    amounts->setSizePolicy(fill);
    amounts->setWordWrap(true);
    amounts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progress->addWidget(amounts, 1, Qt::AlignTop);
    QLabel* percent = textLabel(design::Format::percent(card.progress), TextStyle::caption,
                                TextTone::secondary, surface, "achievementPercent");
    // Top-aligned with the figures' first line on a common baseline: a box layout aligns
    // baselines of one-line labels only.
    percent->setContentsMargins(
        0, std::max(0, amounts->fontMetrics().ascent() - percent->fontMetrics().ascent()), 0, 0);
    progress->addWidget(percent, 0, Qt::AlignTop);
    column->addLayout(progress);

    auto* bar = new ProgressLine(card.progress, surface);
    bar->setObjectName(QStringLiteral("achievementBar"));
    column->addWidget(bar);

    if (card.remainingText) {
        column->addWidget(textLabel(QString::fromStdString(*card.remainingText),
                                    TextStyle::caption2, TextTone::secondary, surface,
                                    "achievementRemaining"));
    }
    column->addStretch(1);

    if (!unlocked) {
        // The whole card, drawn opaque first, then laid over the page at 75 %.
        auto* fade = new QGraphicsOpacityEffect(surface);
        fade->setOpacity(kLockedOpacity);
        surface->setGraphicsEffect(fade);
    }
    return surface;
}

}  // namespace lexmoor::app::screens
