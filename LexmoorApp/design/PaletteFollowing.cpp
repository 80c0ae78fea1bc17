#include "design/PaletteFollowing.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <string>

#include "design/SymbolCatalogue.h"

namespace lexmoor::app::design {

namespace {

// A child of the widget it watches, so it goes with it.
class PaletteFollower final : public QObject {
  public:
    PaletteFollower(QWidget& widget, const QString& purpose) : QObject(&widget), widget_(widget) {
        setObjectName(purpose);
        widget.installEventFilter(this);
    }

    void setApply(std::function<void(const QPalette&)> apply) {
        apply_ = std::move(apply);
        apply_(widget_.palette());
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::PaletteChange && apply_) {
            apply_(widget_.palette());
        }
        return false;
    }

  private:
    QWidget& widget_;
    std::function<void(const QPalette&)> apply_;
};

QString followerName(std::string_view purpose) {
    return QStringLiteral("paletteFollower:") +
           QString::fromUtf8(purpose.data(), static_cast<qsizetype>(purpose.size()));
}

}  // namespace

PaletteColour fixedColour(const QColor& colour) {
    return [colour](const QPalette&) { return colour; };
}

void followPalette(QWidget& widget, std::string_view purpose,
                   std::function<void(const QPalette&)> apply) {
    const QString name = followerName(purpose);
    // Only followers carry these names.
    auto* follower =
        static_cast<PaletteFollower*>(widget.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (follower == nullptr) {
        follower = new PaletteFollower(widget, name);
    }
    follower->setApply(std::move(apply));
}

void setSymbol(QAbstractButton& button, std::string_view symbol, PaletteColour colour, int size) {
    followPalette(button, "symbol",
                  [&button, name = std::string(symbol), colour = std::move(colour),
                   size](const QPalette& palette) {
                      button.setIcon(SymbolCatalogue::icon(name, colour(palette), size));
                  });
}

void setSymbol(QLabel& label, std::string_view symbol, PaletteColour colour, int size) {
    followPalette(
        label, "symbol",
        [&label, name = std::string(symbol), colour = std::move(colour),
         size](const QPalette& palette) {
            label.setPixmap(SymbolCatalogue::icon(name, colour(palette), size).pixmap(size, size));
        });
}

}  // namespace lexmoor::app::design
