#include "screens/community/LocalBoardView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/community/LeaderboardPieces.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

LocalBoardView::LocalBoardView(AppState& state, QWidget* parent)
    : QWidget(parent), model_(new LocalBoardModel(state, this)) {
    setObjectName(QStringLiteral("localBoards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("localBoardPicker"));
    picker_->setAccessibleName(QStringLiteral("Board"));
    for (const auto& entry : EnumTable<LeaderboardKind>::entries) {
        picker_->addItem(
            QString::fromUtf8(entry.display.data(), static_cast<qsizetype>(entry.display.size())),
            static_cast<int>(entry.value));
    }
    picker_->setFixedWidth(220);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        model_->setKind(static_cast<LeaderboardKind>(picker_->itemData(index).toInt()));
    });
    column->addWidget(design::glassPicker(picker_, this), 0, Qt::AlignLeft);
    // Its card says what it picks; a screen reader hears that from the label tied to it.
    design::GlassLabeled::tieUnseen(*picker_, picker_->accessibleName());

    auto* rowsBox = new QWidget(this);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rowsBox);
    column->addStretch(1);

    connect(model_, &ScreenModel::loaded, this, &LocalBoardView::render);
    render();
}

void LocalBoardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->setShown(true);
}

void LocalBoardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->setShown(false);
}

void LocalBoardView::render() {
    views::clearLayout(*rows_);
    QWidget* box = rows_->parentWidget();
    const auto& rows = model_->rows();
    if (rows.empty()) {
        rows_->addWidget(textLabel(QString::fromLatin1(kEmptyText), design::TextStyle::body,
                                   design::TextTone::secondary, box, "emptyText"));
        return;
    }
    const std::string& lastID = rows.back().id;
    for (const LocalBoardRow& row : rows) {
        rows_->addWidget(makeRow(row));
        if (row.id != lastID) {
            rows_->addWidget(divider(box));
        }
    }
}

QWidget* LocalBoardView::makeRow(const LocalBoardRow& row) {
    auto* widget = new QWidget(rows_->parentWidget());
    widget->setObjectName(QStringLiteral("localRow"));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    line->addWidget(rankLabel(row.rank, widget));
    line->addWidget(new InitialsBadge(row.initials, widget));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    QLabel* name = textLabel(row.displayName, design::TextStyle::subheadline,
                             design::TextTone::primary, widget, "name");
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Medium);
    name->setFont(nameFont);
    nameLine->addWidget(name);
    if (row.isCurrentUser) {
        nameLine->addWidget(new CapsuleBadge(CapsuleBadge::Kind::you, widget));
    }
    if (row.isSample) {
        nameLine->addWidget(new CapsuleBadge(CapsuleBadge::Kind::sample, widget));
    }
    nameLine->addStretch();
    texts->addLayout(nameLine);
    if (row.title) {
        QLabel* title = textLabel(*row.title, design::TextStyle::caption2, design::Theme::gold(),
                                  widget, "title");
        QFont titleFont = title->font();
        titleFont.setWeight(QFont::Medium);
        title->setFont(titleFont);
        texts->addWidget(title);
    }
    texts->addWidget(textLabel(row.value, design::TextStyle::caption, design::TextTone::secondary,
                               widget, "value"));
    line->addLayout(texts, 1);

    if (!row.isCurrentUser) {
        design::BrandButton* follow = followButton(row.isFollowing, row.displayName, widget);
        connect(follow, &QAbstractButton::clicked, this,
                [this, id = row.id] { model_->toggleFollow(id); });
        line->addWidget(follow, 0, Qt::AlignVCenter);
    }
    return widget;
}

}  // namespace lexmoor::app::screens
