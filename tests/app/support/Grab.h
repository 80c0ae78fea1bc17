#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace lexmoor::testing {

// The widget as a user sees it: laid out at `size`, at scale 1, with the application's pinned
// fonts, its background filled as grab() fills it.
QImage grab(QWidget& widget, QSize size = {1280, 900});

// The widget drawn into a transparent ARGB32 premultiplied image at its current size (or
// `size` when given), without its background: alpha probes read what the widget itself paints.
QImage renderTransparent(QWidget& widget, QSize size = {});

// The most opaque pixel of `image` (transparent for an empty one): the ink a one-colour symbol
// is drawn in.
QColor inkOf(const QImage& image);

// Writes `image` as `name`.png into the test artifacts folder (made when missing) and returns
// the file's path; empty, with a test failure, when it cannot be written.
QString saveArtifact(const QImage& image, const QString& name);

// The folder saveArtifact() writes into.
QString artifactsFolder();

// The pinned fonts, installed once per process; grab() calls it.
void pinFonts();

}  // namespace lexmoor::testing
