#include "design/Glass.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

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

// The picker's arrow: the up-and-down chevron of a menu picker, in the palette's secondary text,
// laid over the combo box's drop-down area and passing clicks through to it.
class PickerArrow final : public QWidget {
  public:
    static constexpr int kWidth = 16;

    explicit PickerArrow(QComboBox& picker) : QWidget(&picker), picker_(picker) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        picker.installEventFilter(this);
        follow(picker);
        watchHolder();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &picker_) {
            if (event->type() == QEvent::Resize) {
                follow(picker_);
            } else if (event->type() == QEvent::ParentChange) {
                watchHolder();
            }
        } else if (watched == holder_ && event->type() == QEvent::PaletteChange) {
            // The style sheet fixes the picker's palette at polishing, so the picker misses
            // what its holder gets (the switch between light and dark); polished again, its
            // text and its popup list follow.
            picker_.setStyleSheet(picker_.styleSheet());
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal side = std::min<qreal>(12, height());
        SymbolCatalogue::paint(painter, "chevron.up.chevron.down",
                               QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                               Theme::secondaryText(palette()));
    }

  private:
    void follow(const QWidget& picker) {
        setGeometry(picker.width() - kWidth, 0, kWidth, picker.height());
    }
    void watchHolder() {
        if (holder_) {
            holder_->removeEventFilter(this);
        }
        holder_ = picker_.parentWidget();
        if (holder_) {
            holder_->installEventFilter(this);
        }
    }

    QComboBox& picker_;
    // The picker's parent, whose palette changes are the picker's to follow.
    QPointer<QWidget> holder_;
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
    QPalette palette = control.palette();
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

GlassSurface* glassField(QWidget* control, QWidget* parent) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setFrame(false);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
    }
    if (control != nullptr) {
        clearBackground(*control);
    }
    return wrap(control, parent, 10, 7);
}

GlassSurface* glassPicker(QComboBox* picker, QWidget* parent) {
    if (picker != nullptr) {
        // Fusion paints a combo box as a bevelled button whatever its palette; the glass is
        // the bezel here, so only the text and the arrow remain.
        picker->setFrame(false);
        picker->setStyleSheet(
            QStringLiteral("QComboBox { border: none; background: transparent; padding: 0px; }"
                           "QComboBox::drop-down { border: none; width: 16px; }"
                           "QComboBox::down-arrow { image: none; }"));
        new PickerArrow(*picker);
    }
    GlassSurface* surface = wrap(picker, parent, 10, 4);
    // A picker is one line high however tall its row is.
    surface->setSizePolicy(surface->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return surface;
}

GlassSurface* glassControl(QWidget* control, QWidget* parent) {
    return wrap(control, parent, 10, 4);
}

}  // namespace lexmoor::app::design
