#include "service/Request.h"

#include <algorithm>
#include <cctype>

#include "model/LexmoorError.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<std::string> fieldValue(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

const std::string& Request::parameter(std::string_view name) const {
    const auto found = parameters.find(name);
    if (found == parameters.end()) {
        throw ServiceError(500, "internal", "The route has no segment of that name.");
    }
    return found->second;
}

std::optional<std::string> Request::queryValue(std::string_view name) const {
    return fieldValue(query, name);
}

std::optional<std::string> Request::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Request::bearerToken() const {
    const auto value = header("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    if (!value || value->size() < scheme.size() ||
        !equalIgnoringCase(std::string_view(*value).substr(0, scheme.size()), scheme)) {
        return std::nullopt;
    }
    return value->substr(scheme.size());
}

const std::string& Request::caller() const {
    if (!callerID) {
        throw ServiceError::unauthorized();
    }
    return *callerID;
}

json::Value Request::jsonObject() const {
    json::Value value;
    try {
        value = json::parse(body);
    } catch (const LexmoorError&) {
        throw ServiceError::invalidRequest("The body is not valid JSON.");
    }
    if (!value.is_object()) {
        throw ServiceError::invalidRequest("The body must be a JSON object.");
    }
    return value;
}

Fields Request::formFields() const {
    auto fields = decodedFields(body);
    if (!fields) {
        throw ServiceError::invalidRequest("The form is not properly encoded.");
    }
    return std::move(*fields);
}

}  // namespace lexmoor::service
