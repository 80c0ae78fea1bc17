#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "design/Glass.h"

class QFormLayout;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace lexmoor::app::design {

class FittedLabel;

// One labelled row of a form or control bar: the label in the secondary colour in the form's
// label place, the control (as a rule on glassField, glassPicker or glassControl) in its field
// place. No surface, padding or font of its own. Returns the label.
//
// The label is tied to the control that takes the focus (the control, or the first one inside
// the glass it stands in), so a screen reader hears both: a field and a segmented control take
// the label as their name, and a picker, whose name is its value on this desktop, is labelled
// by it ("Appearance", combo box, "System").
//
// A label stands level with its field's first line, so a refusal shown under the field (a
// control that is a column: the field's line over the refusal's place) lengthens the row below
// the label, never moving it.
struct GlassLabeled {
    static QLabel* addRow(QFormLayout& form, const QString& label, QWidget* control);
    // The same row in a grid of a view's own: `label` in column 0 and `control` in column 1 of
    // `row`, at the leading edge; `label` tied to `labelled` where one is given.
    static void addRow(QGridLayout& grid, int row, QLabel& label, QWidget& control,
                       QWidget* labelled);
    // Keeps `label` as tall as the first line of `control` (the line over a refusal's place,
    // else the control itself), its text centred on it, for a form that sets the label at the
    // top of its row.
    static void keepLevel(QLabel& label, QWidget& control);

    // Ties `label` to `control` as a form row does: the label becomes the control's buddy, which
    // the accessibility interface turns into its name and a label relation, read afresh at
    // every ask. Call it once both have their parents; a control inside a surface of its own
    // (not beside the label) is labelled from there too. The label's text reads as plain text,
    // "&" included.
    static void tie(QLabel& label, QWidget& control);

    // A label nobody sees, tied to `control`, for a control with no label beside it on screen
    // (a picker in a card's header, whose card says what it picks): the accessibility interface
    // reads it as the control's label, which is how this desktop's screen readers hear a
    // picker's purpose (a picker's name is its value here), and as a field's name. Call it once
    // the control has its parent.
    static QLabel* tieUnseen(QWidget& control, const QString& label);
};

// The segmented control: equal segments on a glass strip (radius 12, 4 px inset and gaps), the
// selected one on the ember gradient with white text. A click emits the segment's value, the
// selected one's too; the screen sets the selection back. A selection equal to no option
// highlights none. No width of its own: callers frame it. It takes keyboard focus (the focus
// ring around the strip); Left and Right emit the neighbouring segment's value.
//
// To a screen reader it is a named group of radio buttons, one a segment, the selected one
// checked; its name is its accessible name, else the label tied to it (GlassLabeled). With the
// keyboard on it, the focus is reported on the selected segment, and follows the selection.
class GlassSegmented final : public QWidget {
    Q_OBJECT

  public:
    struct Option {
        QVariant value;
        QString title;
    };

    explicit GlassSegmented(QList<Option> options = {}, QWidget* parent = nullptr);

    const QList<Option>& options() const { return options_; }
    void setOptions(QList<Option> options);
    const QVariant& selection() const { return selection_; }
    // Moves the highlight at once, without animation.
    void setSelection(const QVariant& value);
    // The selected segment, or -1 when the selection equals no option.
    int selectedIndex() const;
    QRectF segmentRect(int index) const;
    // The segment under `point`, or -1.
    int segmentAt(const QPointF& point) const;
    // Emits segment `index`'s value as a click on it does (a screen reader's press).
    void choose(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  Q_SIGNALS:
    void valueClicked(const QVariant& value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    QList<Option> options_;
    QVariant selection_;
    int pressed_ = -1;
};

// A titled panel on glass (radius 14, 20 px inset) that takes the full width offered: the
// headline title and, only with a title, its caption subtitle, 16 px above the content.
class Panel final : public GlassSurface {
    Q_OBJECT

  public:
    Panel(std::optional<QString> title, std::optional<QString> subtitle, QWidget* parent = nullptr);

    // Places the content under the header, at the leading edge (full width when it expands).
    void setContent(QWidget* content);

  private:
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

// One big figure: the upper-cased label (caption, semibold, secondary), the value (44 px bold,
// shrinking to half before it elides) and an optional caption note.
class HeroMetric final : public QWidget {
    Q_OBJECT

  public:
    HeroMetric(const QString& value, const QString& label,
               std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

    QLabel& label() { return *label_; }
    FittedLabel& value() { return *value_; }

  private:
    QLabel* label_;
    FittedLabel* value_;
};

// One label and value line (callout): the label secondary at the leading edge, the value in
// medium weight at the trailing edge, with the interface face's tabular digits so values
// line up in a column of rows.
class MetricRow final : public QWidget {
    Q_OBJECT

  public:
    MetricRow(const QString& label, const QString& value, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::design
