#include "community/AvatarView.h"

#include <QPainter>
#include <QPainterPath>

#include "community/GuardedContinuation.h"
#include "community/ImageFill.h"
#include "community/Initials.h"
#include "community/RemoteImageLoader.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::community {
namespace {

constexpr qreal kInitialsScale = 0.36;

QString initialsOf(const QString& name) {
    return QString::fromStdString(lexmoor::initials(name.toStdString()));
}

QPainterPath circle(const QRectF& square) {
    QPainterPath path;
    path.addEllipse(square);
    return path;
}

}  // namespace

AvatarView::AvatarView(std::optional<std::string> url, QString name, int size, QWidget* parent,
                       RemoteImageLoader* loader)
    : QWidget(parent),
      loader_(loader != nullptr ? *loader : RemoteImageLoader::shared()),
      url_(std::move(url)),
      name_(std::move(name)),
      initials_(initialsOf(name_)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AvatarView::setUrl(std::optional<std::string> url) {
    if (url == url_) {
        return;
    }
    url_ = std::move(url);
    ++generation_;
    requested_ = false;
    setImage({});
    if (isVisible()) {
        load();
    }
}

void AvatarView::setName(QString name) {
    name_ = std::move(name);
    initials_ = initialsOf(name_);
    update();
}

void AvatarView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!requested_) {
        load();
    }
}

void AvatarView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (image_.isNull()) {
        // A load still running is given up; showing again asks anew.
        ++generation_;
        requested_ = false;
    }
}

void AvatarView::load() {
    requested_ = true;
    if (!url_ || !RemoteImageLoader::mayFetch(*url_)) {
        return;
    }
    const quint64 generation = ++generation_;
    if (auto kept = loader_.cached(*url_)) {
        setImage(std::move(*kept));
        return;
    }
    continueWhileAlive(loader_.image(*url_), this, [this, generation](const QImage& image) {
        if (generation == generation_) {
            setImage(image);
        }
    });
}

void AvatarView::setImage(QImage image) {
    image_ = std::move(image);
    filled_ = aspectFilled(image_, size(), devicePixelRatioF(), circle(rect()));
    update();
}

void AvatarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!filled_.isNull()) {
        painter.drawPixmap(QPointF(0, 0), filled_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillPath(circle(rect()), design::Theme::brandGradient());
    if (initials_.isEmpty()) {
        return;
    }
    painter.setFont(design::systemFont(kInitialsScale * width(), QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, initials_);
}

}  // namespace lexmoor::app::community
