#include "charts/ChartStyle.h"

#include "design/Theme.h"
#include "model/EnumTable.h"
#include "model/SessionType.h"

namespace lexmoor::app::charts::ChartStyle {
namespace {

QColor rgb(float red, float green, float blue) {
    return QColor::fromRgbF(red, green, blue);
}

// The palette index of each session type's colour, in declaration order: revising takes
// violet and proofreading teal, planning blue and other pink, unlike palette order.
constexpr std::size_t kSessionTypePaletteIndex[] = {0, 1, 3, 2, 4, 6, 5, 7};

}  // namespace

const std::vector<QColor>& palette() {
    // Built once, on first use (thread-safe static initialisation), constant afterwards.
    static const std::vector<QColor> colors{
        design::Theme::ember(),   design::Theme::gold(),    rgb(0.20f, 0.60f, 0.72f),
        rgb(0.55f, 0.40f, 0.78f), rgb(0.28f, 0.62f, 0.40f), rgb(0.85f, 0.45f, 0.60f),
        rgb(0.35f, 0.48f, 0.78f), rgb(0.55f, 0.52f, 0.48f),
    };
    return colors;
}

std::vector<QString> sessionTypeDomain() {
    std::vector<QString> labels;
    for (const SessionType type : allCases<SessionType>()) {
        const std::string_view name = displayName(type);
        labels.push_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return labels;
}

std::vector<QColor> sessionTypeRange() {
    static_assert(std::size(kSessionTypePaletteIndex) == EnumTable<SessionType>::entries.size());
    std::vector<QColor> colors;
    for (const std::size_t index : kSessionTypePaletteIndex) {
        colors.push_back(palette()[index]);
    }
    return colors;
}

std::vector<QColor> paletteRange(std::size_t count) {
    std::vector<QColor> colors;
    colors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back(palette()[i % palette().size()]);
    }
    return colors;
}

ColorScale sessionTypeScale() {
    return ColorScale{sessionTypeDomain(), sessionTypeRange()};
}

}  // namespace lexmoor::app::charts::ChartStyle
