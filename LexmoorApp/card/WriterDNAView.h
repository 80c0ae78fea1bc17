#pragma once

#include <QColor>
#include <QPolygonF>
#include <QWidget>
#include <array>
#include <memory>

#include "analytics/WriterDNA.h"
#include "card/EffectTimer.h"
#include "model/DateProviding.h"

class QPainter;

namespace lexmoor::app::card {

// A writer's DNA as a small panel of glowing sine strands across its width, each with its own
// height, frequency, phase, thickness and colour; a symmetric DNA shows every strand with its
// mirror about the middle line. Animated, the strands drift and pulse with the application
// clock's seconds since 2001-01-01 at up to 15 frames a second while shown.
class WriterDNAView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameInterval = frameIntervalFor(15);
    static constexpr int kStrandPoints = 65;
    static constexpr qreal kCornerRadius = 16;

    WriterDNAView(WriterDNA dna, bool animated, bool showsBackground,
                  std::shared_ptr<const DateProviding> clock, QWidget* parent = nullptr);

    // Ember, gold, violet and blue, in the order the hue turns through them.
    static const std::array<QColor, 4>& strandColours();
    // A hue wrapped into [0, 1): not finite reads as 0, anything else keeps its fraction.
    static double wrappedHue(double hue);
    // The strand colour index of strand k: the hue turns the cycle by round(4 × hue).
    static int colourIndex(int k, double hue);
    static QColor color(int k, double hue);
    // The 65 points of a wave's strand in a W × H area at `time`.
    static QPolygonF strand(const WriterDNA::Wave& wave, QSizeF size, double time, bool animated);

    // The panel's radial gradient over the whole area.
    static void drawBackground(QPainter& painter, QSizeF size);
    static void drawStrands(QPainter& painter, QSizeF size, const WriterDNA& dna, bool animated,
                            double time);
    // The whole view into `rect`: the dark panel when asked, clipped to its rounded outline,
    // the strands and the border (drawn also without the panel).
    static void paint(QPainter& painter, const QRectF& rect, const WriterDNA& dna, bool animated,
                      bool showsBackground, double time);

    void setDNA(WriterDNA dna);
    void setAnimated(bool animated);
    void setShowsBackground(bool showsBackground);
    const WriterDNA& dna() const { return dna_; }
    double time() const;
    bool isTimerRunning() const { return timer_->isRunning(); }
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WriterDNA dna_;
    bool showsBackground_;
    std::shared_ptr<const DateProviding> clock_;
    EffectTimer* timer_;
    int paintCount_ = 0;
};

}  // namespace lexmoor::app::card
