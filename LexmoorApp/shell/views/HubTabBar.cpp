#include "shell/views/HubTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

#include "design/FocusRing.h"
#include "design/Glass.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

constexpr int kPadding = 4;
constexpr int kSpacing = 4;
constexpr qreal kTabRadius = 9;
constexpr qreal kBarRadius = 14;

design::ShadowStyle selectedShadow() {
    QColor colour = design::Theme::ember();
    colour.setAlphaF(0.35f);
    return {colour, 6, QPointF(0, 2)};
}

// One tab: its title only. The bar paints the pill behind the selected one, so the pill's
// shadow may spill past the tab.
class HubTab final : public QAbstractButton {
    // A class of its own to the meta-object system, so a screen reader's interface is the
    // tab's from the first asking.
    Q_OBJECT

  public:
    // `arrowed` takes an arrow's step along the bar: -1 towards its start, 1 towards its end.
    HubTab(SidebarSection section, std::function<void(int)> arrowed, QWidget* parent)
        : QAbstractButton(parent), arrowed_(std::move(arrowed)) {
        setText(qt(std::string(title(section))));
        setObjectName(QStringLiteral("tab_") + qt(std::string(id(section))));
        QFont font = design::font(design::TextStyle::subheadline);
        font.setWeight(QFont::DemiBold);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
        // Equal shares of the bar, whatever the titles' lengths.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Around the tab, in the bar's padding: it reads over the selected pill too.
        design::FocusRing::attach(*this, *this, kTabRadius);
        setFocusPolicy(Qt::ClickFocus);
    }

    void setSelected(bool selected) {
        if (selected_ == selected) {
            return;
        }
        selected_ = selected;
        // As a desktop tab bar: Tab stops only at the shown tab, the arrows reach the others,
        // and a click on any takes the focus.
        setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        update();
        reportSelection();
    }
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 16, fontMetrics().height() + 16};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(selected_ ? QColor(Qt::white) : design::Theme::secondaryText(palette()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool left = event->key() == Qt::Key_Left;
        if ((left || event->key() == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
            arrowed_(left != isRightToLeft() ? -1 : 1);
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    // The whole padded tab takes the click, not only its text.
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

  private:
    // The desktop's bridge passes a change of selection on as the item's "selected" state only
    // from a selection event on its list, as a stock tab bar sends it; a state-change event
    // carrying it is dropped.
    void reportSelection() {
        if (!QAccessible::isActive() || parentWidget() == nullptr) {
            return;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(parentWidget());
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
        const int index = list != nullptr && self != nullptr ? list->indexOfChild(self) : -1;
        if (index < 0) {
            return;
        }
        QAccessibleEvent event(
            parentWidget(), selected_ ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }

    std::function<void(int)> arrowed_;
    bool selected_ = false;
};

// The bar as a screen reader meets it: a list of page tabs, each named by its section, the
// shown one selected; pressing one picks it as a click does.
class HubTabAccessible final : public QAccessibleWidget {
  public:
    explicit HubTabAccessible(HubTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return tab()->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isSelected();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            tab()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    HubTab* tab() const { return static_cast<HubTab*>(widget()); }
};

QAccessibleInterface* hubTabFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<HubTabBar*>(object)) {
        return new QAccessibleWidget(bar, QAccessible::PageTabList);
    }
    if (auto* tab = qobject_cast<HubTab*>(object)) {
        return new HubTabAccessible(tab);
    }
    return nullptr;
}

}  // namespace

QMargins HubTabBar::overhang(const QMargins& room) {
    // The pill sits the bar's padding inside the surface, so that much of the shadow is inside.
    const QMargins reach =
        design::shadowMargins(selectedShadow()) - QMargins(kPadding, kPadding, kPadding, kPadding);
    return {std::clamp(reach.left(), 0, room.left()), std::clamp(reach.top(), 0, room.top()),
            std::clamp(reach.right(), 0, room.right()),
            std::clamp(reach.bottom(), 0, room.bottom())};
}

HubTabBar::HubTabBar(std::vector<SidebarSection> sections, const QMargins& room, QWidget* parent)
    : QWidget(parent),
      overhang_(overhang(room)),
      sections_(std::move(sections)),
      selection_(sections_.empty() ? SidebarSection::dashboard : sections_.front()) {
    static const bool installed = [] {
        QAccessible::installFactory(hubTabFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("hubTabBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(overhang_ + QMargins(kPadding, kPadding, kPadding, kPadding));
    layout->setSpacing(kSpacing);
    for (const SidebarSection section : sections_) {
        const auto index = static_cast<int>(tabs_.size());
        auto* tab = new HubTab(
            section, [this, index](int step) { arrowed(index + step); }, this);
        // The change of screen is never animated: the click only writes the section.
        connect(tab, &QAbstractButton::clicked, this, [this, section] { Q_EMIT picked(section); });
        layout->addWidget(tab, 1);
        tabs_.push_back(tab);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSelection(selection_);
}

void HubTabBar::setSelection(SidebarSection section) {
    selection_ = section;
    const int selected = selectedIndex();
    const bool focused = std::any_of(tabs_.begin(), tabs_.end(),
                                     [](const QAbstractButton* tab) { return tab->hasFocus(); });
    for (std::size_t index = 0; index < tabs_.size(); ++index) {
        static_cast<HubTab*>(tabs_[index])->setSelected(static_cast<int>(index) == selected);
    }
    // The focus stays on the shown tab, the one Tab comes back to.
    if (focused && !tabs_.empty()) {
        tabs_[static_cast<std::size_t>(selected)]->setFocus(Qt::OtherFocusReason);
    }
    update();
}

void HubTabBar::arrowed(int index) {
    // Past either end the arrow does nothing, as a desktop tab bar's does.
    if (index >= 0 && index < static_cast<int>(sections_.size())) {
        Q_EMIT picked(sections_[static_cast<std::size_t>(index)]);
    }
}

int HubTabBar::selectedIndex() const {
    const auto found = std::find(sections_.begin(), sections_.end(), selection_);
    return found == sections_.end() ? 0 : static_cast<int>(found - sections_.begin());
}

QRectF HubTabBar::surfaceRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(overhang_));
}

void HubTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    design::paintGlassSurface(painter, surfaceRect(), kBarRadius, palette());
    if (tabs_.empty()) {
        return;
    }
    const QRectF pill = QRectF(tabs_[static_cast<std::size_t>(selectedIndex())]->geometry());
    design::paintShadow(painter, pill, kTabRadius, selectedShadow());
    painter.fillPath(design::continuousRoundedRect(pill, kTabRadius),
                     design::Theme::standardGradient(design::Theme::ember()));
}

}  // namespace lexmoor::app::views

#include "HubTabBar.moc"
