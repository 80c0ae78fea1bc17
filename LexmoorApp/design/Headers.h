#pragma once

#include <QString>
#include <QWidget>

#include "design/BrandHeader.h"

namespace lexmoor::app::design {

// The title of a card, with an optional subtitle below it.
class SectionHeader final : public QWidget {
    Q_OBJECT

  public:
    SectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::design
