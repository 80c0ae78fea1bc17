#include "charts/KeyRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "design/TextStyle.h"

namespace lexmoor::app::charts {
namespace {

class SwatchView final : public QWidget {
  public:
    SwatchView(QColor color, KeyRow::Swatch swatch, QWidget* parent)
        : QWidget(parent), color_(color), swatch_(swatch) {
        if (swatch_ == KeyRow::Swatch::bar) {
            setFixedSize(3, 12);
        } else {
            setFixedSize(8, 8);
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        if (swatch_ == KeyRow::Swatch::bar) {
            painter.drawRect(rect());
        } else {
            painter.drawEllipse(QRectF(rect()));
        }
    }

  private:
    QColor color_;
    KeyRow::Swatch swatch_;
};

}  // namespace

KeyRow::KeyRow(std::vector<Entry> entries, Swatch swatch, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    for (const Entry& entry : entries_) {
        auto* item = new QHBoxLayout;
        item->setSpacing(4);
        item->addWidget(new SwatchView(entry.color, swatch, this), 0, Qt::AlignVCenter);
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(entry.label);
        design::applyTextStyle(*label, design::TextStyle::caption2, design::TextTone::secondary);
        item->addWidget(label, 0, Qt::AlignVCenter);
        row->addLayout(item);
    }
    row->addStretch(1);
}

}  // namespace lexmoor::app::charts
