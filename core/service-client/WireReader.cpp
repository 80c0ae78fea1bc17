#include "service-client/WireReader.h"

namespace lexmoor::wire {
namespace {

char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperASCII(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string convertFromSnakeCase(std::string_view key) {
    const std::size_t first = key.find_first_not_of('_');
    if (key.find('_') == std::string_view::npos || first == std::string_view::npos) {
        return std::string(key);
    }
    const std::size_t last = key.find_last_not_of('_');
    std::string result(key.substr(0, first));
    result.reserve(key.size());
    bool firstPiece = true;
    std::size_t position = first;
    while (position <= last) {
        std::size_t end = key.find('_', position);
        if (end == std::string_view::npos || end > last + 1) {
            end = last + 1;
        }
        if (end > position) {
            const std::string_view piece = key.substr(position, end - position);
            for (std::size_t i = 0; i < piece.size(); ++i) {
                result.push_back(i == 0 && !firstPiece ? upperASCII(piece[i])
                                                       : lowerASCII(piece[i]));
            }
            firstPiece = false;
        }
        position = end + 1;
    }
    result.append(key.substr(last + 1));
    return result;
}

Reader::Reader(const json::Value& object, std::string path) : path_(std::move(path)) {
    if (!object.is_object()) {
        json::fail(path_, "expected an object");
    }
    members_.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        members_.emplace_back(convertFromSnakeCase(it.key()), &it.value());
    }
}

const json::Value* Reader::find(std::string_view name) const {
    for (const auto& [converted, value] : members_) {
        if (converted == name) {
            return value;
        }
    }
    return nullptr;
}

void failReply(std::string_view detail) {
    std::string message("reply does not fit its form: ");
    message.append(detail);
    throw LexmoorError::invalidData(std::move(message));
}

}  // namespace lexmoor::wire
