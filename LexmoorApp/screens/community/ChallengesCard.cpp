#include "screens/community/ChallengesCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/Format.h"
#include "design/Headers.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/CommunityData.h"
#include "screens/community/CommunityModel.h"
#include "screens/community/PlainRowButton.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

// The system green of the design system's badges.
const QColor kGreen(0x34, 0xC7, 0x59);

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ChallengesCard::ChallengesCard(CommunityModel& model, QWidget* parent)
    : GlassSurface(14, std::nullopt, parent), model_(&model), rows_(new QVBoxLayout()) {
    setObjectName(QStringLiteral("challengesCard"));
    const QString title = QStringLiteral("Challenges");
    // Heard as Tab comes into it, before its first Join.
    speakAsCard(*this, title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(new design::SectionHeader(
        title, QStringLiteral("Join a community challenge and track your progress"), this));
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    layout->addLayout(rows_);
    connect(&model.state(), &AppState::challengesChanged, this, &ChallengesCard::render);
    render();
}

void ChallengesCard::render() {
    views::clearLayout(*rows_);
    if (model_.isNull()) {
        return;
    }
    const std::vector<CommunityChallenge>& challenges = model_->state().challenges();
    if (challenges.empty()) {
        rows_->addWidget(textLabel(QStringLiteral("No active challenges right now."),
                                   TextStyle::body, TextTone::secondary, this, "challengesEmpty"));
        return;
    }
    const std::string& lastID = challenges.back().id;
    for (const CommunityChallenge& challenge : challenges) {
        rows_->addWidget(row(challenge, this));
        if (challenge.id != lastID) {
            rows_->addWidget(divider(this, 0.12));
        }
    }
}

QWidget* ChallengesCard::row(const CommunityChallenge& challenge, QWidget* parent) {
    auto* result = new QWidget(parent);
    result->setObjectName(QStringLiteral("challengeRow"));
    result->setProperty("challengeID", qtText(challenge.id));
    auto* column = new QVBoxLayout(result);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    // Titles and descriptions come from the service: plain text only.
    QLabel* title = textLabel(qtText(challenge.title), TextStyle::headline, TextTone::primary,
                              result, "challengeTitle");
    title->setWordWrap(true);
    titles->addWidget(title);
    QLabel* description = textLabel(qtText(challenge.description), TextStyle::caption,
                                    TextTone::secondary, result, "challengeDescription");
    description->setWordWrap(true);
    titles->addWidget(description);
    header->addLayout(titles, 1);
    auto* join =
        design::brandButton(challenge.joined ? QStringLiteral("Leave") : QStringLiteral("Join"),
                            !challenge.joined, result);
    join->setObjectName(QStringLiteral("challengeJoin"));
    // Every card's button reads "Join" or "Leave": its name says which challenge.
    nameForItem(*join, (challenge.joined ? QStringLiteral("Leave challenge ")
                                         : QStringLiteral("Join challenge ")) +
                           qtText(challenge.title).simplified());
    // The challenge as drawn; nothing changes on screen before the reloaded list.
    connect(join, &QAbstractButton::clicked, this, [this, challenge] {
        if (!model_.isNull()) {
            model_->setChallengeJoined(challenge, !challenge.joined);
        }
    });
    header->addWidget(join, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (challenge.joined) {
        if (challenge.target) {
            auto* bar = new ProgressLine(barFraction(challenge.progress()), result);
            bar->setObjectName(QStringLiteral("challengeProgress"));
            column->addWidget(bar);
            auto* caption = new QHBoxLayout();
            caption->addWidget(
                textLabel(design::Format::int_(challenge.yourValue) + QStringLiteral(" of ") +
                              design::Format::counted(*challenge.target, QStringLiteral("word"),
                                                      QStringLiteral("words")),
                          TextStyle::caption, TextTone::secondary, result, "challengeCaption"));
            caption->addStretch(1);
            if (challenge.isComplete()) {
                auto* complete = new QWidget(result);
                complete->setObjectName(QStringLiteral("challengeComplete"));
                auto* label = new QHBoxLayout(complete);
                label->setContentsMargins(0, 0, 0, 0);
                label->setSpacing(4);
                const int size = design::pixelSize(TextStyle::caption) + 2;
                auto* seal = new QLabel(complete);
                seal->setPixmap(design::SymbolCatalogue::icon("checkmark.seal.fill", kGreen, size)
                                    .pixmap(size, size));
                label->addWidget(seal);
                label->addWidget(textLabel(QStringLiteral("Complete"), TextStyle::caption, kGreen,
                                           complete, "challengeCompleteText"));
                caption->addWidget(complete);
            }
            column->addLayout(caption);
        }
        const std::size_t shown = std::min(challenge.board.size(), kBoardRows);
        for (std::size_t index = 0; index < shown; ++index) {
            column->addWidget(boardRow(challenge.board[index], result));
        }
    }

    column->addWidget(textLabel(qtText(participantLine(challenge.participantCount)),
                                TextStyle::caption2, TextTone::secondary, result,
                                "challengeParticipants"));
    return result;
}

QWidget* ChallengesCard::boardRow(const CommunityChallenge::BoardRow& entry, QWidget* parent) {
    auto* button = new PlainRowButton(parent);
    button->setObjectName(QStringLiteral("challengeBoardRow"));
    button->setProperty("rowID", qtText(entry.id()));
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const int caption = design::pixelSize(TextStyle::caption);

    QLabel* rank = textLabel(plainInteger(entry.rank), TextStyle::caption, TextTone::secondary,
                             button, "boardRank");
    rank->setFont(design::monospacedFont(caption));
    rank->setFixedWidth(20);
    rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(rank);
    line->addWidget(textLabel(qtText(entry.displayName), TextStyle::caption, TextTone::primary,
                              button, "boardName"));
    if (entry.writerTitle) {
        line->addWidget(textLabel(qtText(*entry.writerTitle), TextStyle::caption2,
                                  design::Theme::gold(), button, "boardTitle"));
    }
    line->addStretch(1);
    QLabel* value = textLabel(design::Format::int_(entry.value), TextStyle::caption,
                              TextTone::secondary, button, "boardValue");
    value->setFont(design::monospacedFont(caption));
    line->addWidget(value);

    // A writer without a user name has no page to open.
    button->setEnabled(entry.username.has_value());
    connect(button, &QAbstractButton::clicked, this, [this, username = entry.username] {
        if (!model_.isNull()) {
            model_->openProfile(username);
        }
    });
    return button;
}

}  // namespace lexmoor::app::screens
