#pragma once

#include <QAccessible>
#include <QPointer>
#include <functional>

class QObject;

namespace lexmoor::app::design {

// Puts the accessibility events of a text field in the order screen readers need.
//
// When Tab lands on a field, Qt tells the field of its focus first: the field selects its text
// and moves its caret, and only then is the screen reader told that the focus moved. Orca
// follows the caret event to the field without announcing it, and then takes the focus event
// for old news, so an empty field is silent and a filled one is heard as "500 selected".
// The field the focus left meanwhile drops its selection, and a screen reader still on it
// announces "Text unselected" about a field the writer has left.
//
// So: the first caret or selection event of the field that has the focus goes out after a
// focus event for that field (the toolkit's own focus report, which then follows, is not sent
// again), and caret and selection events of a field that no longer has the focus are not sent.
// A field that hands its focus to another control (the line of an editable picker, whose focus
// proxy is the picker) has the focus while that control has it, and is announced as it.
// Every other event passes as it comes.
class FocusFirst {
  public:
    using Forward = std::function<void(QAccessibleEvent*)>;

    explicit FocusFirst(Forward forward);

    // Orders every accessibility event of this application from now on. Once is enough.
    static void install();

    // Takes one event as the toolkit sends it; forwards it, an earlier focus event, or nothing.
    void take(QAccessibleEvent* event);

    // While held, focus reports wait and only the last goes out, at the release: for a change
    // that passes the focus through other controls on its way (a step hidden for the next one
    // hands it to the next control in the chain first), which a screen reader would say one
    // after another. Caret and selection events meanwhile are of fields left on the way.
    void hold();
    void release();

    // Holds the installed order for its lifetime; nothing where none is installed.
    class Hold {
      public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

  private:
    Forward forward_;
    int holds_ = 0;
    // The last focus report held, and its child (a list's row).
    QPointer<QObject> held_;
    int heldChild_ = -1;
    // The object whose focus went out last, and the one announced ahead of its own report
    // (which is then dropped once). Main thread only, as every accessibility event.
    QPointer<QObject> announced_;
    QPointer<QObject> announcedEarly_;
};

}  // namespace lexmoor::app::design
