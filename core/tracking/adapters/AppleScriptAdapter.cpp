#include "tracking/adapters/AppleScriptAdapter.h"

#include <cctype>

#include "model/Log.h"
#include "model/NumberText.h"
#include "tracking/scripting/ScriptError.h"

namespace lexmoor {

namespace {

constexpr std::string_view kSeparator = "|||";
constexpr std::string_view kNoDocument = "NO_DOC";

}  // namespace

std::optional<std::int64_t> AppleScriptAdapter::parseCount(std::string_view field) {
    const auto first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
    // from_chars refuses a leading "+"; one is allowed, and must be followed by a digit so
    // that "+-3" and "++3" stay refused.
    if (field.front() == '+') {
        field.remove_prefix(1);
        if (field.empty() || std::isdigit(static_cast<unsigned char>(field.front())) == 0) {
            return std::nullopt;
        }
    }
    return text::toInteger(field);
}

std::vector<std::string_view> AppleScriptAdapter::splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto found = line.find(kSeparator);
        if (found == std::string_view::npos) {
            fields.push_back(line);
            return fields;
        }
        fields.push_back(line.substr(0, found));
        line.remove_prefix(found + kSeparator.size());
    }
}

std::optional<ActiveDocumentInfo> AppleScriptAdapter::parseDocumentFields(std::string_view line,
                                                                          bool readCounts,
                                                                          bool readPageCount) {
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < 2 || fields[0].empty()) {
        return std::nullopt;
    }
    ActiveDocumentInfo info{.displayName = std::string(fields[0])};
    if (!fields[1].empty()) {
        info.stableIdentifier = std::string(fields[1]);
        info.filePath = info.stableIdentifier;
    }
    if (readCounts && fields.size() >= 4) {
        info.wordCount = parseCount(fields[2]);
        info.characterCount = parseCount(fields[3]);
        if (readPageCount && fields.size() >= 5) {
            info.pageCount = parseCount(fields[4]);
        }
    }
    return info;
}

std::optional<std::string> AppleScriptAdapter::readDocumentLine(
    std::string_view script, std::string_view applicationName) const {
    // Never send a script to an application that is not running: it would start it.
    if (!isApplicationRunning()) {
        return std::nullopt;
    }
    std::optional<std::string> answer;
    try {
        answer = executor_->execute(std::string(script));
    } catch (const ScriptError& error) {
        Log::integrations().error(std::string(applicationName) +
                                  " active document unavailable: " + error.what());
        return std::nullopt;
    }
    if (!answer || *answer == kNoDocument) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace lexmoor
