#include <gtest/gtest.h>

#include <vector>

#include "charts/kit/LinePath.h"

namespace lexmoor::app::charts {
namespace {

// A dense area keeps one point per pixel column, the one farthest from its baseline, and its
// ends; a sparse one is left as it is.
TEST(DenseMarks, AreaEnvelopeKeepsEachColumnsFarthestPoint) {
    const double baseline = 100;
    const std::vector<QPointF> dense{{0.1, 100}, {0.4, 40},  {0.8, 100}, {1.2, 100},
                                     {1.5, 130}, {1.9, 100}, {2.2, 90},  {2.6, 100},
                                     {2.9, 100}, {3.3, 100}, {3.6, 100}, {3.9, 95}};
    EXPECT_EQ(envelopeToColumns(dense, baseline),
              (std::vector<QPointF>{{0.1, 100}, {0.4, 40}, {1.5, 130}, {2.2, 90}, {3.9, 95}}));
    const std::vector<QPointF> sparse{{0, 100}, {2, 40}, {4, 100}, {6, 70}, {8, 100}, {10, 20}};
    EXPECT_EQ(envelopeToColumns(sparse, baseline), sparse);
}

}  // namespace
}  // namespace lexmoor::app::charts
