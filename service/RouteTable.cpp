#include "service/RouteTable.h"

#include "model/LexmoorError.h"

namespace lexmoor::service {

void RouteTable::add(std::string method, std::string_view pattern, Access access, Handler handler) {
    if (pattern.empty() || pattern.front() != '/' || !handler) {
        throw LexmoorError::invalidData("A route pattern begins with \"/\" and has a handler.");
    }
    Route route{std::move(method), std::string(pattern), {}, access, std::move(handler)};
    std::string_view rest = pattern.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view piece = rest.substr(0, slash);
        Segment segment;
        const std::size_t open = piece.find('{');
        if (open == std::string_view::npos) {
            if (piece.find('}') != std::string_view::npos) {
                throw LexmoorError::invalidData("Unbalanced brace in route pattern.");
            }
            segment.prefix = std::string(piece);
        } else {
            const std::size_t close = piece.find('}', open);
            if (close == std::string_view::npos || close == open + 1 ||
                piece.find('{', open + 1) != std::string_view::npos ||
                piece.find('}', close + 1) != std::string_view::npos) {
                throw LexmoorError::invalidData("A route segment holds at most one {name}.");
            }
            segment.prefix = std::string(piece.substr(0, open));
            segment.name = std::string(piece.substr(open + 1, close - open - 1));
            segment.suffix = std::string(piece.substr(close + 1));
        }
        route.segments.push_back(std::move(segment));
        if (slash == std::string_view::npos) {
            break;
        }
        rest = rest.substr(slash + 1);
    }
    for (const Route& existing : routes_) {
        if (existing.method == route.method && existing.pattern == route.pattern) {
            throw LexmoorError::invalidData("Route already registered.");
        }
    }
    routes_.push_back(std::move(route));
}

std::optional<std::vector<bool>> RouteTable::matchRoute(
    const Route& route, const std::vector<std::string>& segments,
    std::map<std::string, std::string, std::less<>>* parameters) {
    if (route.segments.size() != segments.size()) {
        return std::nullopt;
    }
    std::vector<bool> literals;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const Segment& pattern = route.segments[index];
        const std::string& segment = segments[index];
        if (pattern.name.empty()) {
            if (segment != pattern.prefix) {
                return std::nullopt;
            }
            literals.push_back(true);
            continue;
        }
        const std::size_t fixed = pattern.prefix.size() + pattern.suffix.size();
        if (segment.size() <= fixed || !segment.starts_with(pattern.prefix) ||
            !segment.ends_with(pattern.suffix)) {
            return std::nullopt;
        }
        if (parameters != nullptr) {
            (*parameters)[pattern.name] =
                segment.substr(pattern.prefix.size(), segment.size() - fixed);
        }
        literals.push_back(false);
    }
    return literals;
}

RouteTable::Lookup RouteTable::find(std::string_view method,
                                    const std::vector<std::string>& segments) const {
    Lookup lookup;
    const Route* best = nullptr;
    std::vector<bool> bestLiterals;
    for (const Route& route : routes_) {
        auto literals = matchRoute(route, segments, nullptr);
        if (!literals) {
            continue;
        }
        lookup.pathKnown = true;
        if (route.method != method) {
            continue;
        }
        if (best == nullptr || *literals > bestLiterals) {
            best = &route;
            bestLiterals = std::move(*literals);
        }
    }
    if (best != nullptr) {
        Match match;
        match.access = best->access;
        match.handler = &best->handler;
        matchRoute(*best, segments, &match.parameters);
        lookup.match = std::move(match);
    }
    return lookup;
}

}  // namespace lexmoor::service
