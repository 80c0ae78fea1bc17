#include "design/Stepper.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "design/AccessibleFactory.h"
#include "design/WordCountField.h"

namespace lexmoor::app::design {
namespace {

// A stepper as a spin box with the field's text and caret, read from its editor and moved past
// the prefix: offsets given out count from the figure, offsets taken in are moved back. Qt gives
// a spin box's editor no interface of its own, so the editor's own calls serve.
class StepperAccessible final : public QAccessibleWidget,
                                public QAccessibleValueInterface,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
  public:
    explicit StepperAccessible(Stepper* stepper)
        : QAccessibleWidget(stepper, QAccessible::SpinBox) {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return stepper()->spokenText();
        }
        return QAccessibleWidget::text(kind);
    }

    // Value
    QVariant currentValue() const override { return stepper()->value(); }
    void setCurrentValue(const QVariant& value) override { stepper()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return stepper()->maximum(); }
    QVariant minimumValue() const override { return stepper()->minimum(); }
    QVariant minimumStepSize() const override { return stepper()->singleStep(); }

    // Text
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        if (index == 0 && editor().hasSelectedText()) {
            *start = out(editor().selectionStart());
            *end = out(editor().selectionEnd());
        }
    }
    int selectionCount() const override { return editor().hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            editor().deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            editor().setSelection(in(start), in(end)-in(start));
        }
    }
    int cursorPosition() const override { return out(editor().cursorPosition()); }
    void setCursorPosition(int position) override { editor().setCursorPosition(in(position)); }
    QString text(int start, int end) const override {
        const QString spoken = stepper()->spokenText();
        start = std::clamp(start, 0, static_cast<int>(spoken.size()));
        end = std::clamp(end, start, static_cast<int>(spoken.size()));
        return spoken.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(stepper()->spokenText().size()); }
    QRect characterRect(int offset) const override {
        // Measured from the caret, which the editor places with its margins and scroll.
        const QLineEdit& edit = editor();
        const QString shown = edit.text();
        const int at = std::clamp(in(offset), 0, static_cast<int>(shown.size()));
        const QFontMetrics metrics(edit.font());
        const QRect caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + metrics.horizontalAdvance(shown.left(at)) -
                      metrics.horizontalAdvance(shown.left(edit.cursorPosition()));
        const int width = at < shown.size() ? metrics.horizontalAdvance(shown.at(at)) : 0;
        return {edit.mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QLineEdit& edit = editor();
        const QPoint local = edit.mapFromGlobal(point);
        if (!edit.rect().contains(local)) {
            return -1;
        }
        return out(edit.inputMethodQuery(Qt::ImCursorPosition, QPointF(local)).toInt());
    }
    void scrollToSubstring(int start, int) override { editor().setCursorPosition(in(start)); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editable text
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString shown = editor().text();
        const int from = std::clamp(in(start), 0, static_cast<int>(shown.size()));
        const int to = std::clamp(in(end), from, static_cast<int>(shown.size()));
        editor().setText(shown.replace(from, to - from, text));
    }

  private:
    Stepper* stepper() const { return static_cast<Stepper*>(widget()); }
    QLineEdit& editor() const { return *stepper()->editor(); }
    // An offset in the editor's text to one in the spoken text, and back.
    int out(int offset) const {
        return std::clamp(offset - stepper()->spokenStart(), 0, characterCount());
    }
    int in(int offset) const { return std::max(offset, 0) + stepper()->spokenStart(); }
};

}  // namespace

Stepper::Stepper(QWidget* parent) : QSpinBox(parent) {
    installAccessibleInterface<Stepper, StepperAccessible>();
    // Text wider than the range's figures ("abc" in Hours) asks for a wider field.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        const QSize before = hinted_;
        if (sizeHint() != before) {
            updateGeometry();
        }
    });
}

void Stepper::setLabel(const QString& label) {
    if (label == label_) {
        return;
    }
    if (label_.isEmpty()) {
        // The editor paints the label over its own painting, in its margin.
        lineEdit()->installEventFilter(this);
    }
    label_ = label;
    placeLabel();
}

int Stepper::labelWidth() const {
    // The editor clips its text 2 px before where it starts it: a figure scrolled to its end
    // would come that close to the label. Those 2 px keep the space between them whole.
    return label_.isEmpty()
               ? 0
               : QFontMetrics(lineEdit()->font()).horizontalAdvance(label_ + QLatin1Char(' ')) + 2;
}

void Stepper::placeLabel() {
    const QMargins margins = lineEdit()->textMargins();
    lineEdit()->setTextMargins(labelWidth(), margins.top(), margins.right(), margins.bottom());
    updateGeometry();
    lineEdit()->update();
}

int Stepper::typedRoom() const {
    // As the stock spin box measures its widest text: the range's ends, each with the prefix,
    // the suffix and a space, or the special value's text.
    const QFontMetrics metrics(fontMetrics());
    const QString fixed = prefix() + suffix() + QLatin1Char(' ');
    int widest = std::max(metrics.horizontalAdvance(textFromValue(minimum()).left(18) + fixed),
                          metrics.horizontalAdvance(textFromValue(maximum()).left(18) + fixed));
    widest = std::max(widest, metrics.horizontalAdvance(specialValueText()));
    const int typed = metrics.horizontalAdvance(lineEdit()->text() + QLatin1Char(' ')) - widest;
    // A field that keeps any text holds a few characters more than its figures as it stands
    // ("1.5", "abc", "-10"), so that a slip moves nothing beside it; longer text widens it.
    const int reserved = typed_.isNull() ? 0 : metrics.horizontalAdvance(QStringLiteral("0000"));
    return std::max({0, reserved, typed});
}

