#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "model/Date.h"

namespace lexmoor {

// Hashes a record's fields in declaration order, so that equal records hash alike. An absent
// optional and an empty list take part too, which keeps (absent, x) apart from (x, absent).
class HashCombiner {
  public:
    template <class T>
    HashCombiner& add(const T& value) {
        mix(hashOf(value));
        return *this;
    }

    std::size_t value() const noexcept { return seed_; }

  private:
    // The boost hash_combine mix.
    void mix(std::size_t hash) noexcept {
        seed_ ^= hash + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2);
    }

    // std::hash<double> already gives 0.0 and -0.0, which compare equal, the same hash.
    static std::size_t hashOf(Date date) { return std::hash<double>{}(date.secondsSince1970()); }

    template <class T>
    static std::size_t hashOf(const std::optional<T>& value) {
        HashCombiner inner;
        inner.add(value.has_value());
        if (value) {
            inner.add(*value);
        }
        return inner.value();
    }

    template <class T>
    static std::size_t hashOf(const std::vector<T>& values) {
        HashCombiner inner;
        inner.add(values.size());
        for (const auto& element : values) {
            inner.add(element);
        }
        return inner.value();
    }

    template <class T>
    static std::size_t hashOf(const T& value) {
        return std::hash<T>{}(value);
    }

    std::size_t seed_ = 0;
};

}  // namespace lexmoor
