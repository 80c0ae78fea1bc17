#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

namespace lexmoor::app::design {

// The header at the top of a page: a symbol, a large title and an optional subtitle.
class BrandHeader final : public QWidget {
    Q_OBJECT

  public:
    BrandHeader(const QString& title, const QString& subtitle, std::string_view symbol,
                QWidget* parent = nullptr);
};

// The title of a card, with an optional subtitle below it.
class SectionHeader final : public QWidget {
    Q_OBJECT

  public:
    SectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::design
