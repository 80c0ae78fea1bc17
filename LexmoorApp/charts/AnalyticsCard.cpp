#include "charts/AnalyticsCard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "design/AccessibleFactory.h"
#include "design/Headers.h"
#include "design/TextStyle.h"

namespace lexmoor::app::charts {
namespace {

// The card as a screen reader meets it. Without a control it is one element, a chart named by
// its summary, so that neither the header's texts nor the drawing are read separately. With a
// control in its header (a picker) it is a group named by its summary around that control
// alone: a reader says a named group's name when the focus enters it, so the picker is heard
// within its card's summary, and the drawing, which the summary speaks for, is not a second
// element of the same name.
class AnalyticsCardAccessible final : public QAccessibleWidget {
  public:
    explicit AnalyticsCardAccessible(AnalyticsCard* card)
        : QAccessibleWidget(card, QAccessible::Chart) {}

    QAccessible::Role role() const override {
        return accessory() != nullptr ? QAccessible::Grouping : QAccessible::Chart;
    }
    int childCount() const override { return accessory() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QWidget* shown = accessory();
        return shown != nullptr && index == 0 ? QAccessible::queryAccessibleInterface(shown)
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QWidget* shown = accessory();
        return shown != nullptr && child != nullptr && child->object() == shown ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* shown = accessory();
        if (shown == nullptr || !shown->rect().contains(shown->mapFromGlobal(QPoint(x, y)))) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(shown);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return card()->accessibleLabel();
        }
        return QAccessibleWidget::text(kind);
    }

  private:
    AnalyticsCard* card() const { return static_cast<AnalyticsCard*>(widget()); }

    QWidget* accessory() const {
        QWidget* shown = card()->fields().accessory.data();
        return shown != nullptr && card()->isAncestorOf(shown) && shown->isVisibleTo(card())
                   ? shown
                   : nullptr;
    }
};

// The card chrome: 20 points of padding inside the glass surface of radius 14.
constexpr int kPadding = 20;
constexpr int kSpacing = 12;
constexpr int kEmptyMinimumHeight = 110;

}  // namespace

AnalyticsCard::AnalyticsCard(QWidget* parent) : design::GlassSurface(14, std::nullopt, parent) {
    design::installAccessibleInterface<AnalyticsCard, AnalyticsCardAccessible>();
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout_->setSpacing(kSpacing);
    headerRow_ = new QHBoxLayout;
    headerRow_->setContentsMargins(0, 0, 0, 0);
    layout_->addLayout(headerRow_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalyticsCard::setFields(Fields fields) {
    // A replaced accessory goes back to the screen that made it, hidden; the card never
    // deletes it.
    if (fields_.accessory && fields_.accessory != fields.accessory) {
        headerRow_->removeWidget(fields_.accessory);
        fields_.accessory->hide();
        fields_.accessory->setParent(parentWidget());
    }
    delete header_;
    delete content_;
    delete emptyLabel_;
    while (headerRow_->count() > 0) {
        delete headerRow_->takeAt(0);
    }
    fields_ = std::move(fields);

    header_ = new design::SectionHeader(fields_.title, fields_.subtitle.value_or(QString()), this);
    // The header takes the row's free width (the spacer's share), so its lines wrap only
    // where the card is narrow; the accessory keeps the trailing end.
    headerRow_->addWidget(header_, 1, Qt::AlignTop);
    if (fields_.accessory) {
        headerRow_->addWidget(fields_.accessory, 0, Qt::AlignTop);
        fields_.accessory->show();
    }

    if (fields_.isEmpty || !fields_.content) {
        emptyLabel_ = new QLabel(this);
        emptyLabel_->setTextFormat(Qt::PlainText);
        emptyLabel_->setText(fields_.emptyMessage);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setWordWrap(true);
        emptyLabel_->setMinimumHeight(kEmptyMinimumHeight);
        emptyLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        design::applyTextStyle(*emptyLabel_, design::TextStyle::callout,
                               design::TextTone::secondary);
        layout_->addWidget(emptyLabel_);
    } else {
        content_ = fields_.content();
        if (content_) {
            content_->setParent(this);
            layout_->addWidget(content_);
        }
    }
    setAccessibleName(accessibleLabel());
    updateGeometry();
}

QString AnalyticsCard::accessibleLabel() const {
    // A chart with nothing to chart carries an empty summary; a nameless element is worse than
    // the title, so an empty summary counts as none.
    if (fields_.accessibilitySummary && !fields_.accessibilitySummary->isEmpty()) {
        return *fields_.accessibilitySummary;
    }
    return fields_.title;
}

}  // namespace lexmoor::app::charts
