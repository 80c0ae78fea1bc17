#include "design/WordCountField.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

#include "design/BrandedSheet.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/PaletteFollowing.h"
#include "design/RefusalSpeech.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/LocaleNumber.h"

namespace lexmoor::app::design {

namespace {

// The refusal as shown: the range it closes with ("0 to 24", "2000 to 2100", "0 or more") never
// breaks across lines, where a narrow field's word wraps ("Enter whole hours, 0 / to 24").
QString shownWord(const QString& refusal) {
    const qsizetype comma = refusal.lastIndexOf(QStringLiteral(", "));
    if (comma < 0) {
        return refusal;
    }
    QString tail = refusal.mid(comma + 2);
    const bool range = tail.count(QLatin1Char(' ')) <= 2 &&
                       std::any_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit(); });
    if (!range) {
        return refusal;
    }
    tail.replace(QLatin1Char(' '), QChar(0x00A0));
    return refusal.left(comma + 2) + tail;
}

}  // namespace

WordCountField* WordCountField::attach(QLineEdit& field, Options options) {
    if (WordCountField* existing = of(field)) {
        existing->options_ = std::move(options);
        // New options may bring a new word (a goal's metric changed), shown or not: the label
        // always holds it.
        if (!existing->message_.isNull()) {
            existing->message_->setText(shownWord(existing->options_.refusal));
            existing->fitMessage();
        }
        existing->follow();
        return existing;
    }
    return new WordCountField(field, std::move(options));
}

WordCountField* WordCountField::of(const QLineEdit& field) {
    return field.findChild<WordCountField*>(QString(), Qt::FindDirectChildrenOnly);
}

text::TypedCount WordCountField::readCount(const QString& typed, std::int64_t lowest) {
    // Where a comma is the decimal point, "12,000" is twelve with a fraction, no thousands: a
    // count has none, as a goal's or a minutes field reads it there.
    const QLocale locale;
    return text::readTypedCountInLocale(typed.toStdString(), locale.decimalPoint().toStdString(),
                                        localeSeparator(), lowest);
}

std::string WordCountField::localeSeparator() {
    return QLocale().groupSeparator().toStdString();
}

QColor WordCountField::refusalColour(const QPalette& palette) {
    const bool dark = palette.color(QPalette::Window).lightnessF() < 0.5;
    return dark ? Theme::destructiveText(palette) : QColor(0xb3, 0x26, 0x1e);
}

void WordCountField::styleAsRefusal(QLabel& label) {
    // The red that reads at caption size on the sheet of either scheme.
    applyTextStyle(label, TextStyle::caption, refusalColour(label.palette()));
    QLabel* styled = &label;
    followPalette(label, "refusal", [styled](const QPalette& palette) {
        // Setting the colour changes the palette again: only a new scheme's colour is set.
        const QColor colour = refusalColour(palette);
        if (palette.color(QPalette::WindowText) != colour) {
            applyTextStyle(*styled, TextStyle::caption, colour);
        }
    });
}

