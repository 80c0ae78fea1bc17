#include "charts/ChartContent.h"

#include "design/TextStyle.h"

namespace lexmoor::app::charts {

ChartView* makeChartView(ChartSpec spec, int height, QWidget* parent) {
    auto* view = new ChartView(parent);
    spec.labelFont = design::font(design::TextStyle::caption2);
    view->setFixedHeight(height);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    view->setAccessibleName(QString());
    view->setData(std::move(spec));
    return view;
}

QWidget* makeContentColumn(QVBoxLayout*& column) {
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return content;
}

}  // namespace lexmoor::app::charts
