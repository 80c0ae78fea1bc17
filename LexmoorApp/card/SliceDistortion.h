#pragma once

#include <QRectF>
#include <QSizeF>
#include <functional>
#include <vector>

class QPainter;

namespace lexmoor::app::card {

// The ripple of hot air drawn without shaders: the content cut into horizontal bands, each
// moved sideways by a sine of its height and the time. The content is rendered once per frame
// into an image and every band is a copy of its stripe.
struct SliceDistortion {
    // Paints the wrapped content at `size` for the frame at `time` seconds.
    using Content = std::function<void(QPainter&, const QSizeF& size, double time)>;

    struct Slice {
        // The band shown, one point taller than the slice so that no seam shows.
        QRectF mask;
        qreal shift = 0;
    };

    static constexpr int kSliceCount = 24;

    // The bands of a W × H area: slice i starts at y = i × H / count and moves
    // sin(time × speed + y / wavelength × 2π) × amplitude points. A wavelength that is not
    // positive, or values that are not finite, leave that term out; no slices for count ≤ 0.
    static std::vector<Slice> slices(QSizeF size, double time, double amplitude, double wavelength,
                                     double speed, int sliceCount = kSliceCount);

    static void paint(QPainter& painter, QSizeF size, double time, double amplitude,
                      double wavelength, double speed, const Content& content,
                      int sliceCount = kSliceCount);
};

}  // namespace lexmoor::app::card
