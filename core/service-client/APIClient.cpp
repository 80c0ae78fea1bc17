#include "service-client/APIClient.h"

#include <charconv>
#include <cmath>

#include "model/DisplayText.h"
#include "model/Log.h"
#include "service-client/ServiceAddress.h"

namespace lexmoor {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The JSON library would write null for NaN and replace bytes that are not UTF-8, sending
// something other than what the caller gave; such a body is refused before anything is sent.
void checkWritable(const json::Value& value, const std::string& path) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        json::fail(path, "cannot write a non-finite number");
    }
    if (value.is_string() && !isValidUTF8(value.get_ref<const std::string&>())) {
        json::fail(path, "text is not UTF-8");
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            checkWritable(value[i], path + "[" + std::to_string(i) + "]");
        }
    }
    if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            if (!isValidUTF8(key)) {
                json::fail(path, "a member name is not UTF-8");
            }
            checkWritable(element, json::joinPath(path, key));
        }
    }
}

// A failed call's reply: {"error": {"code": text?, "message": text?}}. An "error" that is
// missing, null or not an object, or a member that is not text, means the envelope is not read.
struct EnvelopeBody {
    std::optional<std::string> code;
    std::optional<std::string> message;
    static EnvelopeBody decodeWire(const wire::Reader& reader) {
        return {reader.optional<std::string>("code"), reader.optional<std::string>("message")};
    }
};

struct Envelope {
    EnvelopeBody error;
    static Envelope decodeWire(const wire::Reader& reader) {
        return {reader.required<EnvelopeBody>("error")};
    }
};

}  // namespace

APIClient::APIClient(PlatformConfiguration configuration, std::shared_ptr<HTTPTransport> transport,
                     Limits limits)
    : configuration_(std::move(configuration)), transport_(std::move(transport)), limits_(limits) {}

std::optional<std::string> APIClient::authToken() const {
    std::lock_guard guard(lock_);
    return authToken_;
}

void APIClient::setAuthToken(std::optional<std::string> token) {
    std::lock_guard guard(lock_);
    authToken_ = std::move(token);
}

HTTPRequest APIClient::makeRequest(std::string_view method, std::string_view path,
                                   const std::optional<json::Value>& body) const {
    const auto base = address::parse(configuration_.apiBaseURL);
    const auto url = base ? address::resolve(configuration_.apiBaseURL, path) : std::nullopt;
    // A path may name a different place only on the base's own origin: the token goes nowhere
    // else.
    if (!url || !address::sameOrigin(*base, *url)) {
        throw APIError(std::nullopt, std::nullopt, address::kInvalidURL);
    }
    if (auto refused = address::refusal(*url)) {
        throw APIError(std::nullopt, std::nullopt, *refused);
    }

    HTTPRequest request{std::string(method), url->url, {{"Accept", "application/json"}}, {}};
    if (body) {
        if (!body->is_object()) {
            json::fail("$", "a request body must be a JSON object");
        }
        checkWritable(*body, "$");
        request.headers.emplace("Content-Type", "application/json");
        request.body = json::dump(*body);
    }
    if (auto token = authToken()) {
        request.headers.emplace("Authorization", "Bearer " + *token);
    }
    return request;
}

std::string APIClient::perform(std::string_view method, std::string_view path,
                               const std::optional<json::Value>& body, std::stop_token stop,
                               wire::ReplySize size) {
    return send(makeRequest(method, path, body), stop, size);
}

std::string APIClient::performAs(const std::string& token, std::string_view method,
                                 std::string_view path, std::stop_token stop) {
    HTTPRequest request = makeRequest(method, path, std::nullopt);
    request.headers.insert_or_assign("Authorization", "Bearer " + token);
    return send(request, stop, wire::ReplySize::record);
}

std::string APIClient::send(const HTTPRequest& request, std::stop_token stop,
                            wire::ReplySize size) {
    HTTPTransport::RequestOptions options;
    options.maxBodyBytes =
        size == wire::ReplySize::postList ? limits_.postListReplyBytes : limits_.recordReplyBytes;
    options.totalTimeoutMilliseconds = static_cast<long>(limits_.totalTime.count());
    HTTPResponse response;
    try {
        response = transport_->send(request, options, stop);
    } catch (const HTTPTransportError& failure) {
        if (failure.kind() == TransportFailure::described) {
            throw APIError(std::nullopt, std::nullopt, failure.what());
        }
        // The library's words ("Failed to connect to 127.0.0.1 port 8787 after 10 ms") help
        // whoever reads the log, not the writer.
        Log::account().notice(request.method + " to the service at " +
                              configuration_.apiBaseURL + " failed: " + failure.what());
        throw APIError(std::nullopt, std::nullopt,
                       describeTransportFailure(failure.kind(), configuration_.apiBaseURL));
    } catch (const std::exception& failure) {
        throw APIError(std::nullopt, std::nullopt, failure.what());
    }
    if (response.statusCode >= 200 && response.statusCode <= 299) {
        return std::move(response.data);
    }
    throw decodeError(response.statusCode, response.data);
}

APIError APIClient::decodeError(int statusCode, const std::string& body) {
    try {
        const auto envelope = wire::decodeReply<Envelope>(body);
        // Screens and logs see the service's words only on one line, without controls or
        // reordering marks, and never more than a few lines' worth.
        if (!envelope.error.message) {
            return {statusCode, envelope.error.code, "Request failed."};
        }
        std::string message =
            text::singleLineForDisplay(*envelope.error.message, kMaxMessageCharacters);
        if (message.empty() && !envelope.error.message->empty()) {
            message = "Request failed.";
        }
        return {statusCode, envelope.error.code, std::move(message)};
    } catch (const LexmoorError&) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, statusCode).ptr;
        return {statusCode, std::nullopt, "Request failed (" + std::string(digits, end) + ")."};
    }
}

std::string APIClient::describeTransportFailure(TransportFailure kind,
                                                std::string_view serviceAddress) {
    std::string where(serviceAddress);
    if (const auto parts = address::parse(serviceAddress)) {
        where = parts->scheme + "://" + parts->host;
        const bool ownPort = (parts->scheme == "http" && parts->port == "80") ||
                             (parts->scheme == "https" && parts->port == "443");
        if (!ownPort) {
            where += ":" + parts->port;
        }
    }
    const std::string service = "Quorvane's service at " + where;
    switch (kind) {
        case TransportFailure::cannotConnect:
            return service + " could not be reached.";
        case TransportFailure::timedOut:
            return service + " did not answer in time.";
        case TransportFailure::nameNotResolved:
            return service + " could not be found. Check the network connection.";
        case TransportFailure::secureConnection:
            return "A secure connection to " + service + " could not be made.";
        case TransportFailure::connectionLost:
            return "The connection to " + service + " broke off before it answered.";
        case TransportFailure::described:
        case TransportFailure::failed:
            break;
    }
    return "The request to " + service + " failed.";
}

}  // namespace lexmoor
