#include "live/BuddySprintsSection.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <charconv>
#include <vector>

#include "design/BrandButton.h"
#include "design/DateFieldKeys.h"
#include "design/Format.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/RefusalSpeech.h"
#include "design/ReturnMovesOn.h"
#include "design/Stepper.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ShownMinute.h"
#include "screens/SpokenNames.h"
#include "services/SprintService.h"
#include "shell/AppState.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app {

using design::BrandButton;
using design::Format;
using design::TextStyle;
using design::TextTone;

namespace {

QString integerText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString nameOf(const BuddySprint& sprint) {
    return QString::fromStdString(sprint.buddyName());
}

// Other writers' names are theirs to choose: shown as they stand, never as markup.
QLabel* plainLabel(const QString& text, TextStyle style, TextTone tone, const char* name,
                   QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel;
    design::PlainText::setText(*label, text);
    design::applyTextStyle(*label, style, tone);
    if (weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QVBoxLayout* texts(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    return layout;
}

Date dateOf(const QDateTime& moment) {
    return Date(static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0);
}

// "sprint with Inkwell at 9:40 AM on Mar 12": names the row a button acts on, as a screen
// reader hears it (the row's own line separates with dots, which a reader says or drops).
QString spokenSprint(const BuddySprint& sprint) {
    return QStringLiteral("sprint with ") + nameOf(sprint) + QStringLiteral(" at ") +
           Format::time(sprint.startsAt) + QStringLiteral(" on ") +
           Format::shortDay(sprint.startsAt);
}

}  // namespace

// --- Texts ---

QString BuddySprintsSection::invitationText(const BuddySprint& sprint) {
    return nameOf(sprint) + QStringLiteral(" invited you");
}

QString BuddySprintsSection::plannedLine(const BuddySprint& sprint) {
    return Format::shortDay(sprint.startsAt) + QStringLiteral(" · ") +
           Format::time(sprint.startsAt) + QStringLiteral(" · ") +
           integerText(sprint.durationSeconds / 60) + QStringLiteral(" min");
}

QString BuddySprintsSection::progressText(const BuddySprint& sprint) {
    return (sprint.yourCompleted ? QStringLiteral("you done") : QStringLiteral("you pending")) +
           QStringLiteral(" · ") + nameOf(sprint) +
           (sprint.theirCompleted ? QStringLiteral(" done") : QStringLiteral(" pending"));
}

std::optional<QString> BuddySprintsSection::completedText(std::optional<std::int64_t> completed) {
    if (!completed || *completed < 1) {
        return std::nullopt;
    }
    return integerText(*completed) + QLatin1Char(' ') +
           design::Format::noun(*completed, QStringLiteral("synchronized sprint"),
                                QStringLiteral("synchronized sprints")) +
           QStringLiteral(" completed");
}

double BuddySprintsSection::localSprintSeconds(std::int64_t durationSeconds) {
    if (durationSeconds < 60) {
        return 60;
    }
    return static_cast<double>(durationSeconds / 60 * 60);
}

// --- The card ---

BuddySprintsSection::BuddySprintsSection(AppState& state, QWidget* parent)
    : design::GlassSurface(14, std::nullopt, parent), state_(&state) {
    setObjectName(QStringLiteral("buddySprints"));
    const QString title = QStringLiteral("Sprint with a friend");
    // Heard as the focus enters it, so that its fields (its Length beside the sprint page's
    // own) are heard as the card's.
    screens::speakAsCard(*this, title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(new design::SectionHeader(
        title, QStringLiteral("Agree a time; you both sprint, then mark it done")));

    auto* form = new QWidget;
    auto* formLayout = new QHBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(10);
    // At the row's top: a refusal under the start lengthens the row below its controls, never
    // moving them.
    username_ = new QLineEdit;
    username_->setObjectName(QStringLiteral("buddyUsername"));
    username_->setPlaceholderText(QStringLiteral("Friend's username"));
    // The fields have no label beside them: a screen reader hears what each one holds.
    username_->setAccessibleName(username_->placeholderText());
    username_->setFixedWidth(170);
    connect(username_, &QLineEdit::textChanged, this, [this] { updateInviteButton(); });
    formLayout->addWidget(design::glassField(username_), 0, Qt::AlignTop);

    start_ = new QDateTimeEdit;
    start_->setObjectName(QStringLiteral("buddyStart"));
    start_->setFrame(false);
    start_->setDisplayFormat(Format::dateTimeFieldFormat());
    start_->setAccessibleName(QStringLiteral("Start time"));
    start_->setDateTime(Format::localDateTime(
        screens::shownMinute(state.container().dateProvider()->now() + kStartLead)));
    // A year typed in part is refused under the field, and holds Invite until it is given.
    design::DateFieldKeys& startKeys = design::DateFieldKeys::attach(*start_);
    formLayout->addWidget(startKeys.withMessage(design::glassControl(start_, form)), 0,
                          Qt::AlignTop);
    connect(&startKeys, &design::DateFieldKeys::refusalChanged, this,
            [this] { updateInviteButton(); });

    length_ = new design::Stepper;
    length_->setObjectName(QStringLiteral("buddyLength"));
    length_->setFrame(false);
    length_->setRange(kShortestMinutes, kLongestMinutes);
    length_->setSingleStep(kMinutesStep);
    length_->setValue(kDefaultMinutes);
    length_->setSuffix(QStringLiteral(" min"));
    // The sprint page has a Length of its own, above this card.
    length_->setAccessibleName(QStringLiteral("Friend sprint length"));
    // A stepper: the value moves by its arrows and keys, never by typing.
    if (auto* edit = length_->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
    }
    formLayout->addWidget(design::glassControl(length_), 0, Qt::AlignTop);
    formLayout->addStretch(1);

    invite_ = design::brandButton(QStringLiteral("Invite"), true);
    invite_->setObjectName(QStringLiteral("buddyInvite"));
    connect(invite_, &QAbstractButton::clicked, this, &BuddySprintsSection::invite);
    // An invitation goes to someone else: Return in a half-typed name moves on to Invite,
    // which alone sends. Where the start holds Invite, the writer hears why.
    design::returnMovesOnTo(*username_, *invite_);
    connect(username_, &QLineEdit::returnPressed, this, [this] {
        if (!invite_->isEnabled()) {
            if (design::RefusalSpeech* speech = design::RefusalSpeech::of(*start_)) {
                speech->say();
            }
        }
    });
    formLayout->addWidget(invite_, 0, Qt::AlignTop);
    layout->addWidget(form);

    auto* rows = new QWidget;
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(14);
    layout->addWidget(rows);

    countRow_ = new QWidget;
    auto* countLayout = new QHBoxLayout(countRow_);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->setSpacing(6);
    countLayout->addWidget(
        new design::SymbolView("person.2.fill", 12, std::nullopt, TextTone::secondary));
    count_ = plainLabel(QString(), TextStyle::caption, TextTone::secondary, "buddyCount");
    countLayout->addWidget(count_);
    countLayout->addStretch(1);
    layout->addWidget(countRow_);

    connect(&state, &AppState::buddySprintsChanged, this, &BuddySprintsSection::rebuildRows);
    connect(&state, &AppState::settingsChanged, this, &BuddySprintsSection::updateCount);
    connect(&state, &AppState::accountStateChanged, this, &BuddySprintsSection::followAccount);
    updateInviteButton();
    rebuildRows();
    updateCount();
    // Hidden until signed in; shown by the page's layout, never as a window of its own.
    if (!signedIn()) {
        setVisible(false);
    }
}

bool BuddySprintsSection::signedIn() const {
    return !state_.isNull() && state_->accountState().isSignedIn();
}

void BuddySprintsSection::followAccount() {
    if (!signedIn()) {
        // Calls of the old account answer into no card; a later sign-in starts afresh.
        inviting_ = false;
        busy_.clear();
        updateInviteButton();
    }
    setVisible(signedIn());
}

void BuddySprintsSection::showEvent(QShowEvent* event) {
    design::GlassSurface::showEvent(event);
    // Each appearance asks for the list; the reply lands in the state and reaches the card
    // through its change signal, so one that comes after the card is gone touches nothing.
    if (!event->spontaneous() && signedIn()) {
        state_->refreshBuddySprints();
    }
}

void BuddySprintsSection::updateInviteButton() {
    invite_->setEnabled(!inviting_ && !design::PlainText::trimmed(username_->text()).isEmpty() &&
                        design::DateFieldKeys::attach(*start_).refusal().isEmpty());
}

void BuddySprintsSection::invite() {
    const QString username = design::PlainText::trimmed(username_->text());
    if (state_.isNull() || inviting_ || username.isEmpty()) {
        return;
    }
    // A start whose year is typed in part is no time to send to another writer.
    if (!design::DateFieldKeys::attach(*start_).confirm()) {
        return;
    }
    inviting_ = true;
    updateInviteButton();
    const std::int64_t seconds = static_cast<std::int64_t>(length_->value()) * 60;
    QPointer<BuddySprintsSection> self(this);
    state_->inviteBuddySprint(username.toStdString(), dateOf(start_->dateTime()), seconds,
                              [self](bool sent) {
                                  if (self.isNull()) {
                                      return;
                                  }
                                  self->inviting_ = false;
                                  // A refusal keeps the name for another try; the state shows
                                  // why.
                                  if (sent) {
                                      self->username_->clear();
                                  }
                                  self->updateInviteButton();
                              });
}

void BuddySprintsSection::respond(const BuddySprint& sprint, bool accept) {
    if (state_.isNull() || !busy_.insert(sprint.id).second) {
        return;
    }
    rebuildRows();
    QPointer<BuddySprintsSection> self(this);
    state_->respondBuddySprint(sprint, accept, [self, id = sprint.id] {
        if (!self.isNull()) {
            self->busy_.erase(id);
            self->rebuildRows();
        }
    });
}

void BuddySprintsSection::complete(const BuddySprint& sprint) {
    if (state_.isNull() || !busy_.insert(sprint.id).second) {
        return;
    }
    rebuildRows();
    QPointer<BuddySprintsSection> self(this);
    state_->completeBuddySprint(sprint, [self, id = sprint.id] {
        if (!self.isNull()) {
            self->busy_.erase(id);
            self->rebuildRows();
        }
    });
}

void BuddySprintsSection::startLocalSprint(const BuddySprint& sprint) {
    if (state_.isNull()) {
        return;
    }
    // The agreed time is the writers' to keep: Start runs the sprint now. A refused start says
    // nothing.
    state_->container().sprints()->start(localSprintSeconds(sprint.durationSeconds), std::nullopt,
                                         std::nullopt, SessionType::drafting);
    state_->refresh();
}

void BuddySprintsSection::rebuildRows() {
    views::clearLayout(*rows_);
    if (state_.isNull()) {
        return;
    }
    const std::vector<BuddySprint>& sprints = state_->buddySprints();
    for (const BuddySprint& sprint : sprints) {
        if (sprint.isIncomingInvite()) {
            rows_->addWidget(incomingRow(sprint));
        }
    }
    // Planned: the writer's own open invitations, then every accepted sprint.
    for (const BuddySprint& sprint : sprints) {
        if (sprint.isHost && sprint.status == BuddySprint::Status::invited) {
            rows_->addWidget(plannedRow(sprint));
        }
    }
    for (const BuddySprint& sprint : sprints) {
        if (sprint.status == BuddySprint::Status::accepted) {
            rows_->addWidget(plannedRow(sprint));
        }
    }
    rows_->parentWidget()->setVisible(rows_->count() > 0);
}

void BuddySprintsSection::updateCount() {
    const std::optional<QString> text =
        state_.isNull() ? std::nullopt : completedText(state_->settings().completedBuddySprints);
    count_->setText(text.value_or(QString()));
    countRow_->setVisible(text.has_value());
}

QWidget* BuddySprintsSection::incomingRow(const BuddySprint& sprint) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("incomingInvite"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new design::SymbolView("person.crop.circle.badge.plus", 18, design::Theme::accent()), 0,
        Qt::AlignVCenter);
    auto* column = new QWidget;
    QVBoxLayout* columnLayout = texts(column);
    columnLayout->addWidget(plainLabel(invitationText(sprint), TextStyle::callout,
                                       TextTone::primary, "buddyName", QFont::Medium));
    columnLayout->addWidget(
        plainLabel(Format::timeRange(sprint.startsAt,
                                     sprint.startsAt + static_cast<double>(sprint.durationSeconds)),
                   TextStyle::caption, TextTone::secondary, "buddyTime"));
    layout->addWidget(column, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    const bool busy = busy_.contains(sprint.id);
    BrandButton* decline = design::brandButton(QStringLiteral("Decline"), false);
    decline->setObjectName(QStringLiteral("buddyDecline"));
    decline->setEnabled(!busy);
    // Each row has its Decline and Accept: their names say which invitation they answer.
    screens::nameForItem(*decline, QStringLiteral("Decline ") + spokenSprint(sprint));
    connect(decline, &QAbstractButton::clicked, this, [this, sprint] { respond(sprint, false); });
    BrandButton* accept = design::brandButton(QStringLiteral("Accept"), true);
    accept->setObjectName(QStringLiteral("buddyAccept"));
    accept->setEnabled(!busy);
    screens::nameForItem(*accept, QStringLiteral("Accept ") + spokenSprint(sprint));
    connect(accept, &QAbstractButton::clicked, this, [this, sprint] { respond(sprint, true); });
    layout->addWidget(decline, 0, Qt::AlignVCenter);
    layout->addWidget(accept, 0, Qt::AlignVCenter);
    return line;
}

QWidget* BuddySprintsSection::plannedRow(const BuddySprint& sprint) {
    const bool accepted = sprint.status == BuddySprint::Status::accepted;
    auto* line = new QWidget;
    line->setObjectName(accepted ? QStringLiteral("acceptedSprint")
                                 : QStringLiteral("outgoingInvite"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new design::SymbolView(accepted ? "person.2.fill" : "clock.badge.checkmark",
                                             18, design::Theme::gold()),
                      0, Qt::AlignVCenter);
    auto* column = new QWidget;
    QVBoxLayout* columnLayout = texts(column);
    columnLayout->addWidget(plainLabel(nameOf(sprint), TextStyle::callout, TextTone::primary,
                                       "buddyName", QFont::Medium));
    columnLayout->addWidget(
        plainLabel(plannedLine(sprint), TextStyle::caption, TextTone::secondary, "buddyTime"));
    if (accepted) {
        columnLayout->addWidget(plainLabel(progressText(sprint), TextStyle::caption2,
                                           TextTone::secondary, "buddyProgress"));
    }
    layout->addWidget(column, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    if (!accepted) {
        layout->addWidget(plainLabel(QStringLiteral("Waiting for ") + nameOf(sprint),
                                     TextStyle::caption, TextTone::secondary, "buddyWaiting"),
                          0, Qt::AlignVCenter);
        return line;
    }
    BrandButton* start = design::brandButton(QStringLiteral("Start"), false);
    start->setObjectName(QStringLiteral("buddyStartSprint"));
    screens::nameForItem(*start, QStringLiteral("Start ") + spokenSprint(sprint));
    connect(start, &QAbstractButton::clicked, this, [this, sprint] { startLocalSprint(sprint); });
    layout->addWidget(start, 0, Qt::AlignVCenter);
    if (!sprint.yourCompleted) {
        BrandButton* done = design::brandButton(QStringLiteral("Mark done"), true);
        done->setObjectName(QStringLiteral("buddyMarkDone"));
        screens::nameForItem(*done, QStringLiteral("Mark done, ") + spokenSprint(sprint));
        done->setEnabled(!busy_.contains(sprint.id));
        connect(done, &QAbstractButton::clicked, this, [this, sprint] { complete(sprint); });
        layout->addWidget(done, 0, Qt::AlignVCenter);
    }
    return line;
}

}  // namespace lexmoor::app
