#include "design/DateRangeMenu.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QtMath>

#include "design/ControlPainting.h"
#include "design/SymbolCatalogue.h"

namespace lexmoor::app::design {

namespace {

constexpr std::string_view kChevron = "chevron.up.chevron.down";
constexpr qreal kSpacing = 5;

qreal chevronSide() {
    return SymbolCatalogue::boxForFont(pixelSize(TextStyle::caption2));
}

// What a screen reader says of the chooser: what it chooses, and the range it shows (the title
// is painted, not the button's text).
QString spokenName(DateRangeOption range) {
    return QStringLiteral("Date range: %1").arg(title(range));
}

}  // namespace

DateRangeMenu::DateRangeMenu(DateRangeOption range, QWidget* parent)
    : QToolButton(parent), range_(range) {
    setPopupMode(QToolButton::InstantPopup);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(spokenName(range));
    auto* menu = new QMenu(this);
    menu->setAccessibleName(QStringLiteral("Date range"));
    group_ = new QActionGroup(menu);
    group_->setExclusive(true);
    for (const DateRangeOption option : allCases<DateRangeOption>()) {
        QAction* action = menu->addAction(title(option));
        action->setCheckable(true);
        action->setChecked(option == range);
        action->setData(static_cast<int>(option));
        group_->addAction(action);
        connect(action, &QAction::triggered, this, [this, option] {
            // The menu shows the range the screen sets back, not the click.
            setRange(range_);
            Q_EMIT rangeChosen(option);
        });
    }
    // The menu opens on the range it shows, as a picker's list opens on its choice: the keys
    // go on from there, and Return keeps it.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (QAction* current = group_->checkedAction()) {
            menu->setActiveAction(current);
        }
    });
    menu->installEventFilter(this);
    setMenu(menu);
}

bool DateRangeMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu() && event->type() == QEvent::Leave) {
        // The highlight goes with the pointer, as in a desktop menu: Return takes nothing the
        // pointer has left.
        menu()->setActiveAction(nullptr);
    }
    if (watched != menu() || event->type() != QEvent::KeyPress) {
        return QToolButton::eventFilter(watched, event);
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    QAction* current = group_->checkedAction();
    if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        menu()->activeAction() == nullptr && current != nullptr) {
        menu()->setActiveAction(current);
        return true;
    }
    return QToolButton::eventFilter(watched, event);
}

void DateRangeMenu::setRange(DateRangeOption range) {
    range_ = range;
    setAccessibleName(spokenName(range));
    for (QAction* action : group_->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(range));
    }
    updateGeometry();
    update();
}

QSize DateRangeMenu::sizeHint() const {
    const QFontMetricsF metrics(font());
    const qreal width = metrics.horizontalAdvance(title(range_)) + kSpacing + chevronSide();
    const qreal height = std::max(metrics.height(), chevronSide());
    return {qCeil(width + 20), qCeil(height + 8)};
}

void DateRangeMenu::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
        event->accept();
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void DateRangeMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    controls::paintGlass(painter, rect(), 8, palette());
    const QRectF inner = QRectF(rect()).adjusted(10, 4, -10, -4);
    const qreal side = chevronSide();
    const QRectF chevron(inner.right() - side, inner.center().y() - side / 2, side, side);
    painter.setPen(Theme::primaryText(palette()));
    painter.setFont(font());
    painter.drawText(
        QRectF(inner.left(), inner.top(), chevron.left() - kSpacing - inner.left(), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter, title(range_));
    SymbolCatalogue::paint(painter, kChevron, chevron, Theme::primaryText(palette()));
}

}  // namespace lexmoor::app::design
