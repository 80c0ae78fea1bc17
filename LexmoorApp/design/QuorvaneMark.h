#pragma once

#include <QMargins>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace lexmoor::app::design {

// The brand mark: a `side` px tile with continuous rounded corners (radius 0.26 side) in the
// brand gradient, a warm ember shadow below it (blur 0.18 side, 0.06 side down) and a white
// flame (a bold 0.46 side symbol) in the middle.
//
// The widget is larger than the tile by a transparent margin that holds the shadow; the tile
// is `tileRect()`. Lay it out by that rectangle.
class QuorvaneMark final : public QWidget {
    Q_OBJECT

  public:
    explicit QuorvaneMark(int side, QWidget* parent = nullptr);

    int side() const { return side_; }
    QRect tileRect() const;
    // The margin around the tile that the shadow needs.
    static QMargins margins(int side);

    // Paints the mark with its tile in `tile`; the shadow falls outside it.
    static void paint(QPainter& painter, const QRectF& tile, bool withShadow = true);
    // The mark alone (no shadow) in a `side` × `side` transparent picture: the tray's icon.
    static QPixmap picture(int side, qreal devicePixelRatio = 1.0);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int side_;
};

}  // namespace lexmoor::app::design
