#include "screens/settings/PaletteGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "design/AccessibleFactory.h"
#include "design/FocusRing.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/EnumTable.h"

namespace lexmoor::app::settings {

namespace {

constexpr int kNameGap = 6;
constexpr qreal kCellFocusRadius = 8;
constexpr int kPaletteCount = static_cast<int>(EnumTable<CardPalette>::entries.size());

QColor colourOf(CardPalette palette) {
    const ColorComponents c = components(palette);
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                            static_cast<float>(c.blue));
}

QString nameOf(CardPalette palette) {
    return QString::fromUtf8(displayName(palette).data(),
                             static_cast<qsizetype>(displayName(palette).size()));
}

// One palette as a screen reader meets it, as the desktop's own colour choosers give their
// swatches: a radio button named by its colour, checked when it is the card's, and while
// locked said so in its name, unavailable, with what unlocks it as its description.
class SwatchAccessible final : public QAccessibleInterface {
  public:
    SwatchAccessible(PaletteGrid* grid, CardPalette palette) : grid_(grid), palette_(palette) {}

    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return grid_.isNull() ? nullptr : grid_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QString text(QAccessible::Text kind) const override {
        if (grid_.isNull()) {
            return {};
        }
        const bool locked = !grid_->isUnlocked(palette_);
        switch (kind) {
            case QAccessible::Name:
                return locked ? nameOf(palette_) + QStringLiteral(", locked") : nameOf(palette_);
            case QAccessible::Description:
                return locked ? grid_->toolTipFor(palette_) : QString();
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (grid_.isNull()) {
            return {};
        }
        const QRect cell = grid_->cellRect(palette_);
        return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (grid_.isNull()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = grid_->hasFocus() && grid_->current() == palette_;
        state.checkable = true;
        state.checked = grid_->selected() == palette_;
        state.disabled = !grid_->isUnlocked(palette_);
        state.invisible = !grid_->isVisible();
        return state;
    }

  private:
    QPointer<PaletteGrid> grid_;
    CardPalette palette_;
};

// The grid: a named group of the swatches, in their order. The swatches' interfaces have no
// object of their own, so the grid's keeps them registered for as long as it lives.
class PaletteGridAccessible final : public QAccessibleWidget {
  public:
    explicit PaletteGridAccessible(PaletteGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~PaletteGridAccessible() override {
        for (const QAccessible::Id id : swatches_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    PaletteGridAccessible(const PaletteGridAccessible&) = delete;
    PaletteGridAccessible& operator=(const PaletteGridAccessible&) = delete;

    int childCount() const override { return kPaletteCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kPaletteCount) {
            return nullptr;
        }
        if (swatches_.empty()) {
            for (const auto& entry : EnumTable<CardPalette>::entries) {
                swatches_.push_back(QAccessible::registerAccessibleInterface(
                    new SwatchAccessible(grid(), entry.value)));
            }
        }
        return QAccessible::accessibleInterface(swatches_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int index = 0; index < static_cast<int>(swatches_.size()); ++index) {
            if (QAccessible::accessibleInterface(swatches_[static_cast<std::size_t>(index)]) ==
                child) {
                return index;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto palette = grid()->paletteAt(grid()->mapFromGlobal(QPoint(x, y)));
        return palette ? child(static_cast<int>(*palette)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() ? child(static_cast<int>(grid()->current())) : nullptr;
    }

  private:
    PaletteGrid* grid() const { return static_cast<PaletteGrid*>(widget()); }

    mutable std::vector<QAccessible::Id> swatches_;
};

}  // namespace

PaletteGrid::PaletteGrid(QWidget* parent) : QWidget(parent), focusOutline_(new QWidget(this)) {
    design::installAccessibleInterface<PaletteGrid, PaletteGridAccessible>();
    setAccessibleName(QStringLiteral("Card color"));
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    focusOutline_->setObjectName(QStringLiteral("paletteFocusOutline"));
    focusOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    focusOutline_->setFocusPolicy(Qt::NoFocus);
    // Around the whole cell, swatch and name: a frame that stands apart from the selected
    // swatch's own ring, and reads as the keyboard's place rather than a larger swatch.
    design::FocusRing::attach(*this, *focusOutline_, kCellFocusRadius);
    setFont(design::font(design::TextStyle::caption2));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PaletteGrid::setState(CardPalette selected, std::set<CardPalette> unlocked,
                           std::map<CardPalette, QString> hints) {
    const CardPalette before = selected_;
    selected_ = selected;
    unlocked_ = std::move(unlocked);
    hints_ = std::move(hints);
    update();
    if (before != selected_ && QAccessible::isActive()) {
        // The choice moved: both swatches' checked state changed.
        QAccessible::State checked;
        checked.checked = true;
        for (const CardPalette palette : {before, selected_}) {
            QAccessibleStateChangeEvent change(this, checked);
            change.setChild(static_cast<int>(palette));
            QAccessible::updateAccessibility(&change);
        }
    }
}

int PaletteGrid::columns(int width) const {
    // As many columns of at least the minimum width as fit, never more than there are cells.
    const int fit = std::max(1, (width + kSpacing) / (kMinimumColumnWidth + kSpacing));
    return std::min(fit, kPaletteCount);
}

int PaletteGrid::cellHeight() const {
    return kSwatch + kNameGap + QFontMetrics(font()).height();
}

int PaletteGrid::heightForWidth(int width) const {
    const int perRow = columns(width);
    const int rows = (kPaletteCount + perRow - 1) / perRow;
    return rows * cellHeight() + (rows - 1) * kSpacing;
}

QSize PaletteGrid::sizeHint() const {
    const int width = kPaletteCount * kMinimumColumnWidth + (kPaletteCount - 1) * kSpacing;
    return {width, heightForWidth(width)};
}

QSize PaletteGrid::minimumSizeHint() const {
    return {kMinimumColumnWidth, heightForWidth(kMinimumColumnWidth)};
}

QRect PaletteGrid::cellRect(CardPalette palette) const {
    const int index = static_cast<int>(palette);
    const int perRow = columns(width());
    // Columns share the width left after the gaps, so they grow past the minimum.
    const double columnWidth =
        static_cast<double>(width() - (perRow - 1) * kSpacing) / static_cast<double>(perRow);
    const int column = index % perRow;
    const int row = index / perRow;
    const int left = static_cast<int>(column * (columnWidth + kSpacing));
    const int right = static_cast<int>(column * (columnWidth + kSpacing) + columnWidth);
    return {left, row * (cellHeight() + kSpacing), right - left, cellHeight()};
}

QRect PaletteGrid::swatchRect(CardPalette palette) const {
    const QRect cell = cellRect(palette);
    return {cell.center().x() - kSwatch / 2 + 1, cell.top(), kSwatch, kSwatch};
}

std::optional<CardPalette> PaletteGrid::paletteAt(const QPoint& point) const {
    for (const auto& entry : EnumTable<CardPalette>::entries) {
        if (cellRect(entry.value).contains(point)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

QString PaletteGrid::toolTipFor(CardPalette palette) const {
    if (isUnlocked(palette)) {
        return nameOf(palette);
    }
    const auto hint = hints_.find(palette);
    return hint == hints_.end() ? QStringLiteral("Locked") : hint->second;
}

bool PaletteGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto palette = paletteAt(help->pos())) {
            QToolTip::showText(help->globalPos(), toolTipFor(*palette), this, cellRect(*palette));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    pressed_ =
        event->button() == Qt::LeftButton ? paletteAt(event->position().toPoint()) : std::nullopt;
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
    const auto released = paletteAt(event->position().toPoint());
    const auto pressed = std::exchange(pressed_, std::nullopt);
    if (event->button() == Qt::LeftButton && released && released == pressed &&
        isUnlocked(*released)) {
        Q_EMIT paletteChosen(*released);
    }
}

void PaletteGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The keyboard starts on the choice it would change. The toolkit reports the grid itself as
    // focused once this returns: the swatch's report follows it, so a screen reader says the
    // colour.
    moveTo(selected_, false);
    QMetaObject::invokeMethod(this, &PaletteGrid::reportFocus, Qt::QueuedConnection);
}

void PaletteGrid::reportFocus() {
    if (!hasFocus() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(static_cast<int>(current_));
    QAccessible::updateAccessibility(&focus);
}

void PaletteGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFocusOutline();
}

void PaletteGrid::placeFocusOutline() {
    focusOutline_->setGeometry(cellRect(current_));
}

void PaletteGrid::moveTo(CardPalette palette, bool report) {
    current_ = palette;
    placeFocusOutline();
    if (!hasFocus()) {
        return;
    }
    if (report) {
        reportFocus();
    }
    const QRect swatch = swatchRect(palette);
    if (isUnlocked(palette)) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(mapToGlobal(QPoint(swatch.center().x(), swatch.bottom())),
                           toolTipFor(palette), this, swatch);
    }
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
    const int index = static_cast<int>(current_);
    const int perRow = columns(width());
    int next = index;
    switch (event->key()) {
        case Qt::Key_Left:
            next = index - 1;
            break;
        case Qt::Key_Right:
            next = index + 1;
            break;
        case Qt::Key_Up:
            next = index - perRow;
            break;
        case Qt::Key_Down:
            next = index + perRow;
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = kPaletteCount - 1;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->isAutoRepeat()) {
                break;
            }
            if (isUnlocked(current_)) {
                Q_EMIT paletteChosen(current_);
            } else {
                // Nothing to choose: it says again what unlocks it.
                moveTo(current_);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (next >= 0 && next < kPaletteCount && next != index) {
        moveTo(static_cast<CardPalette>(next));
    }
    event->accept();
}

void PaletteGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = design::Theme::primaryText(palette());
    const QColor secondary = design::Theme::secondaryText(palette());
    QColor tertiary = primary;
    tertiary.setAlphaF(0.3F);
    for (const auto& entry : EnumTable<CardPalette>::entries) {
        const CardPalette palette = entry.value;
        const QRectF swatch = swatchRect(palette);
        const bool unlocked = isUnlocked(palette);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(palette));
        painter.drawEllipse(swatch);
        if (palette == selected_) {
            // Stroked inside the edge.
            painter.setPen(QPen(primary, 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(swatch.adjusted(1.25, 1.25, -1.25, -1.25));
        }
        if (!unlocked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55F));
            painter.drawEllipse(swatch);
            const qreal side = design::pixelSize(design::TextStyle::caption) + 2;
            const QRectF lock(swatch.center().x() - side / 2, swatch.center().y() - side / 2, side,
                              side);
            design::SymbolCatalogue::paint(painter, "lock.fill", lock, Qt::white);
        }
        const QRect cell = cellRect(palette);
        const QRect name(cell.left(), cell.top() + kSwatch + kNameGap, cell.width(),
                         cell.height() - kSwatch - kNameGap);
        painter.setPen(unlocked ? secondary : tertiary);
        painter.setFont(font());
        painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop, nameOf(palette));
    }
}

}  // namespace lexmoor::app::settings
