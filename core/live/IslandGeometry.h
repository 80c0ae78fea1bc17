#pragma once

#include <optional>

namespace lexmoor {

// The writing island's sizing rules: pure functions of points (doubles), no window system, so
// the interface and the tests agree on every size. Screen coordinates here grow upward, as the
// rules were first stated; the interface flips y when it places the panel.
struct IslandGeometry {
    IslandGeometry() = delete;

    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // The wing beside the gap: the wider text plus `padding`, within minimum...maximum.
    static double sideWidth(double timerWidth, double wordWidth, double padding, double minimum,
                            double maximum);
    static double islandWidth(double notchWidth, double sideWidth);
    // The band, plus the sprint bar's thickness when positive, plus the details when expanded.
    static double panelHeight(double notchHeight, double detailsHeight, bool isExpanded,
                              double barThickness);
    // Centred on `screenMidX`, its top edge on `screenMaxY`.
    static Frame panelFrame(double notchWidth, double sideWidth, double panelHeight,
                            double screenMidX, double screenMaxY);
    // The gap between the two menu-bar areas, within 120...320; `fallback` when either area is
    // unknown.
    static double notchWidth(std::optional<double> leftAreaWidth,
                             std::optional<double> rightAreaWidth, double screenWidth,
                             double fallback);
    // The band's height, within 24...60: the menu bar's when positive, else the area's, else
    // `fallback`.
    static double notchHeight(double menuBarHeight, std::optional<double> auxiliaryHeight,
                              double fallback);
};

}  // namespace lexmoor
