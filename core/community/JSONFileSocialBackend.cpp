#include "community/JSONFileSocialBackend.h"

#include <string>
#include <system_error>
#include <utility>

#include "model/Json.h"
#include "store/FileIO.h"

namespace lexmoor {

JSONFileSocialBackend::JSONFileSocialBackend(
    std::filesystem::path url, std::shared_ptr<const DateProviding> clock,
    std::function<void(const std::filesystem::path&)> beforeReplace)
    : url_(std::move(url)),
      emptyDocument_(CommunityData::empty(clock->now())),
      beforeReplace_(std::move(beforeReplace)) {}

CommunityData JSONFileSocialBackend::load() {
    std::string contents;
    switch (fileio::readWholeFile(url_, contents)) {
        case fileio::ReadOutcome::missing:
            return emptyDocument_;
        case fileio::ReadOutcome::failed:
            throw std::system_error(std::make_error_code(std::errc::io_error),
                                    "the community file could not be read");
        case fileio::ReadOutcome::read:
            break;
    }
    if (contents.empty()) {
        return emptyDocument_;
    }
    return json::decodeText<CommunityData>(contents, json::kFileOptions);
}

void JSONFileSocialBackend::save(const CommunityData& data) {
    std::error_code error;
    if (url_.has_parent_path()) {
        std::filesystem::create_directories(url_.parent_path(), error);
        if (error) {
            throw std::system_error(error, "the community folder could not be created");
        }
    }
    const std::string text = json::encodeText(data, json::kFileOptions, json::Style::pretty);
    if (!fileio::writeFileAtomically(url_, text, beforeReplace_)) {
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "the community file could not be written");
    }
}

}  // namespace lexmoor
