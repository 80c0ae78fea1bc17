#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

class QLabel;

namespace lexmoor::app::design {

// The header at the top of a page: an optional symbol (18 px semibold, in the accent, in a 22 px
// column), 12 px, then the title (26 px bold) with an optional subtitle under it (subheadline,
// secondary), all at the leading edge of the full width. Symbol and title share the title's
// first baseline. No padding of its own.
class BrandHeader final : public QWidget {
    Q_OBJECT

  public:
    // An empty `subtitle` or `symbol` is absent.
    BrandHeader(const QString& title, const QString& subtitle = QString(),
                std::string_view symbol = {}, QWidget* parent = nullptr);

    // Where the title's text starts, in the header's coordinates.
    QRect titleGeometry() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* title_ = nullptr;
    std::string_view symbol_;
};

}  // namespace lexmoor::app::design
