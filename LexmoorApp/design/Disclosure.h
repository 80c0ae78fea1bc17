#pragma once

#include <QAbstractButton>

namespace lexmoor::app::design {

// The heading of a disclosure ("Backups (12)"): a chevron, pointing right while closed and down
// while open, then the title as plain body text. No bezel and no pressed look: it is a heading
// that opens, not a toggle. Checked means open; a click or Space opens or closes it.
class DisclosureButton final : public QAbstractButton {
    Q_OBJECT

  public:
    explicit DisclosureButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexmoor::app::design
