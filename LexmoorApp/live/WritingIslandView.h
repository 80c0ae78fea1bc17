#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

#include "model/SprintSnapshot.h"
#include "tracking/TrackingSnapshot.h"

namespace lexmoor::app {

class AppState;
class WritingIslandModel;

// The natural widths of the island's two texts: the clock, and the flame with the words.
struct IslandMetrics {
    qreal timer = 0;
    qreal word = 0;
    friend bool operator==(const IslandMetrics&, const IslandMetrics&) = default;
};

// The island's outline: square top corners flush with the screen's top, rounded bottom ones.
struct IslandShape {
    qreal radius = 16;
    QPainterPath path(const QRectF& rect) const;
};

// The open edge the sprint bar runs along: down the left side, along the bottom, up the right,
// `inset` inside the outline. Trimmed from 0 to p it draws p of the way round.
struct IslandBorder {
    qreal radius = 16;
    qreal inset = 1.5;
    QPainterPath path(const QRectF& rect) const;
};

// The writing island's drawing: a black shape hanging from the top of the screen, the clock on
// the left wing, the flame and the words on the right one, the gap between them where a notch
// would be, and while a sprint runs a bar round its edge. It repaints only when the tracking,
// sprint or flame model or its own geometry publishes, and tells the controller the widths of
// its texts whenever they change. A click on the text band opens the dashboard. Main thread
// only.
class WritingIslandView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr qreal kNotchPadding = 12;
    static constexpr qreal kCornerRadius = 16;
    static constexpr qreal kBarWidth = 3;
    static constexpr qreal kBarInset = 1.5;
    static constexpr qreal kFlameSize = 13;
    static constexpr qreal kFlameSpacing = 5;
    // The shortest bar a running sprint shows: a visible cap at the top-left.
    static constexpr double kMinimumBar = 0.02;

    WritingIslandView(AppState& state, WritingIslandModel& model, std::function<void()> onTap,
                      std::function<void(IslandMetrics)> onMetrics, QWidget* parent = nullptr);

    // "0:07", "12:05", "1:02:05": whole seconds, halves away from zero, below 0 as 0; a value
    // that is not a number or beyond 64 bits reads "0:00".
    static QString clock(double seconds);
    // The session's net words in short form with their sign ("+250", "0", "-1.2k"); without a
    // session count, today's words.
    static QString wordText(const TrackingSnapshot& snapshot);
    // How far the bar reaches: the word target's progress when there is one, else the time's.
    static double sprintProgress(const SprintSnapshot& snapshot);
    // Rounded 13 px semibold with tabular digits, so the island keeps its width as the clock
    // ticks.
    static QFont metaFont();

    QString timerText() const { return timerText_; }
    QString shownWordText() const { return wordText_; }
    IslandMetrics metrics() const { return metrics_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void refresh();
    bool inBand(const QPointF& point) const;

    QPointer<AppState> state_;
    WritingIslandModel& model_;
    std::function<void()> onTap_;
    std::function<void(IslandMetrics)> onMetrics_;
    QFont font_ = metaFont();
    // Prepared on every model signal, read by paintEvent.
    QString timerText_;
    QString wordText_;
    double intensity_ = 0;
    bool sprintActive_ = false;
    double progress_ = 0;
    IslandMetrics metrics_;
    bool reportedOnce_ = false;
    bool pressedInBand_ = false;
};

}  // namespace lexmoor::app
