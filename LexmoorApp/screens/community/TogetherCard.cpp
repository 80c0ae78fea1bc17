#include "screens/community/TogetherCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design/Format.h"
#include "design/Headers.h"
#include "screens/ScreenPieces.h"
#include "screens/community/CommunityData.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

TogetherCard::TogetherCard(QWidget* parent)
    : GlassSurface(14, std::nullopt, parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("togetherCard"));
    layout_->setContentsMargins(20, 20, 20, 20);
    layout_->setSpacing(12);
    hide();
}

void TogetherCard::setGoal(const std::optional<GlobalGoal>& goal) {
    views::clearLayout(*layout_);
    setVisible(goal.has_value());
    if (!goal) {
        return;
    }
    layout_->addWidget(new design::SectionHeader(
        QStringLiteral("Together"),
        QStringLiteral("Every word every writer has tracked, added together"), this));

    auto* figures = new QVBoxLayout();
    figures->setSpacing(6);
    auto* totals = new QHBoxLayout();
    QLabel* total = textLabel(
        design::Format::counted(goal->totalWords, QStringLiteral("word"), QStringLiteral("words")),
        TextStyle::title3, TextTone::primary, this, "togetherTotal");
    total->setFont(design::systemFont(design::pixelSize(TextStyle::title3), QFont::Bold));
    totals->addWidget(total, 0, Qt::AlignBaseline);
    totals->addStretch(1);
    totals->addWidget(
        textLabel(QStringLiteral("of ") + design::Format::int_(goal->currentMilestone),
                  TextStyle::caption, TextTone::secondary, this, "togetherMilestone"),
        0, Qt::AlignBaseline);
    figures->addLayout(totals);
    // Whatever the service sent, clamped; NaN and infinities draw an empty bar.
    auto* bar = new ProgressLine(barFraction(goal->progress), this);
    bar->setObjectName(QStringLiteral("togetherProgress"));
    figures->addWidget(bar);
    figures->addWidget(
        textLabel(design::Format::counted(goal->wordsStillNeeded(), QStringLiteral("word"),
                                          QStringLiteral("words")) +
                      QStringLiteral(" to the next milestone"),
                  TextStyle::caption, TextTone::secondary, this, "togetherRemaining"));
    layout_->addLayout(figures);

    if (goal->userWords > 0) {
        layout_->addWidget(
            textLabel(QStringLiteral("Your share: ") +
                          design::Format::counted(goal->userWords, QStringLiteral("word"),
                                                  QStringLiteral("words")) +
                          QLatin1Char(' ') + QChar(0x00B7) + QLatin1Char(' ') +
                          QString::fromStdString(sharePercentText(goal->userSharePercent)) +
                          QStringLiteral(" of this goal"),
                      TextStyle::caption, TextTone::secondary, this, "togetherShare"));
    }
}

}  // namespace lexmoor::app::screens
