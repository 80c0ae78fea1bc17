#include "model/HotkeyConfiguration.h"

namespace lexmoor {

HotkeyConfiguration HotkeyConfiguration::decodeJson(const json::Reader& reader) {
    HotkeyConfiguration result;
    result.keyCode = reader.required<std::uint16_t>("keyCode");
    result.carbonModifiers = reader.required<std::uint32_t>("carbonModifiers");
    result.display = reader.required<std::string>("display");
    result.enabled = reader.required<bool>("enabled");
    return result;
}

void HotkeyConfiguration::encodeJson(json::Writer& writer) const {
    writer.required("keyCode", keyCode);
    writer.required("carbonModifiers", carbonModifiers);
    writer.required("display", display);
    writer.required("enabled", enabled);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::HotkeyConfiguration>::operator()(
    const lexmoor::HotkeyConfiguration& value) const noexcept {
    // Combines the fields in declaration order (the boost hash_combine mix).
    std::size_t seed = 0;
    const auto combine = [&seed](std::size_t hash) {
        seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    combine(std::hash<std::uint16_t>{}(value.keyCode));
    combine(std::hash<std::uint32_t>{}(value.carbonModifiers));
    combine(std::hash<std::string>{}(value.display));
    combine(std::hash<bool>{}(value.enabled));
    return seed;
}
