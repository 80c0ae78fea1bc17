#pragma once

#include <QWidget>

namespace lexmoor::app::design {

// The one translucent surface of cards and panels: a rounded light fill with a faint border.
class GlassPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit GlassPanel(int cornerRadius = 14, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int cornerRadius_;
};

}  // namespace lexmoor::app::design
