#include "service-client/linux/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service-client/ServiceAddress.h"

namespace lexmoor {
namespace {

constexpr const char* kCancelled = "The request was cancelled.";
constexpr const char* kTooLarge = "The reply is too large.";
constexpr const char* kTooSlow = "The request took too long.";

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Exchange {
    long status = 0;
    std::string body;
    std::optional<std::string> redirectURL;
};

struct BodySink {
    std::string* body;
    std::optional<std::size_t> limit;
    bool exceeded = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<BodySink*>(target);
    const std::size_t length = size * count;
    if (sink->limit && length > *sink->limit - std::min(*sink->limit, sink->body->size())) {
        // Any count other than `length` makes libcurl stop with a write error.
        sink->exceeded = true;
        return 0;
    }
    sink->body->append(data, length);
    return length;
}

void eraseHeader(std::map<std::string, std::string>& headers, std::string_view name) {
    std::erase_if(
        headers, [&](const auto& entry) { return address::equalsIgnoringCase(entry.first, name); });
}

bool hasHeader(const std::map<std::string, std::string>& headers, std::string_view name) {
    for (const auto& entry : headers) {
        if (address::equalsIgnoringCase(entry.first, name)) {
            return true;
        }
    }
    return false;
}

TransportFailure kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return TransportFailure::cannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return TransportFailure::timedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TransportFailure::nameNotResolved;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_USE_SSL_FAILED:
            return TransportFailure::secureConnection;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return TransportFailure::connectionLost;
        default:
            return TransportFailure::failed;
    }
}

void check(CURLcode code) {
    if (code != CURLE_OK) {
        throw HTTPTransportError(curl_easy_strerror(code));
    }
}

Exchange exchangeOnce(const HTTPRequest& request, const CurlTransport::Options& options,
                      const std::optional<long>& timeoutMilliseconds,
                      const std::optional<std::size_t>& maxBodyBytes, const std::stop_token& stop) {
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        throw HTTPTransportError("The request could not be prepared.");
    }
    CURL* handle = easy.get();
    Exchange exchange;
    char errorText[CURL_ERROR_SIZE] = {};

    check(curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Redirects are followed one hop at a time below, each hop judged like the first address.
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText));
    check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L));
    if (options.caFile) {
        check(curl_easy_setopt(handle, CURLOPT_CAINFO, options.caFile->c_str()));
    }
    check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimitBytes));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSeconds));
    if (timeoutMilliseconds) {
        check(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, *timeoutMilliseconds));
    }
    BodySink sink{&exchange.body, maxBodyBytes};
    if (maxBodyBytes) {
        // Refuses an announced length at once; the sink counts what arrives either way.
        check(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(std::min<std::size_t>(
                                   *maxBodyBytes, std::numeric_limits<curl_off_t>::max()))));
    }
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink));

    const auto& method = request.method;
    if (request.body) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(request.body->size())));
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data()));
        if (method != "POST") {
            check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str()));
        }
    } else if (method == "POST") {
        // A POST without a body: an empty one, never read from standard input.
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0}));
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, ""));
    } else if (method != "GET") {
        check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    std::vector<std::string> lines;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way of sending a header whose value is empty.
        lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }
    // Large bodies go at once: no waiting for a "100 Continue" the service never sends.
    lines.emplace_back("Expect:");
    // libcurl would otherwise add a form type to every POST.
    if (!hasHeader(request.headers, "Content-Type")) {
        lines.emplace_back("Content-Type:");
    }
    if (!hasHeader(request.headers, "Accept")) {
        lines.emplace_back("Accept:");
    }
    curl_slist* rawList = nullptr;
    for (const auto& line : lines) {
        curl_slist* next = curl_slist_append(rawList, line.c_str());
        if (next == nullptr) {
            curl_slist_free_all(rawList);
            throw HTTPTransportError("The request could not be prepared.");
        }
        rawList = next;
    }
    const std::unique_ptr<curl_slist, ListDeleter> headerList(rawList);
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get()));

    const auto started = std::chrono::steady_clock::now();
    if (curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        throw HTTPTransportError("The request could not be prepared.");
    }
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() { curl_multi_remove_handle(multi, easy); }
    } detach{multi.get(), handle};

    {
        // Declared after the handles, so it is gone before they are.
        const std::stop_callback wake(stop, [target = multi.get()] { curl_multi_wakeup(target); });
        int running = 1;
        while (running > 0) {
            if (stop.stop_requested()) {
                throw HTTPTransportError(kCancelled);
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                throw HTTPTransportError("The request failed.");
            }
            if (running > 0 &&
                curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
                throw HTTPTransportError("The request failed.");
            }
        }
    }
    if (stop.stop_requested()) {
        throw HTTPTransportError(kCancelled);
    }
    int pending = 0;
    CURLcode result = CURLE_OK;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
            result = message->data.result;
        }
    }
    if (sink.exceeded || result == CURLE_FILESIZE_EXCEEDED) {
        throw HTTPTransportError(kTooLarge);
    }
    // The whole exchange's limit says so in plain words; curl's own text counts bytes. curl
    // runs its timers on whole milliseconds and may end the exchange a little before the limit
    // by this clock, hence the margin.
    constexpr auto kTimerMargin = std::chrono::milliseconds(20);
    if (result == CURLE_OPERATION_TIMEDOUT && timeoutMilliseconds &&
        std::chrono::steady_clock::now() - started >=
            std::chrono::milliseconds(*timeoutMilliseconds) - kTimerMargin) {
        throw HTTPTransportError(kTooSlow);
    }
    if (result != CURLE_OK) {
        throw HTTPTransportError(
            errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(result)),
            kindOf(result));
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &exchange.status);
    if (exchange.status < 100 || exchange.status > 999) {
        throw HTTPTransportError("The server's reply is not an HTTP reply.");
    }
    char* location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
        exchange.redirectURL = location;
    }
    return exchange;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

