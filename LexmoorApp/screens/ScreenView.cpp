#include "screens/ScreenView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "design/Glass.h"
#include "screens/ReadingOrder.h"
#include "screens/ScreenModel.h"
#include "screens/SpokenNames.h"

namespace lexmoor::app::screens {

namespace {

constexpr const char* kToolbarProperty = "speaksAsPageToolBar";

// The row of the page's own controls is a tool bar named after the page: a screen reader says
// "Statistics tool bar" when the focus comes into it from elsewhere (Return on the sidebar, on
// a card that opened the page), so a writer landing on its first control hears where he is. It
// says nothing of the bar while the focus moves within it, nor on leaving it.
QAccessibleInterface* toolbarFactory(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType() ||
        !object->property(kToolbarProperty).toBool()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
}

}  // namespace

ScreenView::ScreenView(const QString& title, QWidget* parent) : QWidget(parent) {
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    static const bool toolbarSpoken = [] {
        QAccessible::installFactory(toolbarFactory);
        return true;
    }();
    Q_UNUSED(toolbarSpoken);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("screenToolbar"));
    bar->setProperty(kToolbarProperty, true);
    bar->setAccessibleName(title);
    toolbar_ = new QHBoxLayout(bar);
    toolbar_->setContentsMargins(24, 12, 24, 0);
    toolbar_->setSpacing(8);
    toolbar_->addStretch(1);
    outer->addWidget(bar);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("screenScroller"));
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window's background shows through, one gradient under the toolbar and the page.
    scrollArea_->setAutoFillBackground(false);
    auto* page = new QWidget(scrollArea_);
    page->setObjectName(QStringLiteral("screenPage"));
    column_ = new QVBoxLayout(page);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(20);
    design::setSeeThroughContent(*scrollArea_, page);
    outer->addWidget(scrollArea_, 1);
    // Tab lands on the page itself (the keys scroll it): a screen reader hears its title.
    speakAsPage(*scrollArea_, title);
}

ScreenView::~ScreenView() = default;

void ScreenView::detachControls() {
    for (QObject* control : findChildren<QObject*>()) {
        QObject::disconnect(control, nullptr, this, nullptr);
    }
}

void ScreenView::addToolbarLeading(QWidget* item) {
    toolbar_->insertWidget(leadingCount_++, item);
}

void ScreenView::addToolbarTrailing(QWidget* item) {
    toolbar_->addWidget(item);
}

void ScreenView::attach(ScreenModel& model) {
    model_ = &model;
    connect(&model, &ScreenModel::loaded, this, [this] { renderInReadingOrder(); });
}

void ScreenView::redraw() {
    if (!model_.isNull()) {
        model_->checkDay();
    }
    renderInReadingOrder();
}

void ScreenView::renderInReadingOrder() {
    render();
    // The toolbar's items and the rows a render builds join the window's chain after the
    // page: Tab reads the toolbar first, then the page top to bottom.
    ReadingOrder::apply(*this);
}

void ScreenView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The first title comes before the column exists; it is named when made.
    if (event->type() == QEvent::WindowTitleChange && scrollArea_ != nullptr) {
        scrollArea_->setAccessibleName(windowTitle());
        toolbar_->parentWidget()->setAccessibleName(windowTitle());
    }
}

void ScreenView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!model_.isNull()) {
        model_->setShown(true);
    }
}

void ScreenView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!model_.isNull()) {
        model_->setShown(false);
    }
}

}  // namespace lexmoor::app::screens
