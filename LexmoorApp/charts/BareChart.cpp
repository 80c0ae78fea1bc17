#include "charts/BareChart.h"

#include <QEvent>

#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

BareChart::BareChart(QWidget* parent) : ChartView(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BareChart::setHeight(int height) {
    setFixedHeight(std::max(0, height));
}

void BareChart::relayout() {
    ChartSpec built = spec();
    built.labelFont = design::font(design::TextStyle::caption2);
    QString name;
    for (const QString& label : valueLabels()) {
        if (!name.isEmpty()) {
            name += QStringLiteral(", ");
        }
        name += label;
    }
    setAccessibleName(name);
    setData(std::move(built));
}

void BareChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The rebuilt spec carries the new secondary colours; setData lays it out.
        relayout();
        QWidget::changeEvent(event);
        return;
    }
    ChartView::changeEvent(event);
}

QColor BareChart::secondary() const {
    return design::Theme::secondaryText(palette());
}

}  // namespace lexmoor::app::charts
