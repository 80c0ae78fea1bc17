#pragma once

#include <QString>

#include <vector>

namespace lexmoor::app::charts {

// One stacked value: the bin it stacks in (a category, or a time bin's key) and its value.
struct StackInput {
    QString bin;
    double value = 0;
};

struct StackSpan {
    double lower = 0;
    double upper = 0;

    friend bool operator==(const StackSpan&, const StackSpan&) = default;
};

// Per bin, in mark order: positive values stack up from 0, negative ones down from 0. A
// series a bin lacks adds nothing, and a value that is not finite counts as 0.
std::vector<StackSpan> stack(const std::vector<StackInput>& inputs);

}  // namespace lexmoor::app::charts
