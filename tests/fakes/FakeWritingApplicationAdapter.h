#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tracking/AdapterProviding.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/WritingApplicationAdapter.h"

namespace lexmoor::fakes {

// What a fake adapter reports; shared, so the test can change the document while the
// engine holds an adapter made earlier.
struct FakeDocumentSource {
    std::optional<ActiveDocumentInfo> document;
    int reads = 0;
};

class FakeWritingApplicationAdapter final : public WritingApplicationAdapter {
  public:
    FakeWritingApplicationAdapter(std::string bundleIdentifier, AdapterType type,
                                  ApplicationCapabilities capabilities,
                                  std::shared_ptr<FakeDocumentSource> source)
        : bundleIdentifier_(std::move(bundleIdentifier)),
          type_(type),
          capabilities_(capabilities),
          source_(std::move(source)) {}

    AdapterType adapterType() const override { return type_; }
    const std::string& bundleIdentifier() const override { return bundleIdentifier_; }
    ApplicationCapabilities capabilities() const override { return capabilities_; }
    bool isApplicationRunning() const override { return false; }
    std::optional<ActiveDocumentInfo> activeDocument() const override {
        if (!source_) {
            return std::nullopt;
        }
        ++source_->reads;
        return source_->document;
    }

  private:
    std::string bundleIdentifier_;
    AdapterType type_;
    ApplicationCapabilities capabilities_;
    std::shared_ptr<FakeDocumentSource> source_;
};

// Makes fake adapters: Word and Pages read from their document source in `documents`, every
// other type reports nothing, as the real focus-only adapters do.
class FakeAdapterProvider final : public AdapterProviding {
  public:
    std::unique_ptr<WritingApplicationAdapter> adapter(
        const std::string& bundleIdentifier,
        std::optional<AdapterType> adapterType) const override {
        const AdapterType type =
            adapterType.value_or(AdapterRegistry::defaultAdapterType(bundleIdentifier));
        const bool counts = type == AdapterType::word || type == AdapterType::pages;
        std::shared_ptr<FakeDocumentSource> source;
        if (counts) {
            const auto found = documents.find(bundleIdentifier);
            source =
                found == documents.end() ? std::make_shared<FakeDocumentSource>() : found->second;
        }
        ++made;
        return std::make_unique<FakeWritingApplicationAdapter>(
            bundleIdentifier, type,
            counts ? ApplicationCapabilities::documentAndWordCount
                   : ApplicationCapabilities::focusAndActivityOnly,
            std::move(source));
    }

    std::map<std::string, std::shared_ptr<FakeDocumentSource>> documents;
    mutable int made = 0;
};

}  // namespace lexmoor::fakes
