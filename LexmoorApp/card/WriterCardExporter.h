#pragma once

#include <QByteArray>
#include <optional>

#include "shell/WriterCardData.h"

namespace lexmoor::app::card {

// The writer card as a PNG: the card at 760 × 440 points, still at time 0, at `scale` pixels a
// point (1520 × 880 at scale 2), transparent outside its rounded corners. The same data gives
// the same bytes every time: nothing in the file but the picture. The footer copies and saves
// it; the profile editor uploads it as the profile's link preview.
class WriterCardExporter {
  public:
    WriterCardExporter() = delete;

    static constexpr qreal kWidth = 760;
    static constexpr qreal kCornerRadius = 14;
    // Larger scales would ask for images beyond what the PNG writer should be given.
    static constexpr qreal kMaximumScale = 8;

    // None when the scale is not a positive number up to kMaximumScale or a step fails.
    static std::optional<QByteArray> pngData(const WriterCardData& data, qreal scale);
};

}  // namespace lexmoor::app::card
