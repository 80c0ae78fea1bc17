#pragma once

#include <string>
#include <utility>

#include "tracking/adapters/BasicApplicationAdapter.h"

namespace lexmoor {

// A known writing application that cannot be asked for its document: followed by focus and
// activity only. The subclasses below only fix the adapter type.
class FocusOnlyAdapter : public BasicApplicationAdapter {
  public:
    FocusOnlyAdapter(std::string bundleIdentifier, AdapterType adapterType)
        : BasicApplicationAdapter(std::move(bundleIdentifier), adapterType,
                                  ApplicationCapabilities::focusAndActivityOnly) {}
};

class ScrivenerAdapter final : public FocusOnlyAdapter {
  public:
    explicit ScrivenerAdapter(std::string bundleIdentifier)
        : FocusOnlyAdapter(std::move(bundleIdentifier), AdapterType::scrivener) {}
};

class UlyssesAdapter final : public FocusOnlyAdapter {
  public:
    explicit UlyssesAdapter(std::string bundleIdentifier)
        : FocusOnlyAdapter(std::move(bundleIdentifier), AdapterType::ulysses) {}
};

class BrowserDocumentAdapter final : public FocusOnlyAdapter {
  public:
    explicit BrowserDocumentAdapter(std::string bundleIdentifier)
        : FocusOnlyAdapter(std::move(bundleIdentifier), AdapterType::browser) {}
};

class LibreOfficeAdapter final : public FocusOnlyAdapter {
  public:
    explicit LibreOfficeAdapter(std::string bundleIdentifier)
        : FocusOnlyAdapter(std::move(bundleIdentifier), AdapterType::libreOffice) {}
};

class ObsidianAdapter final : public FocusOnlyAdapter {
  public:
    explicit ObsidianAdapter(std::string bundleIdentifier)
        : FocusOnlyAdapter(std::move(bundleIdentifier), AdapterType::obsidian) {}
};

}  // namespace lexmoor
