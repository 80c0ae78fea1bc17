#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace lexmoor::app::charts {

// A chart's own key under its drawing: entries 14 points apart, each a small swatch and its
// caption-2 label in the secondary tone, 4 points apart.
class KeyRow final : public QWidget {
    Q_OBJECT

  public:
    enum class Swatch {
        // A rectangle 3 points wide and 12 tall.
        bar,
        // A circle 8 points across.
        dot,
    };
    struct Entry {
        QString label;
        QColor color;
    };

    KeyRow(std::vector<Entry> entries, Swatch swatch, QWidget* parent = nullptr);

    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace lexmoor::app::charts
