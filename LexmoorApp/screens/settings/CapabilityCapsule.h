#pragma once

#include <QString>
#include <QWidget>

namespace lexmoor::app::settings {

// "Word count" in the accent colour, or "Time only" in the secondary colour, on its colour at
// 15 % in a capsule.
class CapabilityCapsule final : public QWidget {
    Q_OBJECT

  public:
    explicit CapabilityCapsule(bool exactCount, QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool exactCount_;
};

}  // namespace lexmoor::app::settings
