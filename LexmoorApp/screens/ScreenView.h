#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace lexmoor::app::screens {

class ScreenModel;

// The frame of every screen: a row of toolbar items at the top (navigation leading, the
// primary action trailing; the window has no toolbar of its own), under it a vertically
// scrolling column inset 24 px with 20 px between cards, and the screen's title as its window
// title. The scrolling column, a Tab stop of its own, speaks that title to a screen reader.
// It tells its model when it is shown and hidden and calls render() after every load; a
// subclass calls redraw() for changes that need no load (a title, a flame).
class ScreenView : public QWidget {
    Q_OBJECT

  public:
    explicit ScreenView(const QString& title, QWidget* parent = nullptr);
    ~ScreenView() override;

    QHBoxLayout& toolbar() const { return *toolbar_; }
    QVBoxLayout& column() const { return *column_; }
    QScrollArea& scrollArea() const { return *scrollArea_; }

    // Leading items go before the spacer, trailing ones after it, each in call order.
    void addToolbarLeading(QWidget* item);
    void addToolbarTrailing(QWidget* item);

  protected:
    // For a page's destructor. A page shown as a window of its own closes that window only once
    // its own part is gone, and the focused control's leaving (a field or a date committing what
    // was typed) must not reach the page's handlers then: its controls are cut off from it.
    void detachControls();
    // Connects the model; call once from the subclass's constructor.
    void attach(ScreenModel& model);
    // Draws from the model's data; runs after each load.
    virtual void render() = 0;
    // A redraw without a load: checks the calendar day first, so a stale day asks for one.
    void redraw();

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void renderInReadingOrder();

    QPointer<ScreenModel> model_;
    QHBoxLayout* toolbar_;
    int leadingCount_ = 0;
    QScrollArea* scrollArea_ = nullptr;
    QVBoxLayout* column_;
};

}  // namespace lexmoor::app::screens
