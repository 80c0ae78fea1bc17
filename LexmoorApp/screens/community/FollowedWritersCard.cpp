#include "screens/community/FollowedWritersCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/Headers.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/LeaderboardPieces.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

namespace {

const QColor kAhead(0x34, 0xC7, 0x59);
const QColor kBehind(0xFF, 0x95, 0x00);

QLabel* cell(const QString& text, int width, QWidget* parent, const char* name) {
    QLabel* label =
        textLabel(text, design::TextStyle::callout, design::TextTone::primary, parent, name);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

ComparisonCardFrame::ComparisonCardFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("comparisonCard"));
}

void ComparisonCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(design::continuousRoundedRect(QRectF(rect()), 10),
                     design::Theme::primary(palette(), 0.03));
}

FollowedWritersCard::FollowedWritersCard(AppState& state, QWidget* parent)
    : design::GlassSurface(14, std::nullopt, parent),
      model_(new FollowedWritersModel(state, this)) {
    setObjectName(QStringLiteral("followedWritersCard"));
    const QString title = QStringLiteral("Writers you follow");
    // Heard as Tab comes into it, before its first writer's Follow.
    speakAsCard(*this, title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(new design::SectionHeader(
        title, QStringLiteral("Compare your stats against theirs"), this));
    auto* listBox = new QWidget(this);
    list_ = new QVBoxLayout(listBox);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(14);
    column->addWidget(listBox);
    column->addStretch(1);

    connect(model_, &ScreenModel::loaded, this, &FollowedWritersCard::render);
    connect(model_, &FollowedWritersModel::localCommunityChanged, this,
            &FollowedWritersCard::localCommunityChanged);
    render();
}

void FollowedWritersCard::reload() {
    model_->requestLoad();
}

void FollowedWritersCard::showEvent(QShowEvent* event) {
    design::GlassSurface::showEvent(event);
    model_->setShown(true);
}

void FollowedWritersCard::hideEvent(QHideEvent* event) {
    design::GlassSurface::hideEvent(event);
    model_->setShown(false);
}

void FollowedWritersCard::render() {
    views::clearLayout(*list_);
    QWidget* box = list_->parentWidget();
    if (model_->writers().empty()) {
        list_->addWidget(textLabel(QString::fromLatin1(kEmptyText), design::TextStyle::body,
                                   design::TextTone::secondary, box, "emptyText"));
        return;
    }
    for (const FollowedWriter& writer : model_->writers()) {
        list_->addWidget(comparisonCard(writer, box));
    }
}

QWidget* FollowedWritersCard::comparisonCard(const FollowedWriter& writer, QWidget* parent) {
    auto* card = new ComparisonCardFrame(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new InitialsBadge(writer.initials, card));
    header->addWidget(textLabel(writer.displayName, design::TextStyle::headline,
                                design::TextTone::primary, card, "name"));
    header->addStretch();
    design::BrandButton* follow = followButton(writer.isFollowing, writer.displayName, card);
    connect(follow, &QAbstractButton::clicked, this,
            [this, id = writer.id] { model_->toggleFollow(id); });
    header->addWidget(follow);
    column->addLayout(header);

    const QString lastLabel = writer.lines.empty() ? QString() : writer.lines.back().label;
    for (const ComparisonLine& line : writer.lines) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("comparisonLine"));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        cells->addWidget(textLabel(line.label, design::TextStyle::callout,
                                   design::TextTone::secondary, row, "label"));
        cells->addStretch();
        cells->addWidget(cell(line.you, 90, row, "you"));
        QLabel* them = cell(line.them, 90, row, "them");
        design::applyTextStyle(*them, design::TextStyle::callout, design::TextTone::secondary);
        cells->addWidget(them);
        QLabel* delta = cell(line.delta, 80, row, "delta");
        design::applyTextStyle(*delta, design::TextStyle::callout,
                               line.deltaNonNegative ? kAhead : kBehind);
        cells->addWidget(delta);
        column->addWidget(row);
        if (line.label != lastLabel) {
            column->addWidget(divider(card));
        }
    }
    return card;
}

}  // namespace lexmoor::app::screens
