#include "charts/DistributionStatsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design/TextStyle.h"

namespace lexmoor::app::charts {

DistributionStatsRow::DistributionStatsRow(const DistributionSummary& summary,
                                           std::function<QString(double)> format, QWidget* parent)
    : QWidget(parent) {
    const std::pair<const char*, double> stats[] = {
        {"Mean", summary.mean}, {"Median", summary.median}, {"P25", summary.p25},
        {"P75", summary.p75},   {"Min", summary.minimum},   {"Max", summary.maximum},
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (const auto& [label, value] : stats) {
        const QString text = format ? format(value) : QString();
        figures_.emplace_back(QString::fromLatin1(label), text);

        auto* figure = new QVBoxLayout;
        figure->setSpacing(1);
        auto* name = new QLabel(this);
        name->setTextFormat(Qt::PlainText);
        name->setText(QString::fromLatin1(label));
        design::applyTextStyle(*name, design::TextStyle::caption2, design::TextTone::secondary);
        auto* shown = new QLabel(this);
        shown->setTextFormat(Qt::PlainText);
        shown->setText(text);
        // The interface face has tabular digits, so figures keep their width as they change.
        QFont font = design::font(design::TextStyle::caption);
        font.setWeight(QFont::Medium);
        shown->setFont(font);
        figure->addWidget(name);
        figure->addWidget(shown);
        row->addLayout(figure);
        row->setAlignment(figure, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

}  // namespace lexmoor::app::charts
