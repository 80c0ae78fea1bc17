#include "tracking/scripting/ScriptError.h"

#include "model/NumberText.h"

namespace lexmoor {

ScriptError::ScriptError(Case errorCase, std::int64_t code) : case_(errorCase), code_(code) {
    switch (errorCase) {
        case Case::executionFailed:
            description_ = "executionFailed(" + text::fromInteger(code) + ")";
            break;
        case Case::notRunning:
            description_ = "notRunning";
            break;
        case Case::permissionDenied:
            description_ = "permissionDenied";
            break;
        case Case::emptyResult:
            description_ = "emptyResult";
            break;
    }
}

}  // namespace lexmoor
