#include "charts/AnalyticsCard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include "design/AccessibleFactory.h"
#include "design/Headers.h"
#include "design/TextStyle.h"

namespace lexmoor::app::charts {
namespace {

// What the card's drawing says, as one element: a chart named by the card's summary, over the
// card's body. A card that holds a control shows it beside the control, so that reviewing the
// screen reads the summary and not the control alone.
class AnalyticsCardChartAccessible final : public QAccessibleInterface {
  public:
    explicit AnalyticsCardChartAccessible(AnalyticsCard& card) : card_(&card) {}

    bool isValid() const override { return !card_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return card_.isNull() ? nullptr : card_->window()->windowHandle();
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return card_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(card_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return !card_.isNull() && kind == QAccessible::Name ? card_->accessibleLabel() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (card_.isNull()) {
            return {};
        }
        QWidget* body = card_->content() != nullptr ? card_->content() : card_->emptyLabel();
        const QRect area = body != nullptr ? body->geometry() : card_->rect();
        return {card_->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Chart; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (card_.isNull()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !card_->isVisible();
        return state;
    }

  private:
    QPointer<AnalyticsCard> card_;
};

// The card as a screen reader meets it. Without a control it is one element, a chart named by
// its summary, so that neither the header's texts nor the drawing are read separately. With a
// control in its header (a picker) it is a group named by its summary around two children, its
// drawing and the control: a reader says a named group's name when the focus enters it, so the
// picker is heard within its card's summary.
class AnalyticsCardAccessible final : public QAccessibleWidget {
  public:
    explicit AnalyticsCardAccessible(AnalyticsCard* card)
        : QAccessibleWidget(card, QAccessible::Chart) {}
    ~AnalyticsCardAccessible() override {
        if (chart_ != nullptr) {
            QAccessible::deleteAccessibleInterface(chartId_);
        }
    }

    QAccessible::Role role() const override {
        return accessory() != nullptr ? QAccessible::Grouping : QAccessible::Chart;
    }
    int childCount() const override { return accessory() != nullptr ? 2 : 0; }
    QAccessibleInterface* child(int index) const override {
        QWidget* shown = accessory();
        if (shown == nullptr) {
            return nullptr;
        }
        switch (index) {
            case 0:
                return chart();
            case 1:
                return QAccessible::queryAccessibleInterface(shown);
            default:
                return nullptr;
        }
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QWidget* shown = accessory();
        if (shown == nullptr || child == nullptr) {
            return -1;
        }
        if (child == chart_) {
            return 0;
        }
        return child->object() == shown ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* shown = accessory();
        if (shown == nullptr) {
            return nullptr;
        }
        if (shown->rect().contains(shown->mapFromGlobal(QPoint(x, y)))) {
            return QAccessible::queryAccessibleInterface(shown);
        }
        QAccessibleInterface* drawing = chart();
        return drawing->rect().contains(x, y) ? drawing : nullptr;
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

    // Made once, on first ask, and kept for as long as the card's own interface lives.
    QAccessibleInterface* chart() const {
        if (chart_ == nullptr) {
            chart_ = new AnalyticsCardChartAccessible(*card());
            chartId_ = QAccessible::registerAccessibleInterface(chart_);
        }
        return chart_;
    }

    mutable AnalyticsCardChartAccessible* chart_ = nullptr;
    mutable QAccessible::Id chartId_ = 0;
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
