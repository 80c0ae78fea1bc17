#include "service/Response.h"

namespace lexmoor::service {

Response Response::json(const json::Value& value, int status) {
    Response response;
    response.status = status;
    response.body = json::dump(value);
    return response;
}

Response Response::noContent() {
    Response response;
    response.status = 204;
    response.contentType.clear();
    return response;
}

Response Response::html(std::string page, int status) {
    Response response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(page);
    return response;
}

Response Response::error(int status, std::string_view code, std::string_view message) {
    json::Value body = json::Value::object();
    body["error"] = {{"code", std::string(code)}, {"message", std::string(message)}};
    return json(body, status);
}

}  // namespace lexmoor::service
