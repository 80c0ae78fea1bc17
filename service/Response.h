#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Json.h"

namespace lexmoor::service {

// What a handler answers.
struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    // Compact JSON text of `value` (sorted keys, as the strict layer writes it).
    static Response json(const json::Value& value, int status = 200);
    static Response noContent();
    static Response html(std::string page, int status = 200);
    // {"error": {"code", "message"}}.
    static Response error(int status, std::string_view code, std::string_view message);
};

}  // namespace lexmoor::service
