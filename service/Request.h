#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Json.h"
#include "service/PercentDecoding.h"

namespace lexmoor::service {

// One request as a handler sees it: the raw target as sent, its path split and decoded, the
// route's named segments, the decoded query, the body, and the signed-in caller when a live
// bearer token came with it.
struct Request {
    std::string method;
    // As written on the request line, nothing decoded.
    std::string target;
    // The target before "?", still encoded.
    std::string rawPath;
    std::vector<std::string> segments;
    Fields query;
    // Names as sent; look them up with `header`.
    Fields headers;
    std::string body;
    // The pattern's named segments, decoded ("{username}" → "ann lee").
    std::map<std::string, std::string, std::less<>> parameters;
    // The user of a live bearer token; absent without one.
    std::optional<std::string> callerID;

    // A named segment of the route's pattern. Asking for a name the pattern lacks is a fault
    // of the handler (500).
    const std::string& parameter(std::string_view name) const;
    // The first query value of that name.
    std::optional<std::string> queryValue(std::string_view name) const;
    // The first header of that name, any case.
    std::optional<std::string> header(std::string_view name) const;
    // The token of an "Authorization: Bearer <token>" header (scheme in any case).
    std::optional<std::string> bearerToken() const;
    // The caller's user id; 401 "unauthorized" without a live token.
    const std::string& caller() const;
    // The body as a JSON object through the strict layer; 400 "invalid_request" when it is
    // missing, not JSON or not an object.
    json::Value jsonObject() const;
    // A form-encoded body ("a=1&b=x+y"); 400 "invalid_request" for a bad escape.
    Fields formFields() const;
};

// The first value of that name in decoded fields.
std::optional<std::string> fieldValue(const Fields& fields, std::string_view name);

}  // namespace lexmoor::service
