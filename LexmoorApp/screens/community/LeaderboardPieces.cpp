#include "screens/community/LeaderboardPieces.h"

#include <QPainter>
#include <QPainterPath>

#include "design/BrandButton.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"

namespace lexmoor::app::screens {

namespace {

constexpr int kBadgeHorizontalMargin = 5;
constexpr int kBadgeVerticalMargin = 1;

QFont badgeFont(CapsuleBadge::Kind kind) {
    QFont font = design::font(design::TextStyle::caption2);
    font.setWeight(kind == CapsuleBadge::Kind::you ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace

QLabel* rankLabel(std::int64_t rank, QWidget* parent) {
    auto* label = new QLabel(plainInteger(rank), parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("rank"));
    if (rank <= 3) {
        design::applyTextStyle(*label, design::TextStyle::headline, design::Theme::accent());
    } else {
        design::applyTextStyle(*label, design::TextStyle::headline, design::TextTone::secondary);
    }
    label->setFixedWidth(28);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

InitialsBadge::InitialsBadge(const QString& initials, QWidget* parent)
    : QWidget(parent), initials_(initials) {
    setObjectName(QStringLiteral("initialsBadge"));
    setFixedSize(kSize, kSize);
}

void InitialsBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(design::Theme::brandGradient());
    painter.drawEllipse(QRectF(rect()));
    if (initials_.isEmpty()) {
        return;
    }
    QFont font = design::font(design::TextStyle::caption);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, initials_);
}

CapsuleBadge::CapsuleBadge(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::you ? QStringLiteral("youBadge") : QStringLiteral("sampleBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CapsuleBadge::text() const {
    return kind_ == Kind::you ? QStringLiteral("YOU") : QStringLiteral("SAMPLE");
}

QSize CapsuleBadge::sizeHint() const {
    const QFontMetrics metrics(badgeFont(kind_));
    return {metrics.horizontalAdvance(text()) + 2 * kBadgeHorizontalMargin,
            metrics.height() + 2 * kBadgeVerticalMargin};
}

void CapsuleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base =
        kind_ == Kind::you ? design::Theme::accent() : design::Theme::secondaryText(palette());
    QColor fill = base;
    fill.setAlphaF(fill.alphaF() * 0.15f);
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setFont(badgeFont(kind_));
    painter.setPen(kind_ == Kind::you ? design::Theme::accent()
                                      : design::Theme::primaryText(palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

design::BrandButton* followButton(bool following, const QString& writer, QWidget* parent) {
    auto* button = new design::BrandButton(
        following ? QStringLiteral("Following") : QStringLiteral("Follow"), !following, parent);
    button->setObjectName(QStringLiteral("followButton"));
    // The name holds the word shown, so that the writer who says what they see reaches it; a
    // press on "Following" lets the writer go, which the description says.
    const QString who = writer.simplified();
    nameForItem(*button, button->text() + QLatin1Char(' ') +
                             (who.isEmpty() ? QStringLiteral("writer") : who));
    if (following) {
        button->setAccessibleDescription(QStringLiteral("Press to unfollow"));
    }
    button->setSymbol(following ? "checkmark" : "plus");
    button->setCompact(true);
    button->setFont(design::font(design::TextStyle::caption));
    return button;
}

}  // namespace lexmoor::app::screens