void CurlTransport::initializeGlobally() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(std::move(options)) {
    initializeGlobally();
}

HTTPResponse CurlTransport::send(const HTTPRequest& request, const RequestOptions& limits,
                                 std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    if (limits.totalTimeoutMilliseconds) {
        deadline = Clock::now() + std::chrono::milliseconds(*limits.totalTimeoutMilliseconds);
    }
    // Each hop gets what is left of the request's time, never more than the transport's own
    // limit of one exchange.
    const auto hopTimeout = [&]() -> std::optional<long> {
        std::optional<long> timeout = options_.totalTimeoutMilliseconds;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now())
                    .count();
            if (left <= 0) {
                throw HTTPTransportError(kTooSlow, TransportFailure::timedOut);
            }
            const long remaining = static_cast<long>(std::min<long long>(left, LONG_MAX));
            timeout = timeout ? std::min(*timeout, remaining) : remaining;
        }
        return timeout;
    };
    HTTPRequest current = request;
    auto currentAddress = address::parse(current.url);
    for (int hop = 0;; ++hop) {
        if (!currentAddress ||
            (currentAddress->scheme != "http" && currentAddress->scheme != "https")) {
            throw HTTPTransportError("Only http and https addresses can be requested.");
        }
        Exchange exchange =
            exchangeOnce(current, options_, hopTimeout(), limits.maxBodyBytes, stop);
        if (!isRedirect(exchange.status) || !exchange.redirectURL) {
            return {static_cast<int>(exchange.status), std::move(exchange.body)};
        }
        if (hop >= options_.maxRedirects) {
            throw HTTPTransportError("Too many redirects.");
        }
        auto next = address::parse(*exchange.redirectURL);
        if (!next) {
            throw HTTPTransportError("The server redirected to an invalid address.");
        }
        if (options_.redirectRule) {
            if (auto refused = options_.redirectRule(*next)) {
                throw HTTPTransportError(*refused);
            }
        }
        if (limits.hopFilter) {
            if (auto refused = limits.hopFilter(*next)) {
                throw HTTPTransportError(*refused);
            }
        }
        // 303 always, and 301 or 302 after a POST, go on as GET without a body; 307 and 308
        // repeat the request as it was.
        const bool becomesGet =
            exchange.status == 303 ||
            ((exchange.status == 301 || exchange.status == 302) && current.method == "POST");
        if (becomesGet) {
            if (current.method != "HEAD") {
                current.method = "GET";
            }
            current.body.reset();
            eraseHeader(current.headers, "Content-Type");
        }
        // The token belongs to the service's origin alone.
        if (!address::sameOrigin(*currentAddress, *next)) {
            eraseHeader(current.headers, "Authorization");
        }
        current.url = next->url;
        currentAddress = std::move(next);
    }
}

}  // namespace lexmoor
