#include "design/SmallViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include "design/ControlPainting.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"

namespace lexmoor::app::design {

CardFrame::CardFrame(QWidget* content, QWidget* parent) : GlassSurface(14, std::nullopt, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    if (content != nullptr) {
        layout->addWidget(content);
    }
}

CardFrame* cardStyle(QWidget* content, QWidget* parent) {
    return new CardFrame(content, parent);
}

StatCard::StatCard(const QString& title, const QString& value, std::optional<QString> subtitle,
                   std::optional<std::string> symbol, const QColor& tint, QWidget* parent)
    : GlassSurface(14, std::nullopt, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);

    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    const QFont caption = controls::font(TextStyle::caption, QFont::DemiBold);
    if (symbol) {
        // No font of its own: the symbol sits at the size of the header's text.
        header->addWidget(new SymbolView(*symbol, SymbolCatalogue::boxForFont(caption.pixelSize()),
                                         tint, TextTone::primary, this));
    }
    header->addWidget(toneLabel(title.toUpper(), caption, TextTone::secondary, this));
    header->addStretch(1);
    column->addLayout(header);

    value_ = new FittedLabel(value, systemFont(28, QFont::DemiBold), 0.6, this);
    column->addWidget(value_);
    if (subtitle) {
        column->addWidget(
            toneLabel(*subtitle, design::font(TextStyle::caption), TextTone::secondary, this));
    }
    column->addStretch(1);
}

MetricTile::MetricTile(const QString& title, const QString& value,
                       std::optional<std::string> symbol, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setSpacing(5);
    const QFont caption = design::font(TextStyle::caption);
    if (symbol) {
        header->addWidget(new SymbolView(*symbol, SymbolCatalogue::boxForFont(caption.pixelSize()),
                                         std::nullopt, TextTone::primary, this));
    }
    header->addWidget(toneLabel(title, caption, TextTone::secondary, this));
    header->addStretch(1);
    column->addLayout(header);
    value_ = new FittedLabel(value, controls::font(TextStyle::title3, QFont::Medium), 0.6, this);
    column->addWidget(value_);
    column->addStretch(1);
}

void MetricTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect(), 10), controls::primary(palette(), 0.04));
}

EmptyStateView::EmptyStateView(const QString& title, const QString& message,
                               std::string_view symbol, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(new SymbolView(symbol, 34, std::nullopt, TextTone::secondary, this), 0,
                      Qt::AlignHCenter);
    auto* heading = toneLabel(title, design::font(TextStyle::headline), TextTone::primary, this);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    message_ = toneLabel(message, design::font(TextStyle::callout), TextTone::secondary, this);
    message_->setAlignment(Qt::AlignHCenter);
    message_->setWordWrap(true);
    message_->setMaximumWidth(420);
    // Wide as the room allows up to its limit, and as tall as its lines at that width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    message_->setSizePolicy(policy);
    // Centred by stretches rather than by alignment: an aligned item is laid out at its size
    // hint, which for wrapped text is a guess, and loses the lines past it.
    auto* centred = new QHBoxLayout();
    // The message's far larger stretch takes the room first, up to its 420 px; the two equal
    // stretches share what is left, so it stays centred.
    centred->addStretch(1);
    centred->addWidget(message_, 1000);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
}

namespace {

QFont badgeFont() {
    return controls::font(TextStyle::caption, QFont::Medium);
}

}  // namespace

PermissionBadge::PermissionBadge(PermissionState state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PermissionBadge::setState(PermissionState state) {
    state_ = state;
    updateGeometry();
    update();
}

QString PermissionBadge::text() const {
    const std::string_view name = displayName(state_);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QColor PermissionBadge::colour() const {
    switch (state_) {
        case PermissionState::granted:
            return QColor(0x34, 0xC7, 0x59);
        case PermissionState::denied:
            return QColor(0xFF, 0x95, 0x00);
        case PermissionState::notDetermined:
        case PermissionState::notApplicable:
            break;
    }
    return Theme::secondaryText(palette());
}

QSize PermissionBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    return {qCeil(metrics.horizontalAdvance(text()) + 16), qCeil(metrics.height() + 6)};
}

void PermissionBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = colour();
    const QRectF capsule = rect();
    QColor fill = ink;
    fill.setAlphaF(ink.alphaF() * 0.15f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(ink);
    painter.setFont(badgeFont());
    painter.drawText(capsule, Qt::AlignCenter, text());
}

namespace {

// Its colour comes from the palette at paint time: a colour fixed when the line was made
// stayed the old scheme's after a switch between light and dark (dark on dark).
class Divider final : public QFrame {
  public:
    Divider(QWidget* parent, double opacity, Qt::Orientation orientation)
        : QFrame(parent), opacity_(opacity) {
        setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
        setFrameShadow(QFrame::Plain);
        setObjectName(QStringLiteral("divider"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect line = frameShape() == QFrame::HLine ? QRect(0, height() / 2, width(), 1)
                                                         : QRect(width() / 2, 0, 1, height());
        painter.fillRect(line, Theme::primary(palette(), opacity_));
    }

  private:
    double opacity_;
};

}  // namespace

QFrame* hairline(QWidget* parent, double opacity, Qt::Orientation orientation) {
    return new Divider(parent, opacity, orientation);
}

}  // namespace lexmoor::app::design
