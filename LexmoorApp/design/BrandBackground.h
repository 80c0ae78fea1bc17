#pragma once

#include <QWidget>

namespace lexmoor::app::design {

// The window background behind the launch screens and pages: a warm plain fill.
class BrandBackground : public QWidget {
    Q_OBJECT

  public:
    explicit BrandBackground(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexmoor::app::design
