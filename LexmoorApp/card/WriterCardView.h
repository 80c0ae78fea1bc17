#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTimeZone>
#include <QWidget>
#include <memory>
#include <optional>

#include "card/EffectTimer.h"
#include "card/PoolPainting.h"
#include "card/WriterCardLayout.h"
#include "card/WritingSigilView.h"
#include "model/DateProviding.h"
#include "shell/WriterCardData.h"

class QPainter;

namespace lexmoor::app::card {

// The shareable picture of a writer: a dark panel tinted by the card's palette, with the brand
// mark, the time of day the writer favours, the DNA strip under the sigil, the name, title,
// epithet and rank, and four lifetime figures, over the moving background of the card's
// motion. It draws only its WriterCardData; it reads no service.
//
// One paint routine serves the live card and the exported PNG. Interactive, the background
// moves at up to 30 frames a second while the card is visible (with the still motion its embers
// stay in place and only flicker) and the emblem's sigil answers the pointer; otherwise it
// paints one still frame at time 0. The effects count from the card's first showing, and
// setData() keeps that clock.
class WriterCardView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameInterval = frameIntervalFor(30);
    // The background reaches this far past each edge, so nothing that moves or ripples near an
    // edge shows a seam once it is cropped.
    static constexpr qreal kBleed = 24;
    static constexpr qreal kBackdropSide = 600;

    // `width` none: the card takes the width its host gives it. Its height is always
    // 440 + `bottomInset`. `clock` drives the aurora, so every aurora on screen moves in step;
    // without one it stands still.
    WriterCardView(WriterCardData data, bool interactive, std::optional<qreal> width,
                   qreal bottomInset, qreal cornerRadius,
                   std::shared_ptr<const DateProviding> clock = nullptr, QWidget* parent = nullptr);
    ~WriterCardView() override;

    // New data in place: the effects keep their clock.
    void setData(WriterCardData data);
    void setInteractive(bool interactive);
    // The zone the sigil's bubble names days in; the system's by default.
    void setTimeZone(const QTimeZone& zone);

    const WriterCardData& data() const { return data_; }
    bool isInteractive() const { return interactive_; }
    qreal bottomInset() const { return bottomInset_; }
    qreal cornerRadius() const { return cornerRadius_; }
    // The placement for the card's current size.
    const WriterCardLayout& layout() const;

    // Seconds the effects and the heat haze draw now: since the first showing, 0 when still.
    double effectsTime() const;
    // The aurora's time: the clock's seconds since 2001, 0 when still.
    double auroraTime() const;
    bool isTimerRunning() const { return timer_->isRunning(); }
    int paintCount() const { return paintCount_; }
    const std::optional<WritingSigilView::Part>& hovered() const { return hovered_; }

    // The whole card into `painter` (whose device gives the pixel ratio), clipped to its
    // antialiased rounded outline; transparent outside it.
    void paintCard(QPainter& painter);
    // The same at the given effect and aurora times, whatever the clock says: one moment of the
    // moving card, as a frame at that moment shows it.
    void paintFrame(QPainter& painter, double effectsTime, double auroraTime);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // What a frame is drawn from: the cached pictures (made on the GUI thread) and plain values,
    // so a frame drawn on the pool reads nothing of the widget.
    struct FrameParts {
        QSizeF size;
        QSizeF area;
        qreal ratio;
        const QImage* still;
        const QImage* overlay;
        QPainterPath corners;
        CardAnimation animation;
        CardPalette palette;
        std::uint64_t seed;
    };
    // The moment and the state a frame drawn ahead is for.
    struct AheadFrame {
        double effectsTime;
        double auroraTime;
        qreal ratio;
        std::uint64_t generation;
    };

    QSizeF cardSize() const;
    QSizeF backgroundSize() const;
    void relayout();
    // The hover, the zone or the interactivity changed what stands still over the motion.
    void redrawOverlay();
    void updateTimer();
    void clearHover();
    std::vector<QColor> sigilColours() const;
    // The timer's frame: the whole card, or all but the band under the host's bar.
    void nextFrame();
    FrameParts frameParts(qreal ratio);
    // Starts drawing the frame for the given moment into next_ on the pool.
    void drawAhead(qreal ratio, double effectsTime, double auroraTime);
    // The card at the given moment into `target`, corners cut; false when no picture of its
    // size can be had. Runs on the pool: it reads only `parts` and the aurora's picture.
    bool drawFrame(QImage& target, const FrameParts& parts, double effectsTime, double auroraTime);
    // Layers 1 to 4: the gradients and the faint sigil, which only the data and size change.
    const QImage& staticBackground(qreal ratio);
    void paintBackground(QPainter& painter, const FrameParts& parts, double effectsTime,
                         double auroraTime);
    void paintContent(QPainter& painter);
    // The glow at the bottom and the content: all that stands still over the moving layers,
    // for the card's size and the given pixel ratio.
    const QImage& overlay(qreal ratio);
    // The aurora's three bands over the clear background area, as they stand at `time` rounded
    // down to the last tenth of a second.
    const QImage& auroraLayer(const FrameParts& parts, double time);
    // Everything outside the card's rounded outline, to be cut away.
    const QPainterPath& outsideCorners();

    WriterCardData data_;
    bool interactive_;
    std::optional<qreal> width_;
    qreal bottomInset_;
    qreal cornerRadius_;
    std::shared_ptr<const DateProviding> clock_;
    QTimeZone zone_;
    EffectTimer* timer_;
    mutable WriterCardLayout layout_;
    mutable bool layoutValid_ = false;
    QImage backgroundCache_;
    QImage overlay_;
    QPainterPath corners_;
    QSizeF cornersSize_;
    // The frame on screen, kept between frames for its memory.
    QImage frame_;
    // The frame drawn ahead on the pool, and what it is for.
    QImage next_;
    std::optional<AheadFrame> aheadFor_;
    // Counts the changes to what a frame shows, so a frame drawn before one is not shown.
    std::uint64_t generation_ = 0;
    std::uint64_t frames_ = 0;
    QImage aurora_;
    double auroraDrawnAt_ = 0;
    std::optional<WritingSigilView::Part> hovered_;
    QPointF pointer_;
    int paintCount_ = 0;
    // Declared last, so destroyed (and waited for) first, before anything its frame reads.
    PoolTask ahead_;
};

}  // namespace lexmoor::app::card
