#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/adapters/BasicApplicationAdapter.h"
#include "tracking/scripting/ScriptExecuting.h"

namespace lexmoor {

// An application read through scripts: it holds the executor its registry shares with every
// adapter it made. The subclasses say which script to send and how to read the answer.
class AppleScriptAdapter : public BasicApplicationAdapter {
  public:
    AppleScriptAdapter(std::string bundleIdentifier, AdapterType adapterType,
                       ApplicationCapabilities capabilities,
                       std::shared_ptr<ScriptExecuting> executor)
        : BasicApplicationAdapter(std::move(bundleIdentifier), adapterType, capabilities),
          executor_(std::move(executor)) {}

    // One count field: spaces and tabs around it dropped, then a decimal integer with an
    // optional sign, within 64 bits; anything else is absent.
    static std::optional<std::int64_t> parseCount(std::string_view field);
    // The fields of an answer line, split at every "|||" from the left, without trimming.
    static std::vector<std::string_view> splitFields(std::string_view line);

  protected:
    // A document line: name, path, then (when `readCounts`) words and characters, and (when
    // `readPageCount`) pages from a fifth field.
    static std::optional<ActiveDocumentInfo> parseDocumentFields(std::string_view line,
                                                                 bool readCounts,
                                                                 bool readPageCount);

    // Sends `script` when the application runs and answers its text; absent for a script
    // error (logged under `applicationName`), no answer or "NO_DOC".
    std::optional<std::string> readDocumentLine(std::string_view script,
                                                std::string_view applicationName) const;

    ScriptExecuting& executor() const { return *executor_; }

  private:
    std::shared_ptr<ScriptExecuting> executor_;
};

}  // namespace lexmoor
