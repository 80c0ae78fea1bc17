#include "live/WritingIslandController.h"

#include <QRegion>
#include <cmath>

#include "live/IslandGeometry.h"
#include "shell/AppState.h"

namespace lexmoor::app {

WritingIslandController::WritingIslandController(std::shared_ptr<ScreenProviding> screens,
                                                 std::shared_ptr<PanelDesktopHints> hints,
                                                 QObject* parent)
    : QObject(parent), screens_(std::move(screens)), hints_(std::move(hints)) {
    resize_.setDuration(kResizeMilliseconds);
    resize_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&resize_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!panel_.isNull()) {
            panel_->setGeometry(value.toRect());
        }
    });
    connect(screens_.get(), &ScreenProviding::screensChanged, this,
            &WritingIslandController::screenChanged);
}

WritingIslandController::~WritingIslandController() {
    delete panel_.data();
}

qreal WritingIslandController::collapsedHeight() const {
    return IslandGeometry::panelHeight(model_.notchHeight(), 0, false,
                                       sprintActive_ ? kBarThickness : 0);
}

void WritingIslandController::show() {
    const std::optional<ScreenArea> screen = screens_->primaryScreen();
    if (!screen) {
        hide();
        return;
    }
    if (state_.isNull()) {
        return;
    }
    screen_ = screen;
    updateMetrics(*screen);
    model_.setCollapsedHeight(collapsedHeight());
    if (panel_.isNull()) {
        makePanel();
    }
    if (!isVisible_) {
        composited_ = hints_->compositing();
    }
    applyFrame(isVisible_);
    if (!isVisible_) {
        hints_->prepare(*panel_);
        panel_->show();
        isVisible_ = true;
    }
}

void WritingIslandController::hide() {
    if (!isVisible_) {
        return;
    }
    resize_.stop();
    if (!panel_.isNull()) {
        panel_->hide();
    }
    isVisible_ = false;
    lastRequestedFrame_.reset();
}

void WritingIslandController::screenChanged() {
    const std::optional<ScreenArea> screen = screens_->primaryScreen();
    if (!isVisible_) {
        screen_ = screen;
        return;
    }
    if (!screen) {
        hide();
        return;
    }
    screen_ = screen;
    updateMetrics(*screen);
    model_.setCollapsedHeight(collapsedHeight());
    lastRequestedFrame_.reset();
    applyFrame(false);
}

void WritingIslandController::updateMetrics(const ScreenArea&) {
    // No side areas and no menu bar: the fallbacks hold.
    model_.setNotchWidth(
        IslandGeometry::notchWidth(std::nullopt, std::nullopt, 0, kNotchWidthFallback));
    model_.setNotchHeight(IslandGeometry::notchHeight(0, std::nullopt, kNotchHeightFallback));
}

void WritingIslandController::makePanel() {
    QPointer<WritingIslandController> self(this);
    panel_ = new WritingIslandView(
        *state_, model_,
        [self] {
            if (!self.isNull() && self->onOpenDashboard_) {
                self->onOpenDashboard_();
            }
        },
        [self](IslandMetrics metrics) {
            if (!self.isNull()) {
                self->applyMetrics(metrics);
            }
        });
    panel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setAttribute(Qt::WA_TranslucentBackground);
    panel_->setWindowTitle(QStringLiteral("Quorvane island"));
    panel_->resize(300, 40);
}

void WritingIslandController::applyMetrics(IslandMetrics metrics) {
    const qreal width = IslandGeometry::sideWidth(metrics.timer, metrics.word, kSidePadding,
                                                  kMinimumSide, kMaximumSide);
    if (std::abs(width - model_.sideWidth()) <= 0.5) {
        return;
    }
    model_.setSideWidth(width);
    if (isVisible_) {
        applyFrame(true);
    }
}

void WritingIslandController::applyFrame(bool animated) {
    if (panel_.isNull() || !screen_) {
        return;
    }
    const QRect& geometry = screen_->geometry;
    const IslandGeometry::Frame frame = IslandGeometry::panelFrame(
        model_.notchWidth(), model_.sideWidth(), model_.collapsedHeight(),
        geometry.x() + geometry.width() / 2.0, 0);
    // Desktop coordinates grow downward: the top edge goes on the free area's top, below any
    // top panel, as a notch's menu bar would have it.
    const QRectF wanted(frame.x, screen_->available.top(), frame.width, frame.height);
    if (lastRequestedFrame_ && isVisible_ &&
        std::abs(lastRequestedFrame_->width() - wanted.width()) < 0.5 &&
        std::abs(lastRequestedFrame_->height() - wanted.height()) < 0.5 &&
        std::abs(lastRequestedFrame_->left() - wanted.left()) < 0.5 &&
        std::abs(lastRequestedFrame_->top() - wanted.top()) < 0.5) {
        return;
    }
    lastRequestedFrame_ = wanted;
    const QRect target = wanted.toRect();
    resize_.stop();
    if (!animated) {
        panel_->setGeometry(target);
    } else {
        resize_.setStartValue(panel_->geometry());
        resize_.setEndValue(target);
        resize_.start();
    }
    applyCompositing();
}

void WritingIslandController::applyCompositing() {
    if (panel_.isNull()) {
        return;
    }
    // Without a compositor the corners would show black: the window is cut to its outline.
    if (composited_) {
        panel_->clearMask();
        return;
    }
    const QRectF target = lastRequestedFrame_ ? QRectF(QPointF(0, 0), lastRequestedFrame_->size())
                                              : QRectF(panel_->rect());
    panel_->setMask(QRegion(
        IslandShape{WritingIslandView::kCornerRadius}.path(target).toFillPolygon().toPolygon()));
}

void WritingIslandController::setState(AppState* state) {
    state_ = state;
}

}  // namespace lexmoor::app
