#include "live/IslandGeometry.h"

#include <algorithm>

namespace lexmoor {

double IslandGeometry::sideWidth(double timerWidth, double wordWidth, double padding,
                                 double minimum, double maximum) {
    return std::min(maximum, std::max(minimum, std::max(timerWidth, wordWidth) + padding));
}

double IslandGeometry::islandWidth(double notchWidth, double sideWidth) {
    return notchWidth + 2 * sideWidth;
}

double IslandGeometry::panelHeight(double notchHeight, double detailsHeight, bool isExpanded,
                                   double barThickness) {
    double height = notchHeight;
    if (barThickness > 0) {
        height += barThickness;
    }
    if (isExpanded && detailsHeight > 0) {
        height += detailsHeight;
    }
    return height;
}

IslandGeometry::Frame IslandGeometry::panelFrame(double notchWidth, double sideWidth,
                                                 double panelHeight, double screenMidX,
                                                 double screenMaxY) {
    const double width = islandWidth(notchWidth, sideWidth);
    return Frame{screenMidX - width / 2, screenMaxY - panelHeight, width, panelHeight};
}

double IslandGeometry::notchWidth(std::optional<double> leftAreaWidth,
                                  std::optional<double> rightAreaWidth, double screenWidth,
                                  double fallback) {
    if (!leftAreaWidth || !rightAreaWidth) {
        return fallback;
    }
    return std::min(320.0, std::max(120.0, screenWidth - *leftAreaWidth - *rightAreaWidth));
}

double IslandGeometry::notchHeight(double menuBarHeight, std::optional<double> auxiliaryHeight,
                                   double fallback) {
    double height = fallback;
    if (menuBarHeight > 0) {
        height = menuBarHeight;
    } else if (auxiliaryHeight) {
        height = *auxiliaryHeight;
    }
    return std::min(60.0, std::max(24.0, height));
}

}  // namespace lexmoor
