#pragma once

#include <exception>
#include <filesystem>
#include <optional>

#include "community/SocialBackend.h"

namespace lexmoor::fakes {

// An in-memory community document that counts its loads and saves; with nothing stored it
// loads the empty document stamped with the epoch. `loadError`, when set,
// is thrown by every load; `location` is what storageURL() reports (none by default: a
// backend that is not a file).
class FakeSocialBackend final : public SocialBackend {
  public:
    CommunityData load() override {
        ++loads;
        if (loadError) {
            std::rethrow_exception(loadError);
        }
        return stored.value_or(CommunityData{});
    }
    void save(const CommunityData& data) override {
        ++saves;
        stored = data;
    }
    std::optional<std::filesystem::path> storageURL() const override { return location; }

    std::optional<CommunityData> stored;
    std::exception_ptr loadError;
    std::optional<std::filesystem::path> location;
    int loads = 0;
    int saves = 0;
};

}  // namespace lexmoor::fakes
