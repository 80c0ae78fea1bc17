#pragma once

#include <QPushButton>
#include <string_view>

namespace lexmoor::app::design {

// The two brand buttons: prominent (filled with the accent) for the primary action, glass
// (a light panel with a faint border) for the others. `large` is the large control size.
class BrandButton final : public QPushButton {
    Q_OBJECT

  public:
    BrandButton(const QString& text, bool prominent, bool large = false,
                std::string_view symbol = {}, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::design
