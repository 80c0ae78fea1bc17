#pragma once

#include <QPointer>
#include <QSpinBox>

#include "model/TypedNumber.h"

class QLineEdit;

namespace lexmoor::app::design {

class WordCountField;

// The application's number stepper: a spin box that a screen reader hears by its accessible
// name, then its figure, once. Its prefix ("Hours: ") shows what it counts to the eye, and the
// stock interface reads the prefix again as the field's text after the name ("Hours Hours: 1");
// here the text and the value a reader is given start after the prefix ("Hours 1"), the suffix
// kept as the figure's unit ("Length 25 min").
class Stepper final : public QSpinBox {
    Q_OBJECT

  public:
    explicit Stepper(QWidget* parent = nullptr);

    QLineEdit* editor() const { return lineEdit(); }
    // The word that says what the field counts ("Hours:"), drawn ahead of the figure in the
    // field's own font and colour but no part of its text: the caret, a selection, BackSpace and
    // typing never reach it. The field asks for the width of what is typed ("abc" as well as a
    // figure), so the text reads whole after the label where the layout gives that room; where
    // it does not, the text scrolls beside the label, never over it. Unlike a prefix, which the
    // stock spin box keeps in the text.
    void setLabel(const QString& label);
    QString label() const { return label_; }
    // What the field shows after its prefix: the figure and its suffix.
    QString spokenText() const;
    // Where that starts in the field's text.
    int spokenStart() const;

    // For a stepper the writer may type into: any text stays as typed, and text that is no
    // whole number within the range ("1.5", "75" of 0 to 59, "abc") is refused with `refusal`
    // under the field, until mended (a WordCountField on its editor, which also tells a
    // screen reader; the form places its column with withMessage()). The value is the last
    // figure read, and a form acts on it only while the field accepts its text. Without this,
    // the stock spin box drops what it cannot take, or puts its last value back on leaving.
    // `answersAtOnce` as WordCountOptions: for a form whose action is held meanwhile. The field
    // then keeps room for a few characters beyond its figures, so a slip ("1.5", "abc") reads
    // whole and moves nothing beside it.
    WordCountField& refuseOtherText(const QString& refusal, bool answersAtOnce = true);
    // What the field's text (prefix and suffix included) reads as: complete only within the
    // range; unfinished while more digits could still bring it there ("20" of 2000 to 2100).
    text::TypedCount typedCount(const QString& text) const;

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool holdsRefusedText() const;
    // The stock spin box writes its value's text with the editor's signals blocked: the
    // refusal of the text it replaced goes here.
    void dropStaleRefusal();

    // The room the label takes ahead of the text, its trailing space included.
    int labelWidth() const;
    // The room the field keeps beyond the widest text the stock spin box makes room for: for
    // what is typed, and for a few characters more where any text stays as typed.
    int typedRoom() const;
    void placeLabel();

    QPointer<WordCountField> typed_;
    QString label_;
    // The size last hinted, so that a keystroke asks the layout again only when it changes it.
    mutable QSize hinted_;
};

}  // namespace lexmoor::app::design
