#include "design/FormControls.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "design/ControlPainting.h"
#include "design/FocusRing.h"
#include "design/PlainText.h"
#include "design/SegmentedAccessible.h"
#include "design/TextPieces.h"

namespace lexmoor::app::design {

namespace {

// The control of a row that takes the focus: the row's own, or the first one inside it (the
// field in its glass), in the order of the focus chain's making.
QWidget* focusTaker(QWidget* control) {
    if (control == nullptr || (control->focusPolicy() & Qt::TabFocus)) {
        return control;
    }
    for (QWidget* inside : control->findChildren<QWidget*>()) {
        if (inside->focusPolicy() & Qt::TabFocus) {
            return inside;
        }
    }
    return nullptr;
}

void tieTo(QLabel& label, QWidget& control, bool inItsOwnSurface) {
    const bool tiedBefore = label.buddy() != nullptr;
    label.setBuddy(&control);
    if (!tiedBefore) {
        // Shown as before: "&" doubled now that it would mark a mnemonic.
        PlainText::setText(label, label.text());
    }
    if (inItsOwnSurface) {
        // A control in a glass of its own has no neighbour for the label: a hidden twin of it
        // stands beside the control.
        GlassLabeled::tieUnseen(control, label.text());
    }
}

// The line a label stands level with: the first of a column that keeps a refusal's place
// under the field (of the innermost, where a column holds another), else the control.
QWidget& firstLine(QWidget& control) {
    QWidget* line = &control;
    while (const auto* column = qobject_cast<const QVBoxLayout*>(line->layout())) {
        QWidget* first = column->count() > 1 ? column->itemAt(0)->widget() : nullptr;
        if (first == nullptr) {
            break;
        }
        line = first;
    }
    return *line;
}

// Holds a label as tall as the line beside it while that line's height changes (a scheme's or
// a font's change); the line's own height never depends on the label, so nothing loops.
class LevelKeeper final : public QObject {
  public:
    LevelKeeper(QLabel& label, QWidget& line) : QObject(&label), label_(label), line_(&line) {
        line.installEventFilter(this);
        // Before the first layout, the height the layout will give it.
        follow(std::max(line.minimumHeight(),
                        std::min(line.sizeHint().height(), line.maximumHeight())));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == line_ && event->type() == QEvent::Resize) {
            follow(line_->height());
        }
        return false;
    }

  private:
    void follow(int lineHeight) {
        // Never shorter than its own text, which would be cut.
        const int height = std::max(lineHeight, label_.sizeHint().height());
        if (label_.minimumHeight() != height || label_.maximumHeight() != height) {
            label_.setFixedHeight(height);
        }
    }

    QLabel& label_;
    QPointer<QWidget> line_;
};

}  // namespace

