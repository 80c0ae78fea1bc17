#include "design/BrandedSheet.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "design/AccessibleFactory.h"
#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/ControlPainting.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/Glass.h"
#include "design/KeyboardFocusLocating.h"
#include "design/QuorvaneMark.h"
#include "design/RefusalSpeech.h"
#include "design/TextPieces.h"

namespace lexmoor::app::design {

namespace {

constexpr int kIcon = 32;

// Asks a field whether anything listens to its Return, which only the field itself may ask of
// its signals; through a pointer to the member, as this class may name it.
class FieldSignals final : public QObject {
  public:
    static bool actsOnReturn(const QLineEdit& field) {
        static const QMetaMethod returnPressed = QMetaMethod::fromSignal(&QLineEdit::returnPressed);
        const auto connected = &FieldSignals::isSignalConnected;
        return (field.*connected)(returnPressed);
    }
};

// Whether Return in `focused` is the sheet's to answer (confirm, or move on): a one-line field,
// a date field or a stepper that does nothing else with it. A multi-line field takes it as a
// new line before it comes here; a picker, a list, a switch keep it, and so does a field that
// acts on it itself (a search that picks the row it shows).
bool leavesReturnToSheet(QWidget* focused) {
    if (qobject_cast<QAbstractSpinBox*>(focused) != nullptr) {
        return true;
    }
    auto* field = qobject_cast<QLineEdit*>(focused);
    return field != nullptr && !FieldSignals::actsOnReturn(*field);
}

// Whether `widget` is a field the writer types into or sets: a one-line field (not the text of
// a picker or a stepper, which go with their control), a date field, a stepper, or a
// multi-line field that can be edited. Buttons, pickers and switches are passed over.
bool isPlaceToType(const QWidget& widget) {
    const QWidget* owner = widget.parentWidget();
    const bool partOfControl = qobject_cast<const QLineEdit*>(&widget) != nullptr &&
                               (qobject_cast<const QComboBox*>(owner) != nullptr ||
                                qobject_cast<const QAbstractSpinBox*>(owner) != nullptr);
    return takesTyping(widget) && !partOfControl &&
           qobject_cast<const QComboBox*>(&widget) == nullptr;
}

// The window `window` stands over (a sheet's, a question's), or null for a window of its own.
QWidget* windowBeneath(const QWidget& window) {
    return window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
}

// The sheet's header: it paints the icon (tile or mark) itself, so the tile's shadow and the
// mark's fall into its padding instead of being clipped by a child the size of the icon.
class SheetHeader final : public QWidget {
  public:
    SheetHeader(const QString& title, const std::optional<QString>& subtitle,
                std::optional<std::string> symbol, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), icon_(new QWidget(this)) {
        icon_->setFixedSize(kIcon, kIcon);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(22, 16, 22, 16);
        row->setSpacing(12);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* titles = new QVBoxLayout();
        titles->setSpacing(1);
        auto* heading = toneLabel(title, systemFont(pixelSize(TextStyle::title3), QFont::Bold),
                                  TextTone::primary, this);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("sheetTitle"));
        titles->addWidget(heading);
        if (subtitle) {
            auto* line =
                toneLabel(*subtitle, design::font(TextStyle::caption), TextTone::secondary, this);
            line->setWordWrap(true);
            line->setObjectName(QStringLiteral("sheetSubtitle"));
            titles->addWidget(line);
        }
        row->addLayout(titles, 1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QRectF iconRect() const { return icon_->geometry(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = iconRect();
        if (symbol_) {
            paintShadow(painter, tile, 9,
                        ShadowStyle{controls::withAlpha(Theme::ember(), 0.3), 5, QPointF(0, 2)});
            painter.fillPath(continuousRoundedRect(tile, 9), Theme::brandGradient());
            SymbolCatalogue::paint(painter, *symbol_, tile.adjusted(8, 8, -8, -8), Qt::white);
        } else {
            QuorvaneMark::paint(painter, tile);
        }
        // The hairline along the header's bottom edge, inside it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(0, height() - 1, width(), 1), controls::primary(palette(), 0.12));
    }

  private:
    std::optional<std::string> symbol_;
    QWidget* icon_;
};

// How long a notice made while its window is away waits for it: heard any later, it would
// speak of something long past, and a dashboard closed to the tray would say them all at once.
constexpr auto kNoticeWait = std::chrono::seconds(4);
// Long enough for a screen reader to read its name after the event.
constexpr auto kNoticeShown = std::chrono::seconds(5);

// A notification with nothing to show: a screen reader speaks it by its name as it appears.
class SpokenNotice final : public QWidget {
  public:
    // `heardFrom`: the window the writer is in, when it is not `window` (a sheet over it).
    SpokenNotice(const QString& sentence, QWidget& window,
                 std::chrono::steady_clock::time_point madeAt, QWidget* heardFrom = nullptr)
        : QWidget(&window), madeAt_(madeAt) {
        // Before the name, whose change is reported through the interface.
        installAccessibleInterface<SpokenNotice, SpokenNoticeAccessible>();
        setObjectName(QStringLiteral("spokenNotice"));
        setAccessibleName(sentence);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        if (std::chrono::steady_clock::now() - madeAt_ > kNoticeWait) {
            deleteLater();
            return;
        }
        if (window.isActiveWindow() || (heardFrom != nullptr && heardFrom->isActiveWindow())) {
            appear();
            return;
        }
        window.installEventFilter(this);
        // A window that stays away past the wait never hears it.
        const auto left = kNoticeWait - (std::chrono::steady_clock::now() - madeAt_);
        QTimer::singleShot(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(left),
                                    std::chrono::milliseconds(0)),
                           this, [this] {
                               if (!coming_) {
                                   deleteLater();
                               }
                           });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched == parent()) {
            watched->removeEventFilter(this);
            if (std::chrono::steady_clock::now() - madeAt_ > kNoticeWait) {
                deleteLater();
                return false;
            }
            coming_ = true;
            // After the focus the window gives back has been reported.
            QMetaObject::invokeMethod(this, &SpokenNotice::appear, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    class SpokenNoticeAccessible final : public QAccessibleWidget {
      public:
        explicit SpokenNoticeAccessible(SpokenNotice* notice)
            : QAccessibleWidget(notice, QAccessible::Notification) {}
    };

    void appear() {
        coming_ = true;
        raise();
        show();
        QTimer::singleShot(kNoticeShown, this, &QObject::deleteLater);
    }

    std::chrono::steady_clock::time_point madeAt_;
    // Shown, or about to be: the wait is over.
    bool coming_ = false;
};

// Where the keys went when no window of the app has them. Qt says only that none has: the same
// while the writer is in another application and, for a moment, while a window of the app goes
// (a question and the sheet it asked about, closing in one turn). Which it was is told by the
// window that had them last: still shown, it lost them to the outside; hidden or gone, they went
// with it. One per application, made with the first sheet.
class KeysWatch final : public QObject {
  public:
    static KeysWatch& instance() {
        // Made again for an application made again (in tests); goes with the application.
        static QPointer<KeysWatch> watch;
        if (watch.isNull()) {
            watch = new KeysWatch(*qGuiApp);
        }
        return *watch;
    }

    // Whether the app had the keys and lost them only because the window holding them went:
    // then they are the app's to give back. Never after the writer went elsewhere, nor before the
    // app ever had them.
    bool wentWithAWindow() const { return everHeld_ && !wentOutside_; }

  private:
    explicit KeysWatch(QGuiApplication& application) : QObject(&application) {
        follow(QGuiApplication::focusWindow());
        connect(&application, &QGuiApplication::focusWindowChanged, this, &KeysWatch::follow);
    }

    void follow(QWindow* focused) {
        if (focused != nullptr) {
            holder_ = focused;
            everHeld_ = true;
            wentOutside_ = false;
            return;
        }
        // None has them now. Still shown, the window that had them lost them to another
        // application; hidden, it took them with it.
        wentOutside_ = !holder_.isNull() && holder_->isVisible();
    }

    // The window of the app that had the keys last. One destroyed with them says nothing (Qt
    // moves the keys off it without a signal): the watch reads that as keys gone with a window.
    QPointer<QWindow> holder_;
    bool everHeld_ = false;
    bool wentOutside_ = false;
};

// Whether the display server says the keys are in another application's window now. The
// toolkit's view lags it: Qt hears of a switch up to a tenth of a second late, and takes a popup
// shown over another application (the tray's quick view) for the window with the keys, so that
// its hiding reads as the keys going with it.
bool keysInAnotherApplication() {
    return locateKeyboardFocus() == KeyboardFocusPlace::elsewhere;
}

// Whether `sheet` has the keys: it is the active window, a window over it is (a question it
// asked, going in the same turn), or none is because the window that had them went. Not when
// the writer is in another application: the app has no keys there to give back.
bool holdsKeys(const QWidget& sheet) {
    const QWidget* active = QApplication::activeWindow();
    bool held = active == nullptr && KeysWatch::instance().wentWithAWindow();
    for (const QWidget* window = active; window != nullptr && !held;
         window = windowBeneath(*window)) {
        held = window == &sheet;
    }
    // Only a sheet that would give them back asks the server: one round trip as it closes.
    return held && !keysInAnotherApplication();
}

// Gives the keys back to `beneath` (or, gone too, to the window under it) once the sheet above
// it is hidden. The window manager is meant to, but when two sheets go in one turn (a question
// and the sheet it asked about) it may give them to the sheet just going, which refuses them,
// and then to nothing: every later key would go nowhere. A turn later, after the hiding has
// reached the window manager, the window asks for them itself.
void handBackKeys(const QPointer<QWidget>& beneath) {
    QTimer::singleShot(0, beneath.data(), [beneath] {
        QWidget* window = beneath.data();
        while (window != nullptr && !window->isVisible()) {
            window = windowBeneath(*window);
        }
        if (window == nullptr) {
            return;
        }
        // A window opened meanwhile, or one the writer went to, of the app or another, keeps
        // them.
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* active = QApplication::activeWindow();
        if ((modal != nullptr && modal != window) ||
            (active != nullptr && active != window && active->isVisible()) ||
            (active == nullptr && !KeysWatch::instance().wentWithAWindow()) ||
            keysInAnotherApplication()) {
            return;
        }
        window->activateWindow();
    });
}

}  // namespace

void speakNotice(QWidget& window, const QString& sentence) {
    speakNotice(window, sentence, std::chrono::steady_clock::now());
}

void speakNotice(QWidget& window, const QString& sentence,
                 std::chrono::steady_clock::time_point madeAt) {
    QWidget* over = window.window();
    // Said from a sheet's content: over the window the sheet goes back to.
    if (qobject_cast<BrandedSheet*>(over) != nullptr && over->parentWidget() != nullptr) {
        over = over->parentWidget()->window();
    }
    new SpokenNotice(sentence, *over, madeAt);
}

void speakNoticeInPlace(QWidget& widget, const QString& sentence) {
    // Orca says a dialog's name and every text in it before a notice inside it, the word shown
    // under the field among them: from a sheet, the notice stands over the window the sheet
    // covers, where it is heard alone, at once, while the writer stays in the sheet.
    QWidget* in = widget.window();
    QWidget* beneath = qobject_cast<QDialog*>(in) != nullptr ? windowBeneath(*in) : nullptr;
    new SpokenNotice(sentence, beneath != nullptr ? *beneath : *in,
                     std::chrono::steady_clock::now(), in);
}

BrandedSheet::BrandedSheet(const QString& title, std::optional<QString> subtitle,
                           std::optional<std::string> symbol, int width, std::optional<int> height,
                           bool scrolls, QWidget* parent)
    : QDialog(parent),
      width_(width),
      height_(height),
      header_(new SheetHeader(title, subtitle, std::move(symbol), this)),
      body_(new QWidget()),
      bodyLayout_(new QVBoxLayout(body_)) {
    setWindowModality(Qt::WindowModal);
    // Where the keys go from here on is known when the sheet closes.
    KeysWatch::instance();
    // A window takes nothing from its parent by default: a sheet wears the scheme the writer
    // chose for the window it covers.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(title);
    // Content that scrolls brings the control the keyboard reaches into sight.
    FocusScroller::attach(*this);
    bodyLayout_->setContentsMargins(22, 22, 22, 22);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    if (scrolls) {
        scrollArea_ = makeScrollArea();
        column->addWidget(scrollArea_, 1);
    } else {
        body_->setParent(this);
        column->addWidget(body_, 1);
    }
    fit();
}

QScrollArea* BrandedSheet::makeScrollArea() {
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The brand background shows through the scrolled area.
    setSeeThroughContent(*area, body_);
    return area;
}

void BrandedSheet::setContent(QWidget* content) {
    if (content_ != nullptr) {
        bodyLayout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content != nullptr) {
        bodyLayout_->addWidget(content);
    }
    fit();
}

void BrandedSheet::setCancelButton(QAbstractButton* button) {
    cancel_ = button;
}

int BrandedSheet::naturalHeight(int width) const {
    const int header = header_->hasHeightForWidth() ? header_->heightForWidth(width)
                                                    : header_->sizeHint().height();
    const int body = bodyLayout_->hasHeightForWidth() ? bodyLayout_->totalHeightForWidth(width)
                                                      : bodyLayout_->totalSizeHint().height();
    return header + body;
}

QRect BrandedSheet::availableArea() const {
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : this;
    const QScreen* screen = anchor->screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QSize BrandedSheet::fittedSize(const QRect& available) const {
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (available.isValid()) {
        // The window manager frames the sheet as it frames the window it covers.
        const QWidget* framed = parentWidget() != nullptr ? parentWidget()->window() : this;
        const QSize frame = framed->frameGeometry().size() - framed->geometry().size();
        room = (available.size() - frame).expandedTo(QSize(1, 1));
    }
    const int width = std::min(width_, room.width());
    return {width, std::min(height_ ? *height_ : naturalHeight(width), room.height())};
}

void BrandedSheet::fit() {
    ensurePolished();
    if (layout() != nullptr) {
        layout()->activate();
    }
    const QSize fitted = fittedSize(availableArea());
    const bool narrowed = fitted.width() < width_;
    const bool shortened = fitted.height() < (height_ ? *height_ : naturalHeight(fitted.width()));
    if ((narrowed || shortened) && scrollArea_ == nullptr && overflow_ == nullptr) {
        // The screen leaves the sheet less room than it asks: content that cannot shrink to
        // fit scrolls inside it rather than running out of reach.
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->removeWidget(body_);
        overflow_ = makeScrollArea();
        column->addWidget(overflow_, 1);
    }
    if (narrowed) {
        for (QScrollArea* area : {scrollArea_, overflow_}) {
            if (area != nullptr) {
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            }
        }
    }
    setFixedSize(fitted);
}

void BrandedSheet::place() {
    const QRect available = availableArea();
    const QWidget* window = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (!available.isValid()) {
        return;
    }
    // The window manager frames the sheet as it frames the window it covers.
    const QWidget* framed = window != nullptr ? window : this;
    const QRect outer = framed->frameGeometry();
    const QRect inner = framed->geometry();
    const QSize frame =
        size().grownBy(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                outer.right() - inner.right(), outer.bottom() - inner.bottom()));
    const QPoint centre = window != nullptr ? inner.center() : available.center();
    const auto within = [](int start, int length, int roomStart, int roomLength) {
        return std::max(roomStart, std::min(start, roomStart + roomLength - length));
    };
    // A window's position is its frame's.
    move(
        within(centre.x() - frame.width() / 2, frame.width(), available.x(), available.width()),
        within(centre.y() - frame.height() / 2, frame.height(), available.y(), available.height()));
}

void BrandedSheet::setVisible(bool visible) {
    if (visible) {
        fit();
        // Centred over its window like any dialog, but with the whole frame inside the screen's
        // free area: the dialog's own centring lets the frame's bottom edge run below it.
        place();
        // A dialog makes its first push button the default, drawn with the default ring and
        // pressed by Return: in a sheet that is Cancel or Delete. The sheet's confirming
        // button is a brand button; no push button stands in for it.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            button->setAutoDefault(false);
        }
    }
    // Going while it has the keys (or a question over it has them): the keys go back to the
    // window beneath. Going while the writer is in another application, as when a reply closes
    // it, it leaves them there.
    QPointer<QWidget> beneath =
        !visible && isVisible() && holdsKeys(*this) ? windowBeneath(*this) : nullptr;
    QDialog::setVisible(visible);
    if (!beneath.isNull()) {
        handBackKeys(beneath);
    }
}

void BrandedSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBrandBackground(painter, rect(), palette());
}

QAbstractButton* BrandedSheet::defaultButton() const {
    if (content_ == nullptr) {
        return nullptr;
    }
    QAbstractButton* found = nullptr;
    for (BrandButton* button : content_->findChildren<BrandButton*>()) {
        if (!button->isProminent() || !button->isVisibleTo(content_)) {
            continue;
        }
        // Two actions drawn alike: neither is the one Return means.
        if (found != nullptr) {
            return nullptr;
        }
        found = button;
    }
    return found;
}

void BrandedSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The sheet closes only the way its content says: through its cancel button.
        if (cancel_ != nullptr && cancel_->isEnabled() && cancel_->isVisible()) {
            cancel_->click();
        }
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // A focused button takes it. Return in a one-line field confirms, as in a desktop
        // dialog: it presses the default button, as a click would (a form that refuses its
        // text then refuses it the same way, and one held by a refusal says why); in a sheet
        // that sends to others it goes on to the next field, since a Return typed to end a line
        // must not publish a half-written text. Anywhere else it is no choice: above all it must
        // never press Cancel and drop every edit.
        QWidget* focused = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focused);
            button != nullptr && button->isEnabled()) {
            button->click();
        } else if (const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
                   modifiers == Qt::NoModifier && isVisible() && leavesReturnToSheet(focused)) {
            if (sendsToOthers_) {
                moveOnFrom(*focused);
            } else if (QAbstractButton* confirm = defaultButton(); confirm != nullptr) {
                RefusalSpeech::pressForReturn(*content_, *focused, *confirm);
            }
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BrandedSheet::moveOnFrom(QWidget& field) {
    if (content_ == nullptr) {
        return;
    }
    // The next field in Tab order, round to the first after the last, as Tab goes round.
    for (QWidget* next = field.nextInFocusChain(); next != nullptr && next != &field;
         next = next->nextInFocusChain()) {
        if (content_->isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && isPlaceToType(*next)) {
            // As Tab brings it: ringed, and heard as a screen reader hears a move by Tab.
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace lexmoor::app::design