WordCountField::WordCountField(QLineEdit& field, Options options)
    : QObject(&field), field_(&field), options_(std::move(options)), message_(new QLabel) {
    message_->setObjectName(field.objectName() + QStringLiteral("Refusal"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    // The label holds the field's word from the start, hidden until the text is refused.
    message_->setText(shownWord(options_.refusal));
    // As wide as the field's glass, never wider: a longer word wraps under the field rather than
    // widen the column, which would move the field's text and the controls beside it.
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->hide();
    styleAsRefusal(*message_);
    description_ = field.accessibleDescription();
    connect(&field, &QLineEdit::textChanged, this, &WordCountField::follow);
    field.installEventFilter(this);
    message_->installEventFilter(this);
    // From the start: leaving the field is what may bring its word.
    RefusalSpeech::attach(field);
}

WordCountField::~WordCountField() {
    // Never placed by a form: nothing else owns it.
    if (!message_.isNull() && message_->parent() == nullptr) {
        delete message_;
    }
}

QWidget* WordCountField::withMessage(QWidget* glass) const {
    return columnWithWord(glass, *message_, QStringLiteral("wordCountColumn"));
}

QWidget* WordCountField::columnWithWord(QWidget* glass, QLabel& word, const QString& name) {
    // Made where the glass stands, just after it: a widget given a parent later joins the end
    // of the window's Tab order, after the controls below the field.
    auto* column = new QWidget(glass->parentWidget());
    column->setObjectName(name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Clear of the focus ring around the glass, whose band would cross the word's first line.
    layout->setSpacing(FocusRing::kReach + 4);
    // The field keeps its height when the word comes: a form short of room gives up the room
    // below, never the field's own.
    glass->setSizePolicy(glass->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    layout->addWidget(glass);
    layout->addWidget(&word);
    return column;
}

text::TypedNumberState WordCountField::state() const {
    const QString text = field_.isNull() ? QString() : field_->text();
    return options_.reader ? options_.reader(text) : readCount(text, options_.lowest).state;
}

bool WordCountField::accepts() const {
    const text::TypedNumberState now = state();
    return now == text::TypedNumberState::complete ||
           (now == text::TypedNumberState::empty && options_.emptyAllowed);
}

bool WordCountField::check() {
    const bool accepted = accepts();
    setRefusing(!accepted);
    return accepted;
}

bool WordCountField::confirm() {
    if (check()) {
        return true;
    }
    if (!field_.isNull()) {
        // Already on the field (Return typed there), the writer would hear nothing: the focus
        // does not move, and the word under it came as the text was typed. It is said.
        if (field_->hasFocus()) {
            RefusalSpeech::attach(*field_).say();
        }
        field_->setFocus(Qt::OtherFocusReason);
        revealWithWord();
    }
    return false;
}

bool WordCountField::isRefusing() const {
    return refusing_;
}

bool WordCountField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == message_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        fitMessage();
    }
    if (watched == field_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        // Another window or a menu taking the keys is no leaving of the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !accepts()) {
            setRefusing(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WordCountField::fitMessage() {
    // A layout that places the column by its size hint (one aligned in its row, say) never asks
    // the wrapped word's height for its width: the word's lines are its least height, lest the
    // field's row squeeze it under the field and its ring.
    if (message_.isNull() || !message_->isVisible()) {
        return;
    }
    const int lines = message_->heightForWidth(message_->width());
    if (lines > 0 && message_->minimumHeight() != lines) {
        message_->setMinimumHeight(lines);
    }
}

void WordCountField::follow() {
    if (accepts()) {
        setRefusing(false);
    } else if (options_.answersAtOnce || state() == text::TypedNumberState::unreadable) {
        setRefusing(true);
    }
    // Unfinished text keeps the word as it was: shown if it showed, else not yet.
}

void WordCountField::setRefusing(bool refusing) {
    if (message_.isNull() || field_.isNull()) {
        return;
    }
    if (refusing) {
        // The options may have changed the word while it showed.
        if (field_->accessibleDescription() != options_.refusal) {
            field_->setAccessibleDescription(options_.refusal);
        }
    }
    // A screen reader hears the description only as the focus arrives: the word is said.
    RefusalSpeech::attach(*field_).setRefusal(refusing ? options_.refusal : QString());
    if (refusing == refusing_) {
        return;
    }
    refusing_ = refusing;
    // Unplaced, it would stand as a window of its own: the description says it then.
    message_->setVisible(refusing && message_->parentWidget() != nullptr);
    if (!refusing) {
        field_->setAccessibleDescription(description_);
    }
    Q_EMIT refusingChanged(refusing);
    if (refusing) {
        revealWithWord();
    }
}

void WordCountField::revealWithWord() {
    // The word comes under the field the writer is at: the page scrolls to show it too, lest the
    // window's edge cut it. (A spin box's editor holds the focus through the box.)
    if (field_.isNull() || message_.isNull() || !field_->hasFocus() || !message_->isVisible()) {
        return;
    }
    if (QWidget* focused = field_->window()->focusWidget()) {
        FocusScroller::revealOnceSettled(*focused);
    }
}

}  // namespace lexmoor::app::design
