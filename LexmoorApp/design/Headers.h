#pragma once

#include <QString>
#include <QWidget>

#include "design/BrandHeader.h"

namespace lexmoor::app::design {

// The heading of a section: the title in the headline style and, when not empty, a secondary
// caption line below it, 2 px apart; no padding of its own.
class SectionHeader final : public QWidget {
    Q_OBJECT

  public:
    SectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::design
