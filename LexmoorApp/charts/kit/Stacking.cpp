#include "charts/kit/Stacking.h"

#include <QHash>

#include <cmath>

namespace lexmoor::app::charts {

std::vector<StackSpan> stack(const std::vector<StackInput>& inputs) {
    struct Ends {
        double positive = 0;
        double negative = 0;
    };
    QHash<QString, Ends> ends;
    std::vector<StackSpan> spans;
    spans.reserve(inputs.size());
    for (const StackInput& input : inputs) {
        const double value = std::isfinite(input.value) ? input.value : 0.0;
        Ends& bin = ends[input.bin];
        if (value >= 0) {
            spans.push_back({bin.positive, bin.positive + value});
            bin.positive += value;
        } else {
            spans.push_back({bin.negative + value, bin.negative});
            bin.negative += value;
        }
    }
    return spans;
}

}  // namespace lexmoor::app::charts
