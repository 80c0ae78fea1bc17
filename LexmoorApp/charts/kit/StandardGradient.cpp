#include "charts/kit/StandardGradient.h"

namespace lexmoor::app::charts {

QLinearGradient standardGradient(const QColor& color, const QRectF& bounds) {
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    QColor top = color;
    // A fifth of the way to white, in sRGB.
    top.setRgbF(color.redF() + (1 - color.redF()) * 0.2f,
                color.greenF() + (1 - color.greenF()) * 0.2f,
                color.blueF() + (1 - color.blueF()) * 0.2f, color.alphaF());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, color);
    return gradient;
}

}  // namespace lexmoor::app::charts
