#pragma once

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace lexmoor::app {

// The sprint's countdown: a faint track, an arc that grows clockwise from 12 o'clock as the
// planned time passes (easing to each new value over 0.4 s), and the remaining time inside.
// The widget is the 128-point ring plus the 5 points its strokes reach outside it.
class SprintCountdownRing final : public QWidget {
    Q_OBJECT

  public:
    static constexpr qreal kDiameter = 128;
    static constexpr qreal kLineWidth = 10;
    static constexpr int kEaseMilliseconds = 400;

    // The one text of a sprint's remaining time, "MM:SS": negative and NaN count as 0, halves
    // round away from zero, minutes do not wrap. Beyond 64-bit seconds (+∞) it reads "00:00".
    static QString clock(double seconds);
    // The visible share of the circle: 0.001 (a dot) to 1; NaN shows the full ring.
    static double arcFraction(double progress);
    // The track and the arc of `fraction` in the circle inscribed in `ring`.
    static void paintRing(QPainter& painter, const QRectF& ring, double fraction,
                          const QPalette& palette);

    explicit SprintCountdownRing(QWidget* parent = nullptr);

    // Eases the arc to `progress` (the first one shows at once); the text changes at once.
    void setValues(double progress, double remaining);
    double shownProgress() const { return shown_; }
    QRectF ringRect() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double target_ = 0;
    double shown_ = 0;
    double remaining_ = 0;
    bool hasValue_ = false;
    QVariantAnimation ease_;
};

}  // namespace lexmoor::app
