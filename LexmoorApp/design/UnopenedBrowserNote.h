#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace lexmoor::app::design {

// Said where the browser could not be started: `note` (that it could not, and what the page
// is for), then the address as selectable text beside "Copy", which puts it on the clipboard
// and says so. To a screen reader the button is "Copy address", the address its description.
// The note is named "browserNote", the address "browserAddress", the button
// "copyAddressButton".
class UnopenedBrowserNote final : public QWidget {
    Q_OBJECT

  public:
    UnopenedBrowserNote(const QString& note, const QString& address, QWidget* parent = nullptr);

    QLabel& note() { return *note_; }
    QLabel& address() { return *address_; }
    // The note and the address as one sentence, for the control the keys are on when it
    // appears: its labels are not reached by Tab, and would go unheard.
    QString spokenText() const;

  private:
    QLabel* note_;
    QLabel* address_;
};

}  // namespace lexmoor::app::design
