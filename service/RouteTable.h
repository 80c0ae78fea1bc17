#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Request.h"
#include "service/Response.h"

namespace lexmoor::service {

struct ServiceContext;

// Who may call a route. `signedIn` routes answer 401 "unauthorized" without a live bearer
// token; `open` routes (sign-in, public reads, the update check) answer anyone and still see
// the caller when a live token comes along.
enum class Access { signedIn, open };

using Handler = std::function<Response(const Request&, ServiceContext&)>;

// Method and path pattern to handler. A pattern is "/"-separated; a segment is literal or holds
// one "{name}", optionally between a literal prefix and suffix ("{id}.png"), which matches a
// non-empty decoded segment. Where two patterns match, literal segments win over named ones,
// from the left ("/v1/users/me" over "/v1/users/{username}").
class RouteTable {
  public:
    // Throws LexmoorError::invalidData for a malformed pattern or a method and pattern that
    // are already taken.
    void add(std::string method, std::string_view pattern, Access access, Handler handler);

    struct Match {
        Access access = Access::signedIn;
        const Handler* handler = nullptr;
        std::map<std::string, std::string, std::less<>> parameters;
    };
    struct Lookup {
        // Present when a route has this method and path.
        std::optional<Match> match;
        // Whether some route has this path under another method (405 rather than 404).
        bool pathKnown = false;
    };
    Lookup find(std::string_view method, const std::vector<std::string>& segments) const;

  private:
    struct Segment {
        std::string prefix;
        // Empty for a literal segment, which is then all prefix.
        std::string name;
        std::string suffix;
    };
    struct Route {
        std::string method;
        std::string pattern;
        std::vector<Segment> segments;
        Access access;
        Handler handler;
    };

    static std::optional<std::vector<bool>> matchRoute(
        const Route& route, const std::vector<std::string>& segments,
        std::map<std::string, std::string, std::less<>>* parameters);

    std::vector<Route> routes_;
};

}  // namespace lexmoor::service
