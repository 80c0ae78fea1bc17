#pragma once

#include <QObject>

namespace lexmoor::app {

// The island's geometry as its view reads it, written by the controller. Every change of a
// field signals `changed` (equal values do not). Main thread only.
class WritingIslandModel final : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // Each wing beside the gap, left and right.
    qreal sideWidth() const { return sideWidth_; }
    // The gap in the middle, where a notch would be.
    qreal notchWidth() const { return notchWidth_; }
    // The band that holds the texts.
    qreal notchHeight() const { return notchHeight_; }
    // The whole panel: the band plus the sprint bar's room while a sprint runs.
    qreal collapsedHeight() const { return collapsedHeight_; }

    void setSideWidth(qreal value) { assign(sideWidth_, value); }
    void setNotchWidth(qreal value) { assign(notchWidth_, value); }
    void setNotchHeight(qreal value) { assign(notchHeight_, value); }
    void setCollapsedHeight(qreal value) { assign(collapsedHeight_, value); }

  Q_SIGNALS:
    void changed();

  private:
    void assign(qreal& field, qreal value) {
        if (field != value) {
            field = value;
            Q_EMIT changed();
        }
    }

    qreal sideWidth_ = 52;
    qreal notchWidth_ = 190;
    qreal notchHeight_ = 38;
    qreal collapsedHeight_ = 38;
};

}  // namespace lexmoor::app
