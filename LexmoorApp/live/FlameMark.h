#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace lexmoor::app {

class FlameTicker;

// The one drawing of the live flame: the tray icon, the popover's header, the window icon and
// later panels all paint through paint(), so the flame looks the same wherever it stands.
struct FlameMark {
    enum class Style { glyph, tile };

    // How a flame of some intensity breathes: ±amplitude at `speed` radians a second.
    struct PulseBand {
        double amplitude = 0;
        double speed = 0;
        friend bool operator==(const PulseBand&, const PulseBand&) = default;
    };
    // Both bounds are strict: 0.5 and 0.7 still breathe in the calmer band.
    static PulseBand pulseBand(double intensity);
    // The scale of the whole mark at `referenceSeconds` (seconds since 2001-01-01 00:00 UTC, so
    // every mark on screen pulses in phase); exactly 1 when not animated.
    static double pulse(double intensity, bool animated, double referenceSeconds);
    // Seconds since 1970 as the pulse counts them.
    static double referenceSeconds(double secondsSince1970);

    // How far the glow and the largest pulse reach outside the `size` box, on each side.
    static QMargins margins(double intensity, qreal size);
    // Paints the mark in the square `box` (its side is the mark's size), scaled by `scale`
    // about the box's centre; the glow spills outside the box by margins().
    static void paint(QPainter& painter, const QRectF& box, double intensity, Style style,
                      double scale = 1.0);
    // A still glyph for an icon: the flame at 0.92 of a transparent `side` square; the glow
    // stays inside the square.
    static QPixmap iconPixmap(double intensity, int side, qreal devicePixelRatio = 1.0);
};

// A mark as a widget: the box plus the transparent margin its glow needs. While it is shown
// and animated it asks the shared ticker for frames; otherwise it does not redraw on its own.
class FlameMarkView final : public QWidget {
    Q_OBJECT

  public:
    FlameMarkView(FlameTicker& ticker, qreal size, FlameMark::Style style,
                  QWidget* parent = nullptr);
    ~FlameMarkView() override;

    void setIntensity(double intensity);
    void setAnimated(bool animated);
    double intensity() const { return intensity_; }
    bool isAnimated() const { return animated_; }
    // The scale the next paint uses.
    double currentScale() const;
    QRectF boxRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void updateSubscription();
    void resize();

    QPointer<FlameTicker> ticker_;
    qreal size_;
    FlameMark::Style style_;
    double intensity_ = 0.12;
    bool animated_ = false;
    bool subscribed_ = false;
};

}  // namespace lexmoor::app
