#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace lexmoor::app::design {

// Said where the browser could not be started: `note` (that it could not, and what the page
// is for), then the address as selectable text beside "Copy", which puts it on the clipboard.
// The note is named "browserNote", the address "browserAddress", the button
// "copyAddressButton".
class UnopenedBrowserNote final : public QWidget {
    Q_OBJECT

  public:
    UnopenedBrowserNote(const QString& note, const QString& address, QWidget* parent = nullptr);

    QLabel& note() { return *note_; }
    QLabel& address() { return *address_; }

  private:
    QLabel* note_;
    QLabel* address_;
};

}  // namespace lexmoor::app::design