QSize Stepper::sizeHint() const {
    // Wide enough for the text typed too: the editor would scroll a wider one, and its first
    // letters would go under the label, cut.
    hinted_ = QSpinBox::sizeHint() + QSize(labelWidth() + typedRoom(), 0);
    return hinted_;
}

QSize Stepper::minimumSizeHint() const {
    return QSpinBox::minimumSizeHint() + QSize(labelWidth(), 0);
}

void Stepper::changeEvent(QEvent* event) {
    QSpinBox::changeEvent(event);
    if (event->type() == QEvent::FontChange && !label_.isEmpty()) {
        placeLabel();
    }
}

bool Stepper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lineEdit() || event->type() != QEvent::Paint || label_.isEmpty()) {
        return QSpinBox::eventFilter(watched, event);
    }
    // The editor paints first (its event() passes no filter), then the label in the margin
    // left for it, on the text's own baseline, as the editor places a line of text.
    QLineEdit& edit = *lineEdit();
    static_cast<QObject&>(edit).event(event);
    QPainter painter(&edit);
    painter.setFont(edit.font());
    painter.setPen(edit.palette().color(edit.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::Text));
    const QFontMetrics metrics(edit.font());
    // QLineEdit's own insets: 2 px across, 1 px down, inside its text margins.
    const QRect line = edit.contentsRect().adjusted(2, edit.textMargins().top() + 1, 0,
                                                    -edit.textMargins().bottom() - 1);
    const int down = (line.height() - metrics.height() + 1) / 2;
    painter.drawText(QPoint(line.left(), line.top() + down + metrics.ascent()), label_);
    return true;
}

QString Stepper::spokenText() const {
    return lineEdit()->text().mid(spokenStart());
}

int Stepper::spokenStart() const {
    return lineEdit()->text().startsWith(prefix()) ? static_cast<int>(prefix().size()) : 0;
}

WordCountField& Stepper::refuseOtherText(const QString& refusal, bool answersAtOnce) {
    WordCountOptions options;
    options.emptyAllowed = false;
    options.refusal = refusal;
    options.reader = [this](const QString& text) { return typedCount(text).state; };
    options.answersAtOnce = answersAtOnce;
    const bool first = typed_.isNull();
    typed_ = WordCountField::attach(*lineEdit(), std::move(options));
    if (first) {
        // With room for text beyond its figures.
        updateGeometry();
        // The editor has no accessible interface of its own: the stepper says the refusal.
        connect(typed_, &WordCountField::refusingChanged, this, [this](bool refusing) {
            setAccessibleDescription(refusing && !typed_.isNull() ? typed_->refusal() : QString());
        });
        connect(this, &QSpinBox::valueChanged, this, &Stepper::dropStaleRefusal);
    }
    return *typed_;
}

text::TypedCount Stepper::typedCount(const QString& text) const {
    QString figure = text;
    if (!prefix().isEmpty() && figure.startsWith(prefix())) {
        figure.remove(0, prefix().size());
    }
    if (!suffix().isEmpty() && figure.endsWith(suffix())) {
        figure.chop(suffix().size());
    }
    const text::TypedCount count = WordCountField::readCount(figure);
    if (count.state != text::TypedNumberState::complete ||
        (count.value >= minimum() && count.value <= maximum())) {
        return count;
    }
    // Below the range, digits typed on may still reach it: "20" on the way to "2025".
    if (count.value > 0 && count.value < minimum()) {
        for (std::int64_t scale = 10, low = count.value * 10;
             low <= maximum() && scale <= std::numeric_limits<int>::max(); scale *= 10, low *= 10) {
            if (low + scale - 1 >= minimum()) {
                return {text::TypedNumberState::unfinished, 0};
            }
        }
    }
    return {text::TypedNumberState::unreadable, 0};
}

void Stepper::dropStaleRefusal() {
    // Only ever clears: text still refused keeps its word as it was.
    if (!typed_.isNull() && typed_->accepts()) {
        typed_->check();
    }
}

void Stepper::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    dropStaleRefusal();
}

void Stepper::showEvent(QShowEvent* event) {
    QSpinBox::showEvent(event);
    dropStaleRefusal();
}

void Stepper::hideEvent(QHideEvent* event) {
    QSpinBox::hideEvent(event);
    dropStaleRefusal();
}

bool Stepper::holdsRefusedText() const {
    return !typed_.isNull() && !typed_->accepts();
}

QValidator::State Stepper::validate(QString& input, int& pos) const {
    if (typed_.isNull()) {
        return QSpinBox::validate(input, pos);
    }
    // Never Invalid: the editor would drop the character typed.
    return typedCount(input).state == text::TypedNumberState::complete ? QValidator::Acceptable
                                                                       : QValidator::Intermediate;
}

int Stepper::valueFromText(const QString& text) const {
    if (typed_.isNull()) {
        return QSpinBox::valueFromText(text);
    }
    const text::TypedCount count = typedCount(text);
    return count.state == text::TypedNumberState::complete ? static_cast<int>(count.value)
                                                           : value();
}

void Stepper::fixup(QString& input) const {
    // The stock fixup takes the locale's separators out, turning a refused "12,000" into a
    // figure nobody typed.
    if (typed_.isNull()) {
        QSpinBox::fixup(input);
    }
}

void Stepper::focusOutEvent(QFocusEvent* event) {
    if (!holdsRefusedText()) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    // The stock spin box would put its last value back in place of the refused text.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void Stepper::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && holdsRefusedText()) {
        // As leaving the field: the text stays, and says why it is not taken.
        typed_->check();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

}  // namespace lexmoor::app::design
