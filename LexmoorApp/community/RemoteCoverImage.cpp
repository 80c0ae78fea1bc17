#include "community/RemoteCoverImage.h"

#include <QPainter>
#include <QPainterPath>

#include "community/CoverCache.h"
#include "community/GuardedContinuation.h"
#include "community/ImageFill.h"
#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "service-client/AccountService.h"
#include "shell/AppState.h"

namespace lexmoor::app::community {
namespace {

constexpr qreal kRadius = 6;
constexpr qreal kSymbolSide = 20;

}  // namespace

RemoteCoverImage::RemoteCoverImage(AppState& state, std::optional<std::string> path, int width,
                                   int height, QWidget* parent, CoverCache* cache)
    : QWidget(parent),
      state_(state),
      cache_(cache != nullptr ? *cache : CoverCache::shared()),
      path_(std::move(path)) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RemoteCoverImage::setPath(std::optional<std::string> path) {
    if (path == path_) {
        return;
    }
    path_ = std::move(path);
    requested_ = false;
    if (isVisible()) {
        load();
    }
}

void RemoteCoverImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!requested_) {
        load();
    }
}

void RemoteCoverImage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Off screen the load is given up; showing again asks anew (memory or disk, usually).
    ++generation_;
    requested_ = false;
}

void RemoteCoverImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    prepare();
}

void RemoteCoverImage::load() {
    requested_ = true;
    if (!path_) {
        return;
    }
    const auto address = state_.accountService().absoluteURL(*path_);
    if (!address) {
        return;
    }
    const quint64 generation = ++generation_;
    if (auto kept = cache_.cached(*address)) {
        setImage(std::move(*kept));
        return;
    }
    continueWhileAlive(cache_.image(*address), this, [this, generation](const QImage& image) {
        if (generation == generation_) {
            setImage(image);
        }
    });
}

void RemoteCoverImage::setImage(QImage image) {
    image_ = std::move(image);
    prepare();
    update();
}

void RemoteCoverImage::prepare() {
    filled_ = aspectFilled(image_, size(), devicePixelRatioF(),
                           design::continuousRoundedRect(rect(), kRadius));
}

void RemoteCoverImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    const QPainterPath shape = design::continuousRoundedRect(frame, kRadius);
    if (!filled_.isNull()) {
        painter.drawPixmap(QPointF(0, 0), filled_);
        return;
    }
    painter.fillPath(shape, design::Theme::primary(palette(), 0.08));
    const QRectF symbol(frame.center() - QPointF(kSymbolSide / 2, kSymbolSide / 2),
                        QSizeF(kSymbolSide, kSymbolSide));
    design::SymbolCatalogue::paint(painter, "book.closed", symbol,
                                   design::Theme::secondaryText(palette()));
}

}  // namespace lexmoor::app::community
