#pragma once

#include <QImage>
#include <QPalette>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace lexmoor::app::design {

// Paints the window background into `rect`: the palette's window colour, an ember glow (10 %)
// from the top right corner and a gold one (6 %) from the bottom left, each fading out over
// 700 px.
void paintBrandBackground(QPainter& painter, const QRectF& rect, const QPalette& palette);

// A widget whose background is the brand background: pages and launch screens derive from it
// or put their content in it.
class BrandBackground : public QWidget {
    Q_OBJECT

  public:
    explicit BrandBackground(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The background as last drawn, for this size, scale and window colour. A translucent
    // child that animates (the writer card's rounded corners) has what lies under it
    // repainted on every frame: copying these pixels costs a fraction of drawing the two
    // full-window gradients again.
    QImage picture_;
    QRgb pictureWindow_ = 0;
};

}  // namespace lexmoor::app::design