void GlassLabeled::keepLevel(QLabel& label, QWidget& control) {
    for (auto* before : label.findChildren<LevelKeeper*>(Qt::FindDirectChildrenOnly)) {
        delete before;
    }
    label.setAlignment((label.alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter);
    new LevelKeeper(label, firstLine(control));
}

void GlassLabeled::addRow(QGridLayout& grid, int row, QLabel& label, QWidget& control,
                          QWidget* labelled) {
    // Both at the row's top, the label as tall as the field's line: centred in the row instead,
    // the label would drop by half a refusal's height as one appears under the field.
    grid.addWidget(&label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid.addWidget(&control, row, 1, Qt::AlignLeft | Qt::AlignTop);
    keepLevel(label, control);
    if (labelled != nullptr) {
        tie(label, *labelled);
    }
}

QLabel* GlassLabeled::tieUnseen(QWidget& control, const QString& label) {
    if (control.parentWidget() == nullptr) {
        return nullptr;
    }
    // The accessibility interface gives a control the name and label relation of a label
    // beside it, under the same parent, and a picker its relation only so.
    auto* unseen = new QLabel(control.parentWidget());
    unseen->setObjectName(QStringLiteral("tiedLabel"));
    unseen->hide();
    unseen->setBuddy(&control);
    unseen->setTextFormat(Qt::PlainText);
    unseen->setText(label);
    return unseen;
}

QLabel* GlassLabeled::addRow(QFormLayout& form, const QString& label, QWidget* control) {
    auto* text = new QLabel(form.parentWidget());
    PlainText::setText(*text, label);
    text->setForegroundRole(QPalette::PlaceholderText);
    form.addRow(text, control);
    // The form sets its labels at the top of their rows; a field's own line beside a refusal's
    // place is shorter than its row once the refusal shows.
    if (control != nullptr && &firstLine(*control) != control) {
        keepLevel(*text, *control);
    }
    if (QWidget* taker = focusTaker(control)) {
        tieTo(*text, *taker, taker != control);
    }
    return text;
}

void GlassLabeled::tie(QLabel& label, QWidget& control) {
    tieTo(label, control,
          label.parentWidget() != nullptr && control.parentWidget() != label.parentWidget());
}

namespace {

constexpr qreal kStripRadius = 12;
constexpr qreal kInset = 4;
constexpr qreal kGap = 4;
constexpr qreal kSegmentRadius = 8;
constexpr qreal kTextPadding = 6;

QFont segmentFont() {
    return controls::font(TextStyle::subheadline, QFont::DemiBold);
}

}  // namespace

GlassSegmented::GlassSegmented(QList<Option> options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(*this, *this, kStripRadius);
    SegmentedAccessible::install();
}

void GlassSegmented::setOptions(QList<Option> options) {
    options_ = std::move(options);
    pressed_ = -1;
    updateGeometry();
    update();
}

void GlassSegmented::setSelection(const QVariant& value) {
    const int before = selectedIndex();
    selection_ = value;
    update();
    if (const int after = selectedIndex(); after != before) {
        SegmentedAccessible::selectionMoved(*this, before, after);
    }
}

void GlassSegmented::choose(int index) {
    if (index >= 0 && index < options_.size()) {
        Q_EMIT valueClicked(options_[index].value);
    }
}

int GlassSegmented::selectedIndex() const {
    for (qsizetype i = 0; i < options_.size(); ++i) {
        if (options_[i].value == selection_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QRectF GlassSegmented::segmentRect(int index) const {
    const auto count = static_cast<qreal>(options_.size());
    if (index < 0 || index >= options_.size()) {
        return {};
    }
    const qreal width =
        std::max<qreal>(0, (this->width() - 2 * kInset - kGap * (count - 1)) / count);
    return {kInset + index * (width + kGap), kInset, width, height() - 2 * kInset};
}

QSize GlassSegmented::sizeHint() const {
    if (options_.isEmpty()) {
        return {qCeil(2 * kInset), qCeil(2 * kInset)};
    }
    const QFontMetricsF metrics(segmentFont());
    qreal widest = 0;
    for (const Option& option : options_) {
        widest = std::max(widest, metrics.horizontalAdvance(option.title));
    }
    const auto count = static_cast<qreal>(options_.size());
    const qreal segment = widest + 2 * 8;
    return {qCeil(2 * kInset + count * segment + kGap * (count - 1)),
            qCeil(2 * kInset + 2 * kTextPadding + metrics.height())};
}

QSize GlassSegmented::minimumSizeHint() const {
    return {qCeil(2 * kInset), sizeHint().height()};
}

int GlassSegmented::segmentAt(const QPointF& point) const {
    for (int i = 0; i < options_.size(); ++i) {
        if (segmentRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void GlassSegmented::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = segmentAt(event->position());
    event->accept();
}

void GlassSegmented::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int released = segmentAt(event->position());
    const int pressed = std::exchange(pressed_, -1);
    event->accept();
    if (released >= 0 && released == pressed) {
        choose(released);
    }
}

void GlassSegmented::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || options_.isEmpty() || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows choose the neighbouring segment, as a click on it would.
    const int selected = selectedIndex();
    const int next = selected < 0
                         ? (step > 0 ? 0 : static_cast<int>(options_.size()) - 1)
                         : std::clamp(selected + step, 0, static_cast<int>(options_.size()) - 1);
    event->accept();
    if (next != selected) {
        choose(next);
    }
}

void GlassSegmented::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    SegmentedAccessible::reportFocus(*this);
}

void GlassSegmented::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    controls::paintGlass(painter, rect(), kStripRadius, palette());
    const int selected = selectedIndex();
    const QFont font = segmentFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < options_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        if (i == selected) {
            paintShadow(painter, segment, kSegmentRadius,
                        ShadowStyle{controls::withAlpha(Theme::ember(), 0.35), 5, QPointF(0, 2)});
            painter.fillPath(continuousRoundedRect(segment, kSegmentRadius),
                             Theme::standardGradient(Theme::ember()));
        }
        painter.setPen(i == selected ? QColor(Qt::white) : Theme::secondaryText(palette()));
        const QString title =
            metrics.elidedText(options_[i].title, Qt::ElideRight, segment.width());
        painter.drawText(segment, Qt::AlignCenter, title);
    }
}

Panel::Panel(std::optional<QString> title, std::optional<QString> subtitle, QWidget* parent)
    : GlassSurface(14, std::nullopt, parent), column_(new QVBoxLayout(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(16);
    if (title) {
        auto* header = new QVBoxLayout();
        header->setSpacing(2);
        header->addWidget(
            toneLabel(*title, design::font(TextStyle::headline), TextTone::primary, this));
        if (subtitle) {
            header->addWidget(
                toneLabel(*subtitle, design::font(TextStyle::caption), TextTone::secondary, this));
        }
        column_->addLayout(header);
    }
    column_->addStretch(1);
}

void Panel::setContent(QWidget* content) {
    if (content_ != nullptr) {
        column_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content == nullptr) {
        return;
    }
    // Content that expands takes the panel's width; the rest keeps its own at the leading edge.
    const bool expands = content->sizePolicy().expandingDirections() & Qt::Horizontal;
    column_->insertWidget(column_->count() - 1, content, 0,
                          expands ? Qt::Alignment() : Qt::AlignLeft);
}

HeroMetric::HeroMetric(const QString& value, const QString& label, std::optional<QString> detail,
                       QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // QString::toUpper maps by Unicode alone, whatever the locale: "time" stays "TIME" under a
    // Turkish locale rather than gaining a dotted capital I.
    label_ = toneLabel(label.toUpper(), controls::font(TextStyle::caption, QFont::DemiBold),
                       TextTone::secondary, this);
    value_ = new FittedLabel(value, systemFont(44, QFont::Bold), 0.5, this);
    column->addWidget(label_);
    column->addWidget(value_);
    if (detail) {
        column->addWidget(
            toneLabel(*detail, design::font(TextStyle::caption), TextTone::secondary, this));
    }
}

MetricRow::MetricRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const QFont callout = design::font(TextStyle::callout);
    row->addWidget(toneLabel(label, callout, TextTone::secondary, this));
    row->addStretch(1);
    // The interface face (DejaVu Sans) draws its digits at one advance: tabular by itself.
    row->addWidget(toneLabel(value, controls::font(TextStyle::callout, QFont::Medium),
                             TextTone::primary, this));
}

}  // namespace lexmoor::app::design
