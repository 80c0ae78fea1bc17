#include "design/Glass.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

// The base colour lets about this much of what lies behind through; with no blur to soften
// it, the surface reads as frosted rather than clear.
constexpr qreal kFillOpacity = 0.62;
constexpr qreal kTintOpacity = 0.9;
constexpr qreal kBorderOpacity = 0.08;

// The hairline over a surface's children, so content that reaches the edge stays under it.
class GlassBorder final : public QWidget {
  public:
    explicit GlassBorder(GlassSurface& surface) : QWidget(&surface), surface_(surface) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintGlassBorder(painter, QRectF(rect()), surface_.cornerRadius(), surface_.palette());
    }

  private:
    GlassSurface& surface_;
};

QString sheetColour(const QColor& colour) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// Fusion paints a combo box as a bevelled button whatever its palette; the glass is the bezel
// here, so only the text and the arrow remain. A widget with a style sheet keeps the palette it
// was polished with and inherits no other, so the sheet names the surface's text colours and is
// written anew when the surface's palette changes.
void restyle(QComboBox& picker, const QPalette& palette) {
    picker.setStyleSheet(
        QStringLiteral("QComboBox { border: none; background: transparent; padding: 0px; "
                       "color: %1; }"
                       "QComboBox:disabled { color: %2; }"
                       "QComboBox::drop-down { border: none; width: 16px; }"
                       "QComboBox::down-arrow { image: none; }"
                       // The menu takes the picker's palette, so it is named here as well.
                       "QComboBox QAbstractItemView { color: %3; background: %4; "
                       "selection-color: %5; selection-background-color: %6; }")
            .arg(sheetColour(palette.color(QPalette::Active, QPalette::ButtonText)),
                 sheetColour(palette.color(QPalette::Disabled, QPalette::ButtonText)),
                 sheetColour(palette.color(QPalette::Active, QPalette::Text)),
                 sheetColour(palette.color(QPalette::Active, QPalette::Base)),
                 sheetColour(palette.color(QPalette::Active, QPalette::HighlightedText)),
                 sheetColour(palette.color(QPalette::Active, QPalette::Highlight))));
}

// The picker's arrow: the up-and-down chevron of a menu picker, in the palette's secondary text,
// laid over the combo box's drop-down area and passing clicks through to it.
class PickerArrow final : public QWidget {
  public:
    static constexpr int kWidth = 16;

    explicit PickerArrow(QComboBox& picker) : QWidget(&picker) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        picker.installEventFilter(this);
        follow(picker);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() && event->type() == QEvent::PaletteChange) {
            restyle(*static_cast<QComboBox*>(parent()), static_cast<QWidget*>(watched)->palette());
            return false;
        }
        if (watched == parent() && event->type() == QEvent::Resize) {
            follow(*static_cast<QWidget*>(watched));
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal side = std::min<qreal>(12, height());
        SymbolCatalogue::paint(painter, "chevron.up.chevron.down",
                               QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                               Theme::secondaryText(surfacePalette()));
    }

  private:
    // The picker's own palette stays the one it was polished with; its surface's is current.
    QPalette surfacePalette() const {
        const QWidget* picker = parentWidget();
        return picker->parentWidget() != nullptr ? picker->parentWidget()->palette()
                                                 : picker->palette();
    }
    void follow(const QWidget& picker) {
        setGeometry(picker.width() - kWidth, 0, kWidth, picker.height());
    }
};

GlassSurface* wrap(QWidget* control, QWidget* parent, int horizontal, int vertical) {
    auto* surface = new GlassSurface(8, std::nullopt, parent);
    auto* layout = new QHBoxLayout(surface);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(0);
    if (control != nullptr) {
        layout->addWidget(control);
    }
    return surface;
}

}  // namespace

void clearBackground(QWidget& control) {
    // Only these two roles become the control's own: a copy of its whole palette would keep
    // today's text colours through a change of scheme.
    QPalette palette = control.testAttribute(Qt::WA_SetPalette) ? control.palette() : QPalette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Button, Qt::transparent);
    control.setPalette(palette);
    control.setAutoFillBackground(false);
}

void paintGlassFill(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                    const QPalette& palette, const std::optional<QColor>& tint) {
    QColor fill = tint ? *tint : palette.color(QPalette::Base);
    fill.setAlphaF(static_cast<float>((tint ? kTintOpacity : kFillOpacity) * fill.alphaF()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect, cornerRadius), fill);
    painter.restore();
}

void paintGlassBorder(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                      const QPalette& palette) {
    if (rect.width() < 1 || rect.height() < 1) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroked along a line half a pixel inside, so the 1-px line covers exactly the outermost
    // pixels and the surface keeps its size.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::primary(palette, kBorderOpacity), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(inner, std::max<qreal>(0, cornerRadius - 0.5)));
    painter.restore();
}

void paintGlassSurface(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                       const QPalette& palette, const std::optional<QColor>& tint) {
    paintGlassFill(painter, rect, cornerRadius, palette, tint);
    paintGlassBorder(painter, rect, cornerRadius, palette);
}

GlassSurface::GlassSurface(qreal cornerRadius, std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), tint_(std::move(tint)) {
    setAttribute(Qt::WA_TranslucentBackground);
    border_ = new GlassBorder(*this);
    border_->setGeometry(rect());
}

void GlassSurface::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    update();
    border_->update();
}

void GlassSurface::setTint(std::optional<QColor> tint) {
    tint_ = std::move(tint);
    update();
}

void GlassSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlassFill(painter, QRectF(rect()), cornerRadius_, palette(), tint_);
}

void GlassSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (border_) {
        border_->setGeometry(rect());
    }
}

void GlassSurface::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && border_ && event->child() != border_.data() &&
        event->child()->isWidgetType()) {
        border_->raise();
    }
}

namespace {

// The glass is the control's bezel: a native frame inside it would draw a second border.
void dropNativeFrame(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setFrame(false);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        // Date, time and number fields draw no fill without their frame; a clear button role
        // would blacken the calendar arrow's box.
        spin->setFrame(false);
        return;
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
    } else {
        return;
    }
    clearBackground(*control);
}

}  // namespace

GlassSurface* glassField(QWidget* control, QWidget* parent) {
    dropNativeFrame(control);
    if (control != nullptr) {
        clearBackground(*control);
    }
    return wrap(control, parent, 10, 7);
}

GlassSurface* glassPicker(QComboBox* picker, QWidget* parent) {
    GlassSurface* surface = wrap(picker, parent, 10, 4);
    if (picker != nullptr) {
        picker->setFrame(false);
        restyle(*picker, surface->palette());
        // The surface hears of every scheme change the picker's fixed palette would miss.
        surface->installEventFilter(new PickerArrow(*picker));
    }
    // A picker is one line high however tall its row is.
    surface->setSizePolicy(surface->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return surface;
}

GlassSurface* glassControl(QWidget* control, QWidget* parent) {
    if (auto* field = qobject_cast<QAbstractSpinBox*>(control)) {
        dropNativeFrame(field);
    }
    return wrap(control, parent, 10, 4);
}

}  // namespace lexmoor::app::design
