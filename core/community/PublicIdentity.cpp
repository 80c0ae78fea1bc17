#include "community/PublicIdentity.h"

#include "model/HashCombine.h"

namespace lexmoor {
namespace {

using Key = PublicIdentity::CodingKeys;

constexpr std::string_view key(Key value) {
    return rawValue(value);
}

}  // namespace

json::Value PublicIdentity::serverPayload() const {
    json::Value payload = json::Value::object();
    const auto put = [&payload](Key name, const std::optional<std::string>& text) {
        if (text) {
            payload[std::string(key(name))] = *text;
        }
    };
    put(Key::title, title);
    put(Key::archetype, archetype);
    put(Key::timeOfDay, timeOfDay);
    put(Key::symbol, symbol);
    put(Key::dnaName, dnaName);
    if (seed) {
        payload[std::string(key(Key::seed))] = *seed;
    }
    return payload;
}

PublicIdentity PublicIdentity::decodeJson(const json::Reader& reader) {
    return PublicIdentity{
        .title = reader.optional<std::string>(key(Key::title)),
        .archetype = reader.optional<std::string>(key(Key::archetype)),
        .timeOfDay = reader.optional<std::string>(key(Key::timeOfDay)),
        .symbol = reader.optional<std::string>(key(Key::symbol)),
        .dnaName = reader.optional<std::string>(key(Key::dnaName)),
        .seed = reader.optional<std::uint64_t>(key(Key::seed)),
    };
}

void PublicIdentity::encodeJson(json::Writer& writer) const {
    writer.optional(key(Key::title), title);
    writer.optional(key(Key::archetype), archetype);
    writer.optional(key(Key::timeOfDay), timeOfDay);
    writer.optional(key(Key::symbol), symbol);
    writer.optional(key(Key::dnaName), dnaName);
    writer.optional(key(Key::seed), seed);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::PublicIdentity>::operator()(
    const lexmoor::PublicIdentity& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.title)
        .add(value.archetype)
        .add(value.timeOfDay)
        .add(value.symbol)
        .add(value.dnaName)
        .add(value.seed)
        .value();
}
