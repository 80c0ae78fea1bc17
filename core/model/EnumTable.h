#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace lexmoor {

// A closed enumeration describes itself with one table, its cases in declaration order:
//
//   template <> struct EnumTable<ProjectType> {
//       static constexpr std::array entries{
//           EnumEntry<ProjectType>{ProjectType::novel, "novel", "Novel"}, ...};
//   };
//
// The stored (raw) value is text, or an integer for an enumeration that stores one
// (IntEnumEntry). Everything generic (raw values, display names, all cases, JSON) works
// from that table.
template <class E>
struct EnumEntry {
    E value;
    std::string_view raw;
    std::string_view display;
};

template <class E>
struct IntEnumEntry {
    E value;
    int raw;
    std::string_view display;
};

template <class E>
struct EnumTable;

template <class E>
concept TabledEnum = std::is_enum_v<E> && requires {
    EnumTable<E>::entries;
};

template <TabledEnum E>
using EnumRaw = std::remove_cvref_t<decltype(EnumTable<E>::entries[0].raw)>;

template <class E>
concept TextEnum = TabledEnum<E> && std::same_as<EnumRaw<E>, std::string_view>;

template <class E>
concept IntegerEnum = TabledEnum<E> && std::same_as < EnumRaw<E>,
int > ;

namespace detail {
template <TabledEnum E>
constexpr const auto& enumEntry(E value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value) {
            return entry;
        }
    }
    // Every case is in its table (a test walks them); an out-of-range value cast into the
    // enumeration reads as the first case rather than reaching past the table.
    return EnumTable<E>::entries[0];
}
}  // namespace detail

template <TabledEnum E>
constexpr EnumRaw<E> rawValue(E value) {
    return detail::enumEntry(value).raw;
}

template <TabledEnum E>
constexpr std::string_view displayName(E value) {
    return detail::enumEntry(value).display;
}

// The case whose stored value equals `raw` exactly (whole text, case-sensitive), or none.
template <TabledEnum E>
constexpr std::optional<E> enumFromRaw(EnumRaw<E> raw) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.raw == raw) {
            return entry.value;
        }
    }
    return std::nullopt;
}

template <TabledEnum E>
constexpr auto allCases() {
    constexpr std::size_t count = EnumTable<E>::entries.size();
    std::array<E, count> cases{};
    for (std::size_t i = 0; i < count; ++i) {
        cases[i] = EnumTable<E>::entries[i].value;
    }
    return cases;
}

}  // namespace lexmoor
