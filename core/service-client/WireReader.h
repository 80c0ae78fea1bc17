#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Json.h"
#include "model/LexmoorError.h"

// How the service's replies are read. Every reply object is matched against its wire form
// after the service's snake_case member names are turned into camelCase, so a wire form asks
// for "displayName" and finds "display_name". The conversion is applied when an object is
// opened, one object at a time, and the tree itself is never rewritten: a value that is read
// with its own key names (the published identity) still sees its keys exactly as they came.
//
// Values go through the strict JSON layer: 1.5 or "1" for an integer, a string for a number,
// a number too large for a double, a missing or null required key all fail. Any failure
// anywhere fails the whole reply with one LexmoorError::invalidData, whose message names the
// path of the offending member and never its value.
namespace lexmoor::wire {

// The service's member name as the wire forms spell it: "display_name" → "displayName",
// "views_last_30" → "viewsLast30", "_private_key_" → "_privateKey_"; a name without an
// underscore, or made only of underscores, is returned unchanged. The first piece is
// lower-cased, every later piece gets an upper-case first letter and lower-case rest (ASCII
// letters only; other bytes pass through).
std::string convertFromSnakeCase(std::string_view key);

class Reader;

// A wire form opts in with `static T decodeWire(const wire::Reader&)`.
template <class T>
concept Record = requires(const Reader& reader) {
    { T::decodeWire(reader) } -> std::same_as<T>;
};

// How one value is read. Anything that is not a wire form (numbers, texts, booleans, and
// records with their own JSON form such as the published identity) is read by the strict
// JSON layer with its own key names.
template <class T>
struct Coder {
    static T decode(const json::Value& value, std::string_view path) {
        return json::Coder<T>::decode(value, json::kFileOptions, path);
    }
};

// One reply object, with its member names converted.
class Reader {
  public:
    // Throws invalidData when `object` is not a JSON object.
    explicit Reader(const json::Value& object, std::string path = "$");

    template <class T>
    T required(std::string_view name) const {
        const json::Value* value = find(name);
        const std::string memberPath = json::joinPath(path_, name);
        if (value == nullptr || value->is_null()) {
            json::fail(memberPath, "required key is missing or null");
        }
        return Coder<T>::decode(*value, memberPath);
    }

    // Missing and null both read as absent.
    template <class T>
    std::optional<T> optional(std::string_view name) const {
        const json::Value* value = find(name);
        if (value == nullptr || value->is_null()) {
            return std::nullopt;
        }
        return Coder<T>::decode(*value, json::joinPath(path_, name));
    }

    const std::string& path() const { return path_; }

  private:
    // The first member, in the object's (sorted) key order, whose converted name is `name`;
    // two keys that convert alike ("views_last30", "views_last_30") thus resolve the same
    // way every time.
    const json::Value* find(std::string_view name) const;

    std::vector<std::pair<std::string, const json::Value*>> members_;
    std::string path_;
};

template <Record T>
struct Coder<T> {
    static T decode(const json::Value& value, std::string_view path) {
        return T::decodeWire(Reader(value, std::string(path)));
    }
};

template <class T>
struct Coder<std::vector<T>> {
    static std::vector<T> decode(const json::Value& value, std::string_view path) {
        if (!value.is_array()) {
            json::fail(path, "expected an array");
        }
        std::vector<T> result;
        result.reserve(value.size());
        std::string elementPath;
        for (std::size_t i = 0; i < value.size(); ++i) {
            elementPath.assign(path).append("[").append(std::to_string(i)).append("]");
            result.push_back(Coder<T>::decode(value[i], elementPath));
        }
        return result;
    }
};

// The one failure of a reply that does not fit its form: invalidData with the path.
[[noreturn]] void failReply(std::string_view detail);

// Reads a whole reply body into wire form T. Text that is not JSON, a body that does not fit
// the form, and anything the JSON library might raise all end as one invalidData error; no
// partial value is ever returned. (An empty body fails here too; the service client tells
// that case apart before decoding.)
template <class T>
T decodeReply(std::string_view body) {
    try {
        return Coder<T>::decode(json::parse(body), "$");
    } catch (const LexmoorError& error) {
        failReply(error.message());
    } catch (const json::Value::exception&) {
        failReply("unreadable reply");
    }
}

}  // namespace lexmoor::wire
