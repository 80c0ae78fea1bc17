#pragma once

#include "design/ColorScheme.h"

namespace lexmoor::testing {

// The desktop's light or dark preference, set by the test.
class FakeColorSchemeSource final : public app::design::ColorSchemeSource {
  public:
    explicit FakeColorSchemeSource(
        app::design::ColorScheme scheme = app::design::ColorScheme::light)
        : scheme_(scheme) {}

    app::design::ColorScheme current() const override { return scheme_; }

    void set(app::design::ColorScheme scheme) {
        if (scheme != scheme_) {
            scheme_ = scheme;
            Q_EMIT changed(scheme);
        }
    }

  private:
    app::design::ColorScheme scheme_;
};

}  // namespace lexmoor::testing
