#pragma once

#include <QDialog>
#include <QPointer>
#include <chrono>
#include <optional>
#include <string>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace lexmoor::app::design {

// Tells a screen reader, in a few words, what a sheet that closed has done ("Project saved")
// where no new item takes the focus to show it: a notification over `window`'s window (from a
// sheet's content, over the window the sheet returns to), as the desktop's notifications are
// heard, once that window is active again, so that it follows the report of the focus the
// window gives back. It draws nothing, takes no input, and goes a few seconds later. A notice
// whose window is not active again within a few seconds is dropped: late, it would speak of
// something long past.
void speakNotice(QWidget& window, const QString& sentence);
// As above, for a notice made at `madeAt` (on the steady clock).
void speakNotice(QWidget& window, const QString& sentence,
                 std::chrono::steady_clock::time_point madeAt);
// As speakNotice, heard at once while the writer is still in `widget`'s window, even a sheet:
// for a word about a control the writer is still on (a refusal in a form that stays open). From
// a sheet it stands over the window the sheet covers, where a screen reader says it alone.
void speakNoticeInPlace(QWidget& widget, const QString& sentence);

// The chrome of every branded modal sheet: a header (a 32 px symbol tile on the brand
// gradient, or the brand mark without a symbol; the title and an optional subtitle; a
// hairline below), the screen's content padded 22 px, scrolling vertically when `scrolls`, at
// the given width and height (without a height, as tall as header and content), on the brand
// background. Window-modal. A sheet is never larger than the free area of its window's screen:
// where the screen is too small for the size it asks, the sheet takes the area, and content
// that does not shrink to fit scrolls inside it. It has no control of its own: the content's
// buttons confirm or dismiss, and Escape presses the content's cancel button when it names one, and
// does nothing otherwise. Return in a one-line field, a date field or a stepper presses the
// content's default button, the one prominent brand button (Save, Add, Create), as a click
// does; in a sheet that sends to others it moves on instead (setSendsToOthers). A multi-line
// field, a picker and a field that acts on Return itself keep it, and a focused button takes it.
class BrandedSheet final : public QDialog {
    Q_OBJECT

  public:
    BrandedSheet(const QString& title, std::optional<QString> subtitle,
                 std::optional<std::string> symbol, int width, std::optional<int> height,
                 bool scrolls, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    // The content's button that dismisses the sheet; Escape presses it.
    void setCancelButton(QAbstractButton* button);
    // The content's one shown prominent brand button, which Return in a one-line field presses;
    // null when there is none, or more than one.
    QAbstractButton* defaultButton() const;
    // Marks a sheet whose default button publishes, invites or sends what is written to other
    // people (Publish, Invite, Post): what they have seen no later edit takes back. Return in
    // its one-line fields, date fields and steppers then moves on to the next field that takes
    // typing, as a mail program's subject goes on to its text, and only the button itself (a
    // click, or Return or Space on it) sends. Unmarked, the sheet's action is the writer's own
    // edit, put back by editing again, and Return in a field confirms it.
    void setSendsToOthers(bool sends) { sendsToOthers_ = sends; }
    bool sendsToOthers() const { return sendsToOthers_; }

    QWidget& header() { return *header_; }
    // The content's scroll area when the sheet scrolls, else null.
    QScrollArea* scrollArea() const { return scrollArea_; }

    // The size the sheet asks for (its width and height, or the height of its header and
    // content), held within `available` less the window frame that its window wears.
    QSize fittedSize(const QRect& available) const;
    // The free area of the screen the sheet's window (or the sheet) stands on.
    QRect availableArea() const;

    void setVisible(bool visible) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void fit();
    void place();
    // Return in `field` of a sheet that sends: the focus goes on to the next field.
    void moveOnFrom(QWidget& field);
    int naturalHeight(int width) const;
    QScrollArea* makeScrollArea();

    int width_;
    std::optional<int> height_;
    QWidget* header_;
    QScrollArea* scrollArea_ = nullptr;
    // Made only when the screen is too small for the sheet that does not scroll.
    QScrollArea* overflow_ = nullptr;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QPointer<QWidget> content_;
    QPointer<QAbstractButton> cancel_;
    bool sendsToOthers_ = false;
};

}  // namespace lexmoor::app::design
