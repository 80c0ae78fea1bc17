#include "shell/views/SavingIndicator.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "design/AccessibleFactory.h"
#include "design/BrandBackground.h"
#include "design/ControlPainting.h"
#include "design/Glass.h"
#include "design/Painting.h"
#include "design/QuorvaneMark.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"

namespace lexmoor::app::views {

namespace {

constexpr qreal kPlateRadius = 12;
// How far above the bottom edge of the window it stands over the plate stands: clear of the
// edge, low enough to leave the window's content in sight. In a sheet, within its padding,
// level with the row of its buttons, whose middle is free.
constexpr int kPlateLift = 28;
constexpr int kPlateLiftInSheet = 22;

const design::ShadowStyle& plateShadow() {
    static const design::ShadowStyle shadow{QColor(0, 0, 0, 56), 10, QPointF(0, 3)};
    return shadow;
}

class SavingAccessible final : public QAccessibleWidget {
  public:
    explicit SavingAccessible(SavingIndicator* indicator)
        : QAccessibleWidget(indicator, QAccessible::Notification) {}
};

// Whether `window` is one the writer can have in front: shown, not minimised, and a window or a
// dialog (a menu, a tool tip, a tool window go by themselves).
bool standsInFront(const QWidget* window) {
    if (window == nullptr || !window->isVisible() || window->isMinimized() ||
        qobject_cast<const SavingIndicator*>(window) != nullptr) {
        return false;
    }
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

}  // namespace

SavingIndicator::SavingIndicator(QWidget* window) : QWidget(window) {
    // Before the name, whose change is reported through the interface.
    design::installAccessibleInterface<SavingIndicator, SavingAccessible>();
    setObjectName(QStringLiteral("quitSavingIndicator"));
    setAccessibleName(QStringLiteral("Saving\u2026"));
    setFocusPolicy(Qt::NoFocus);
    QLabel* words = nullptr;
    if (window != nullptr) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(design::shadowMargins(plateShadow()) + QMargins(18, 10, 18, 10));
        words = design::toneLabel(accessibleName(), design::font(design::TextStyle::body),
                                  design::TextTone::primary, this);
        row->addWidget(words);
        // Stays where it belongs as the window changes size.
        window->installEventFilter(this);
    } else {
        // A window as the app's others are, titled and framed, without buttons: closing it
        // would not stop the wait, and it goes by itself when the wait ends. Over the others,
        // since nothing else of the app is shown to say what is going on.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("Quorvane"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(20, 20, 20, 20);
        auto* plate = new design::GlassSurface(14, std::nullopt, this);
        outer->addWidget(plate);
        auto* row = new QHBoxLayout(plate);
        row->setContentsMargins(16, 14, 18, 14);
        row->setSpacing(12);
        row->addWidget(new design::QuorvaneMark(32, plate), 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout();
        column->setSpacing(2);
        words = design::toneLabel(
            accessibleName(),
            design::systemFont(design::pixelSize(design::TextStyle::title3), QFont::Bold),
            design::TextTone::primary, plate);
        column->addWidget(words);
        QLabel* why = design::toneLabel(
            QStringLiteral("Quorvane will quit once everything has reached the service."),
            design::font(design::TextStyle::callout), design::TextTone::secondary, plate);
        why->setObjectName(QStringLiteral("quitSavingReason"));
        why->setWordWrap(true);
        column->addWidget(why);
        row->addLayout(column, 1);
        setFixedWidth(360);
    }
    words->setObjectName(QStringLiteral("quitSavingText"));
    adjustSize();
}

void SavingIndicator::appear() {
    place();
    raise();
    show();
}

bool SavingIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return false;
}

void SavingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (parentWidget() == nullptr) {
        design::paintBrandBackground(painter, rect(), palette());
        return;
    }
    // Opaque, so it reads over whatever the window shows: the brand background under the glass
    // the app's cards wear, lifted off the window by a shadow.
    const QRectF plate = QRectF(rect()).marginsRemoved(design::shadowMargins(plateShadow()));
    design::paintShadow(painter, plate, kPlateRadius, plateShadow());
    painter.save();
    painter.setClipPath(design::continuousRoundedRect(plate, kPlateRadius));
    design::paintBrandBackground(painter, plate, palette());
    painter.restore();
    design::paintGlassSurface(painter, plate, kPlateRadius, palette());
}

void SavingIndicator::closeEvent(QCloseEvent* event) {
    // Only the end of the wait takes it away.
    event->ignore();
}

void SavingIndicator::place() {
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    resize(size);
    if (const QWidget* over = parentWidget(); over != nullptr) {
        const QMargins shadow = design::shadowMargins(plateShadow());
        const int lift = over->windowType() == Qt::Dialog ? kPlateLiftInSheet : kPlateLift;
        move(std::max(0, (over->width() - size.width()) / 2),
             std::max(0, over->height() - (size.height() - shadow.bottom()) - lift));
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QRect free = screen->availableGeometry();
        move(free.center().x() - size.width() / 2, free.center().y() - size.height() / 2);
    }
}

QWidget* windowInFront(QWidget* main) {
    if (QWidget* active = QApplication::activeWindow(); standsInFront(active)) {
        return active;
    }
    // The writer in another application: the sheet that holds the app's keys is still in front
    // of the window it covers.
    if (QWidget* modal = QApplication::activeModalWidget(); standsInFront(modal)) {
        return modal;
    }
    QWidget* front = standsInFront(main) ? main : nullptr;
    // Sheets stand over the window their parent is in, and sheets over them.
    for (bool higher = front != nullptr; higher;) {
        higher = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != front && standsInFront(window) && window->parentWidget() != nullptr &&
                window->parentWidget()->window() == front) {
                front = window;
                higher = true;
                break;
            }
        }
    }
    return front;
}

}  // namespace lexmoor::app::views
