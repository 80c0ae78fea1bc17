#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "model/TypedNumber.h"

class QLabel;
class QLineEdit;

namespace lexmoor::app::design {

struct WordCountOptions {
    // An empty field is no number (no target, or none typed); false: a number is needed.
    bool emptyAllowed = true;
    // The lowest count the field takes: words are never fewer than none.
    std::int64_t lowest = 0;
    QString refusal = QStringLiteral("Enter a whole number of words, 0 or more");
    // How the text reads, for a field with a grammar of its own (a goal's target); empty: a
    // word count.
    std::function<text::TypedNumberState(const QString&)> reader;
    // For a form whose action is disabled while the text is refused: the word comes at once for
    // unfinished and empty text too, so the disabled action never stands unexplained.
    bool answersAtOnce = false;
};

// The one kind of field for a number the writer types: a word count (a project's target or
// starting words, a sprint's or the first project's target) or a goal's target. It takes any
// text, so nothing typed or pasted vanishes on the way in; a count pasted with its thousands
// separators ("12,000", "12 000", the locale's own) reads as the count typed without them.
//
// Text that cannot be a number, or a number below the field's lowest (0 for counts of words), is
// refused with a word under the field (red caption, its colour readable on either scheme's
// sheet), which is also the field's accessible description, so a screen reader says it with
// the field. The word shows as soon as the text can no longer become a number (a letter or a
// "-" typed), and, for text still unfinished ("12,0", a lone "+", or an empty field where the
// form needs a number), when the writer leaves the field or the form asks confirm(). It goes as
// soon as the text reads as a number again. The form's action asks confirm() first and does nothing
// on false: the field has the focus and says why.
class WordCountField final : public QObject {
    Q_OBJECT

  public:
    using Options = WordCountOptions;

    // Makes `field` this kind of field; a second call replaces the options. The refusal's
    // label is made here and placed by the form, with withMessage().
    static WordCountField* attach(QLineEdit& field, Options options = {});
    static WordCountField* of(const QLineEdit& field);

    // A count read as this field reads one, with the locale's separator, `lowest` or more; where
    // the locale's decimal point is a comma, a comma is a fraction's, which no count has.
    static text::TypedCount readCount(const QString& typed, std::int64_t lowest = 0);
    // The default locale's digit group separator, UTF-8.
    static std::string localeSeparator();
    // The refusal's red, caption-sized on a sheet: on the light sheet's warm ground (the window
    // tinted by the ember and gold glows) the error red reads only 4.3:1, so a deeper red there;
    // on the dark sheet the destructive label's lighter red. Both 4.5:1 or more on every point
    // of their sheet.
    static QColor refusalColour(const QPalette& palette);
    // Draws `label` as a refusal's word: caption size, in refusalColour, following the scheme.
    static void styleAsRefusal(QLabel& label);

    text::TypedNumberState state() const;
    // Whether the form may act on the text: a number, or nothing where none is allowed.
    bool accepts() const;
    // Before the form acts: true when it accepts. Otherwise the refusal shows, the field takes
    // the focus, and false.
    bool confirm();
    // As confirm(), the focus left where it is: for the form's further fields once the first
    // refused one has it.
    bool check();
    bool isRefusing() const;
    QLabel& message() const { return *message_; }
    // The refusal's word as said (the message shows it with its closing range kept on one line).
    QString refusal() const { return options_.refusal; }
    // The column the form's row holds: the field's glass, and the refusal's place under it.
    QWidget* withMessage(QWidget* glass) const;
    // A field's glass with a refusal's `word` under it, in one column named `name`: the layout
    // every refusing field (a number's, a date's) shares, so their words stand alike.
    static QWidget* columnWithWord(QWidget* glass, QLabel& word, const QString& name);

  Q_SIGNALS:
    void refusingChanged(bool refusing);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WordCountField(QLineEdit& field, Options options);
    ~WordCountField() override;

    void follow();
    void setRefusing(bool refusing);
    // Keeps the word's wrapped lines its least height.
    void fitMessage();
    // Scrolls the page to the field and its word, when the field has the focus.
    void revealWithWord();

    QPointer<QLineEdit> field_;
    Options options_;
    QPointer<QLabel> message_;
    // The field's own description, given back when the refusal goes.
    QString description_;
    bool refusing_ = false;
};

}  // namespace lexmoor::app::design
