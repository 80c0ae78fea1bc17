#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/ActiveDocumentInfo.h"
#include "model/AdapterType.h"
#include "model/ApplicationCapabilities.h"

namespace lexmoor {

// The engine's view of one writing application: its kind, what it can report and, for the
// applications that can be asked, the active document with its counts. Adapters hold no
// mutable state; the engine uses them on its queue.
class WritingApplicationAdapter {
  public:
    virtual ~WritingApplicationAdapter() = default;

    virtual AdapterType adapterType() const = 0;
    virtual const std::string& bundleIdentifier() const = 0;
    virtual ApplicationCapabilities capabilities() const = 0;
    virtual bool isApplicationRunning() const = 0;
    // Absent when the application reports no document (every focus-only adapter).
    virtual std::optional<ActiveDocumentInfo> activeDocument() const { return std::nullopt; }
    virtual std::vector<ActiveDocumentInfo> openDocuments() const { return {}; }
};

}  // namespace lexmoor
