#include "screens/profiles/HeadToHead.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "analytics/GroupedNumberFormatter.h"
#include "design/TextStyle.h"
#include "screens/ScreenPieces.h"

namespace lexmoor::app::screens {

QString HeadToHead::figure(CommunityBoard board, std::optional<std::int64_t> value) {
    if (!value) {
        return QStringLiteral("—");
    }
    const GroupedNumberFormatter numbers(QLocale().name().toStdString());
    return QString::fromStdString(community_board::formatted(board, *value, numbers));
}

HeadToHead::HeadToHead(CommunityBoard board, std::optional<std::int64_t> yourValue,
                       std::int64_t theirValue, const QString& name, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    title_ = textLabel(QString::fromUtf8(community_board::title(board)), design::TextStyle::caption,
                       design::TextTone::secondary, this, "headToHeadTitle");
    QFont semibold = title_->font();
    semibold.setWeight(QFont::DemiBold);
    title_->setFont(semibold);
    column->addWidget(title_);

    const auto row = [&](const QString& who, const QString& value, const char* whoName,
                         const char* valueName, QLabel*& whoLabel, QLabel*& valueLabel) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        whoLabel =
            textLabel(who, design::TextStyle::callout, design::TextTone::secondary, this, whoName);
        valueLabel = textLabel(value, design::TextStyle::callout, design::TextTone::primary, this,
                               valueName);
        line->addWidget(whoLabel);
        line->addStretch(1);
        line->addWidget(valueLabel);
        column->addLayout(line);
    };
    QLabel* you = nullptr;
    row(QStringLiteral("You"), figure(board, yourValue), "headToHeadYou", "headToHeadYourValue",
        you, yours_);
    row(name, figure(board, theirValue), "headToHeadName", "headToHeadTheirValue", name_, theirs_);
}

}  // namespace lexmoor::app::screens
