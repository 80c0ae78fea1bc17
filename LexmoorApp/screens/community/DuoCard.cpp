#include "screens/community/DuoCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/Format.h"
#include "design/Headers.h"
#include "design/ReturnMovesOn.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/CommunityData.h"
#include "screens/community/CommunityModel.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

// Whether the service named the partner; without a name the row says "your duo".
bool named(const CommunityDuo& duo) {
    return duo.partnerDisplayName.has_value() || duo.partnerUsername.has_value();
}

}  // namespace

DuoCard::DuoCard(CommunityModel& model, QWidget* parent)
    : GlassSurface(14, std::nullopt, parent),
      model_(&model),
      field_(new QLineEdit(this)),
      invite_(design::brandButton(QStringLiteral("Invite"), true, this)),
      duos_(new QVBoxLayout()) {
    setObjectName(QStringLiteral("duoCard"));
    const QString title = QStringLiteral("Accountability duo");
    // Tab comes into it at the friend's name, which alone says nothing of what it is for.
    speakAsCard(*this, title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(new design::SectionHeader(
        title, QStringLiteral("Pair with a friend and share a weekly target"), this));

    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    field_->setObjectName(QStringLiteral("duoUsername"));
    field_->setPlaceholderText(QStringLiteral("Friend's username"));
    // No label beside it: a screen reader hears what it holds.
    field_->setAccessibleName(field_->placeholderText());
    field_->setFrame(false);
    QWidget* fieldSurface = design::glassField(field_, this);
    fieldSurface->setFixedWidth(180);
    line->addWidget(fieldSurface, 0, Qt::AlignVCenter);
    invite_->setObjectName(QStringLiteral("duoInvite"));
    line->addWidget(invite_, 0, Qt::AlignVCenter);
    line->addStretch(1);
    layout->addLayout(line);

    duos_->setContentsMargins(0, 0, 0, 0);
    duos_->setSpacing(14);
    layout->addLayout(duos_);

    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!model_.isNull()) {
            model_->setDuoUsername(text);
        }
    });
    connect(invite_, &QAbstractButton::clicked, this, [this] {
        if (!model_.isNull()) {
            model_->invite();
        }
    });
    // An invite goes to someone else: Return in a half-typed name must not send it. It moves
    // on to Invite, which sends only when pressed.
    design::returnMovesOnTo(*field_, *invite_);
    connect(&model, &CommunityModel::duoUsernameChanged, this, &DuoCard::followUsername);
    connect(&model.state(), &AppState::duosChanged, this, &DuoCard::render);
    followUsername();
    render();
}

void DuoCard::followUsername() {
    if (model_.isNull()) {
        return;
    }
    if (field_->text() != model_->duoUsername()) {
        field_->setText(model_->duoUsername());
    }
    invite_->setEnabled(model_->canInvite());
}

void DuoCard::render() {
    views::clearLayout(*duos_);
    if (model_.isNull()) {
        return;
    }
    const std::vector<CommunityDuo>& duos = model_->state().duos();
    for (const CommunityDuo& duo : incomingDuoInvitations(duos)) {
        duos_->addWidget(invitation(duo, this));
    }
    for (const CommunityDuo& duo : activeDuos(duos)) {
        duos_->addWidget(active(duo, this));
    }
}

QWidget* DuoCard::invitation(const CommunityDuo& duo, QWidget* parent) {
    auto* result = new QWidget(parent);
    result->setObjectName(QStringLiteral("duoInvitation"));
    result->setProperty("duoID", qtText(duo.id));
    auto* line = new QHBoxLayout(result);
    line->setContentsMargins(0, 0, 0, 0);
    // Partner names come from the service: plain text only.
    const QString partner = qtText(duo.partnerName());
    QLabel* text = textLabel(partner + QStringLiteral(" invited you to a duo"), TextStyle::callout,
                             TextTone::primary, result, "duoInvitationText");
    text->setFont(design::systemFont(design::pixelSize(TextStyle::callout), QFont::Medium));
    line->addWidget(text, 0, Qt::AlignVCenter);
    line->addStretch(1);
    auto* decline = design::brandButton(QStringLiteral("Decline"), false, result);
    decline->setObjectName(QStringLiteral("duoDecline"));
    auto* accept = design::brandButton(QStringLiteral("Accept"), true, result);
    accept->setObjectName(QStringLiteral("duoAccept"));
    // Every invitation has them: each names the writer it answers, as the row shows the name.
    const QString answered =
        named(duo) ? QStringLiteral(" duo with ") + partner : QStringLiteral(" duo invitation");
    nameForItem(*decline, QStringLiteral("Decline") + answered);
    nameForItem(*accept, QStringLiteral("Accept") + answered);
    line->addWidget(decline, 0, Qt::AlignVCenter);
    line->addWidget(accept, 0, Qt::AlignVCenter);
    connect(decline, &QAbstractButton::clicked, this, [this, id = duo.id] {
        if (!model_.isNull()) {
            model_->respondDuo(id, false);
        }
    });
    connect(accept, &QAbstractButton::clicked, this, [this, id = duo.id] {
        if (!model_.isNull()) {
            model_->respondDuo(id, true);
        }
    });
    return result;
}

QWidget* DuoCard::active(const CommunityDuo& duo, QWidget* parent) {
    auto* result = new QWidget(parent);
    result->setObjectName(QStringLiteral("duoActive"));
    result->setProperty("duoID", qtText(duo.id));
    auto* column = new QVBoxLayout(result);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);

    const QString partner = qtText(duo.partnerName());
    auto* header = new QHBoxLayout();
    header->addWidget(textLabel(QStringLiteral("Duo with ") + partner, TextStyle::headline,
                                TextTone::primary, result, "duoTitle"),
                      0, Qt::AlignVCenter);
    if (duo.partnerWriterTitle) {
        header->addWidget(textLabel(qtText(*duo.partnerWriterTitle), TextStyle::caption2,
                                    design::Theme::gold(), result, "duoWriterTitle"),
                          0, Qt::AlignVCenter);
    }
    header->addStretch(1);
    auto* end = design::brandButton(QStringLiteral("End"), false, result);
    end->setObjectName(QStringLiteral("duoEnd"));
    nameForItem(*end,
                named(duo) ? QStringLiteral("End duo with ") + partner : QStringLiteral("End duo"));
    connect(end, &QAbstractButton::clicked, this, [this, id = duo.id] {
        if (!model_.isNull()) {
            model_->endDuo(id);
        }
    });
    header->addWidget(end, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* bar = new ProgressLine(barFraction(duo.progress()), result);
    bar->setObjectName(QStringLiteral("duoProgress"));
    column->addWidget(bar);
    const QString dot = QString(QChar(0x00B7));
    column->addWidget(textLabel(
        design::Format::int_(duo.combinedWeekWords()) + QStringLiteral(" of ") +
            design::Format::counted(duo.target, QStringLiteral("word"), QStringLiteral("words")) +
            QStringLiteral(" this week ") + dot + QStringLiteral(" you ") +
            design::Format::int_(duo.yourWeekWords) + QLatin1Char(' ') + dot + QLatin1Char(' ') +
            partner + QLatin1Char(' ') + design::Format::int_(duo.partnerWeekWords),
        TextStyle::caption, TextTone::secondary, result, "duoCaption"));
    return result;
}

}  // namespace lexmoor::app::screens
