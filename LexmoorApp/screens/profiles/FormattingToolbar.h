#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class QHBoxLayout;

namespace lexmoor::app::screens {

// A row of formatting controls that takes one Tab stop, as a desktop's tool bars do: Tab lands
// on the control last used (the first until one is), Tab again goes on past the row; Left and
// Right walk the controls (stopping at the ends), Home and End go to the first and the last.
// Within a field that takes typing (the editable font picker) the arrows, Home and End move
// the caret, and walk on only from the edge of its text (or from a text selected whole, as Tab
// leaves it); at the row's ends they are the text's. A screen reader hears the row as a tool bar by
// its accessible name, then each control as the keys reach it.
class FormattingToolbar final : public QWidget {
    Q_OBJECT

  public:
    explicit FormattingToolbar(const QString& name, QWidget* parent = nullptr);

    // Adds `control` at the row's end, shown as `shown` (the glass a picker stands in) or as
    // itself. The toolbar owns the control's Tab focus from then on.
    void addControl(QWidget& control, QWidget* shown = nullptr);
    void addStretch();

    // The control Tab lands on.
    QWidget* current() const;
    void setCurrent(QWidget& control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int indexOf(const QObject* control) const;
    // The control at `index`, or the first one past it by `step` that can take the keys; -1 at
    // the current control or past the end.
    int reachable(int index, int step) const;

    QHBoxLayout* row_;
    std::vector<QPointer<QWidget>> controls_;
    int current_ = 0;
};

}  // namespace lexmoor::app::screens
