#include "design/BrandedSheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "design/BrandBackground.h"
#include "design/ControlPainting.h"
#include "design/QuorvaneMark.h"
#include "design/TextPieces.h"

namespace lexmoor::app::design {

namespace {

constexpr int kIcon = 32;

// The sheet's header: it paints the icon (tile or mark) itself, so the tile's shadow and the
// mark's fall into its padding instead of being clipped by a child the size of the icon.
class SheetHeader final : public QWidget {
  public:
    SheetHeader(const QString& title, const std::optional<QString>& subtitle,
                std::optional<std::string> symbol, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), icon_(new QWidget(this)) {
        icon_->setFixedSize(kIcon, kIcon);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(22, 16, 22, 16);
        row->setSpacing(12);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* titles = new QVBoxLayout();
        titles->setSpacing(1);
        auto* heading = toneLabel(title, systemFont(pixelSize(TextStyle::title3), QFont::Bold),
                                  TextTone::primary, this);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("sheetTitle"));
        titles->addWidget(heading);
        if (subtitle) {
            auto* line =
                toneLabel(*subtitle, design::font(TextStyle::caption), TextTone::secondary, this);
            line->setWordWrap(true);
            line->setObjectName(QStringLiteral("sheetSubtitle"));
            titles->addWidget(line);
        }
        row->addLayout(titles, 1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QRectF iconRect() const { return icon_->geometry(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = iconRect();
        if (symbol_) {
            paintShadow(painter, tile, 9,
                        ShadowStyle{controls::withAlpha(Theme::ember(), 0.3), 5, QPointF(0, 2)});
            painter.fillPath(continuousRoundedRect(tile, 9), Theme::brandGradient());
            SymbolCatalogue::paint(painter, *symbol_, tile.adjusted(8, 8, -8, -8), Qt::white);
        } else {
            QuorvaneMark::paint(painter, tile);
        }
        // The hairline along the header's bottom edge, inside it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(0, height() - 1, width(), 1), controls::primary(palette(), 0.12));
    }

  private:
    std::optional<std::string> symbol_;
    QWidget* icon_;
};

}  // namespace

BrandedSheet::BrandedSheet(const QString& title, std::optional<QString> subtitle,
                           std::optional<std::string> symbol, int width, std::optional<int> height,
                           bool scrolls, QWidget* parent)
    : QDialog(parent),
      height_(height),
      header_(new SheetHeader(title, subtitle, std::move(symbol), this)),
      body_(new QWidget()),
      bodyLayout_(new QVBoxLayout(body_)) {
    setWindowModality(Qt::WindowModal);
    // A window takes nothing from its parent by default: a sheet wears the scheme the writer
    // chose for the window it covers.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(title);
    setFixedWidth(width);
    if (height) {
        setFixedHeight(*height);
    }
    bodyLayout_->setContentsMargins(22, 22, 22, 22);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    if (scrolls) {
        scrollArea_ = new QScrollArea(this);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The brand background shows through the scrolled area.
        scrollArea_->viewport()->setAutoFillBackground(false);
        body_->setAutoFillBackground(false);
        scrollArea_->setWidget(body_);
        column->addWidget(scrollArea_, 1);
    } else {
        body_->setParent(this);
        column->addWidget(body_, 1);
    }
}

void BrandedSheet::setContent(QWidget* content) {
    if (content_ != nullptr) {
        bodyLayout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content != nullptr) {
        bodyLayout_->addWidget(content);
    }
    fitHeight();
}

void BrandedSheet::setCancelButton(QAbstractButton* button) {
    cancel_ = button;
}

void BrandedSheet::fitHeight() {
    if (height_ || layout() == nullptr) {
        return;
    }
    layout()->activate();
    QLayout& column = *layout();
    const int fitted = column.hasHeightForWidth() ? column.totalHeightForWidth(width())
                                                  : column.totalSizeHint().height();
    setFixedHeight(fitted);
}

void BrandedSheet::showEvent(QShowEvent* event) {
    fitHeight();
    QDialog::showEvent(event);
}

void BrandedSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBrandBackground(painter, rect(), palette());
}

void BrandedSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The sheet closes only the way its content says: through its cancel button.
        if (cancel_ != nullptr && cancel_->isEnabled() && cancel_->isVisible()) {
            cancel_->click();
        }
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
        // Return in a field is typing, not a choice: the dialog would click its default push
        // button, often Cancel, and drop every edit. A focused button still takes it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lexmoor::app::design
