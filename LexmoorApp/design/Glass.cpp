#include "design/Glass.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QtMath>
#include <algorithm>

#include "design/ControlStyle.h"
#include "design/DateFieldKeys.h"
#include "design/FocusRing.h"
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
                       // The list inherits no palette under the sheet, so its colours are
                       // named here as well; its rows draw their own highlight (PickerList).
                       "QComboBox QAbstractItemView { color: %3; background: %4; }")
            .arg(sheetColour(palette.color(QPalette::Active, QPalette::ButtonText)),
                 sheetColour(palette.color(QPalette::Disabled, QPalette::ButtonText)),
                 sheetColour(palette.color(QPalette::Active, QPalette::Text)),
                 sheetColour(palette.color(QPalette::Active, QPalette::Base))));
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

constexpr qreal kWrapRadius = 8;

GlassSurface* wrap(QWidget* control, QWidget* parent, int horizontal, int vertical) {
    auto* surface = new GlassSurface(kWrapRadius, std::nullopt, parent);
    auto* layout = new QHBoxLayout(surface);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(0);
    if (control != nullptr) {
        layout->addWidget(control);
        // The writer sees the glass as the control, so the ring goes around the glass. A
        // list's focus shows on the row the keyboard is on instead.
        if (qobject_cast<QAbstractItemView*>(control) == nullptr) {
            FocusRing::attach(*control, *surface, kWrapRadius);
        }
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

void setSeeThroughContent(QScrollArea& area, QWidget* content) {
    area.viewport()->setAutoFillBackground(false);
    area.setWidget(content);
    content->setAutoFillBackground(false);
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
        // Without its frame the application style draws the field on the glass alone: its
        // buttons as chevrons, no box and no fill (see isGlassField).
        spin->setFrame(false);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
    } else {
        return;
    }
    clearBackground(*control);
}

// The height of a text field in its glass: a frameless line edit in `font`, plus the field
// recipe's 7 px above and below.
int glassFieldHeight(const QFont& font) {
    QLineEdit probe;
    probe.setFrame(false);
    probe.setFont(font);
    return probe.sizeHint().height() + 2 * 7;
}

// The width of the text of `field`'s widest moment: the widest month name and day of its
// first and last years, then the widest minute and hour. Digits, names and the day period
// (AM, PM) differ in width from one to the next in most faces.
qreal widestMomentWidth(const QDateTimeEdit& field) {
    const QFontMetricsF metrics(field.font());
    const QLocale locale = field.locale();
    const QString format = field.displayFormat();
    // In UTC, so no moment falls in a gap of daylight saving time.
    const auto width = [&](QDate day, QTime time) {
        return metrics.horizontalAdvance(locale.toString(QDateTime(day, time, Qt::UTC), format));
    };
    QDate day = field.date();
    qreal widest = -1;
    for (const int year : {field.minimumDate().year(), field.maximumDate().year()}) {
        for (int month = 1; month <= 12; ++month) {
            for (int date = 1; date <= QDate(year, month, 1).daysInMonth(); ++date) {
                const QDate candidate(year, month, date);
                if (const qreal candidateWidth = width(candidate, QTime(0, 0));
                    candidateWidth > widest) {
                    widest = candidateWidth;
                    day = candidate;
                }
            }
        }
    }
    int minute = 0;
    for (int m = 0; m < 60; ++m) {
        if (const qreal candidateWidth = width(day, QTime(0, m)); candidateWidth > widest) {
            widest = candidateWidth;
            minute = m;
        }
    }
    for (int hour = 0; hour < 24; ++hour) {
        widest = std::max(widest, width(day, QTime(hour, minute)));
    }
    return widest;
}

// Keeps a wrapped control at the height of a text field in its glass, so the controls of a row
// line up whatever their kind, and a date field at least as wide as its widest text beside its
// button. Kept up as the font, style or locale change.
class ControlFit final : public QObject {
  public:
    ControlFit(QWidget& control, GlassSurface& surface) : QObject(&control), surface_(&surface) {
        control.installEventFilter(this);
        fit(control);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::LocaleChange:
            case QEvent::Polish:
                fit(*static_cast<QWidget*>(watched));
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void fit(QWidget& control) {
        if (surface_) {
            surface_->setMinimumHeight(glassFieldHeight(control.font()));
        }
        if (auto* field = qobject_cast<QDateTimeEdit*>(&control)) {
            field->setMinimumWidth(qCeil(widestMomentWidth(*field)) + kFieldTextPadding +
                                   kFieldButtonWidth);
        }
    }

    QPointer<GlassSurface> surface_;
};

}  // namespace

GlassSurface* glassField(QWidget* control, QWidget* parent) {
    dropNativeFrame(control);
    if (control != nullptr) {
        clearBackground(*control);
    }
    GlassSurface* surface = wrap(control, parent, 10, 7);
    // A number field is a line shorter than a line edit without its frame.
    if (auto* field = qobject_cast<QAbstractSpinBox*>(control)) {
        new ControlFit(*field, *surface);
    }
    // A one-line field is one line high however tall its row is, as a picker beside it.
    if (qobject_cast<QLineEdit*>(control) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(control) != nullptr) {
        surface->setSizePolicy(surface->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    return surface;
}

GlassSurface* glassPicker(QComboBox* picker, QWidget* parent) {
    GlassSurface* surface = wrap(picker, parent, 10, 4);
    if (picker != nullptr) {
        new ControlFit(*picker, *surface);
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
    auto* field = qobject_cast<QAbstractSpinBox*>(control);
    if (field != nullptr) {
        dropNativeFrame(field);
    }
    GlassSurface* surface = wrap(control, parent, 10, 4);
    if (field != nullptr) {
        new ControlFit(*field, *surface);
        surface->setSizePolicy(surface->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    if (auto* moment = qobject_cast<QDateTimeEdit*>(control)) {
        DateFieldKeys::attach(*moment);
    }
    return surface;
}

}  // namespace lexmoor::app::design
