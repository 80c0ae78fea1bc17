#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Contrast.h"
#include "app/support/Grab.h"
#include "design/ColorScheme.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/Glass.h"

namespace lexmoor::testing {

// The widget on a window-coloured backdrop, as a user sees it.
inline QImage renderOpaque(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline void saveDesignArtifact(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/design"));
    EXPECT_TRUE(image.save(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/design/") + name));
}

// Components of two colours agree within `tolerance` (colours keep 16 bits per channel).
inline ::testing::AssertionResult colourNear(const QColor& actual, double red, double green,
                                             double blue, double alpha = 1.0,
                                             double tolerance = 0.002) {
    const double got[] = {actual.redF(), actual.greenF(), actual.blueF(), actual.alphaF()};
    const double wanted[] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(got[i] - wanted[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                   << "), wanted (" << red << ", " << green << ", " << blue << ", " << alpha << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A pixel of a premultiplied picture, unpremultiplied.
inline QColor pixelAt(const QImage& image, int x, int y) {
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

// The middle of a focus ring's 2 px band above, below, before and after an `outline` of this
// size, from its top left: past the 1 px gap of page around it.
inline std::array<QPoint, 4> ringBand(QSize outline) {
    const int w = outline.width();
    const int h = outline.height();
    return {{{w / 2, -2}, {w / 2, h + 1}, {-2, h / 2}, {w + 1, h / 2}}};
}

// Whether `picture` of `window` shows the whole focus ring around `outline` (a switch, a
// button, the glass of a field) in the ring colour, none of it cut off by what holds it.
inline ::testing::AssertionResult showsRingAround(const QImage& picture, const QWidget& window,
                                                  const QWidget& outline) {
    const QColor ring = app::design::focusRingColour(outline.palette());
    const QPoint origin = outline.mapTo(&window, QPoint());
    for (const QPoint& band : ringBand(outline.size())) {
        const QPoint at = origin + band;
        if (!picture.rect().contains(at)) {
            return ::testing::AssertionFailure() << "ring outside the picture";
        }
        const QColor seen = pixelAt(picture, at.x(), at.y());
        if (!colourNear(seen, ring.redF(), ring.greenF(), ring.blueF(), 1.0, 0.06)) {
            return ::testing::AssertionFailure()
                   << "at " << band.x() << "," << band.y() << " "
                   << seen.name(QColor::HexArgb).toStdString() << ", not the ring's "
                   << ring.name().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Brings the keyboard focus to `target` in its active window as a writer does, by Tab: a
// step back and forward again.
inline void tabTo(QWidget& target) {
    target.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&target, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// --- Keyboard focus that reads, and Tab in reading order ---

// What `widget` is, for a message: its class, its name and what it says.
inline std::string describeControl(const QWidget& widget) {
    std::string text = widget.metaObject()->className();
    if (!widget.objectName().isEmpty()) {
        text += " \"" + widget.objectName().toStdString() + "\"";
    }
    QString says;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        says = button->text();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        says = line->placeholderText();
    } else if (const auto* picker = qobject_cast<const QComboBox*>(&widget)) {
        says = picker->currentText();
    }
    if (!says.isEmpty()) {
        text += " (" + says.toStdString() + ")";
    }
    return text;
}

// The controls Tab can reach inside `area`, in the order of the focus chain: shown in their
// window (scrolled out of sight or not), enabled, taking focus by Tab and keeping it.
inline std::vector<QPointer<QWidget>> tabStopsIn(QWidget& area) {
    QWidget& window = *area.window();
    std::vector<QPointer<QWidget>> stops;
    for (QWidget* widget = area.nextInFocusChain(); widget != &area && stops.size() < 500;
         widget = widget->nextInFocusChain()) {
        if (area.isAncestorOf(widget) && widget->isVisibleTo(&window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            widget->focusProxy() == nullptr) {
            stops.emplace_back(widget);
        }
    }
    return stops;
}

// What the writer sees as the control: what its focus ring goes around (FocusRing), else the
// glass a field or picker stands in (a glass surface whose one tab stop it is), else the control
// itself.
inline QWidget& outlineOf(QWidget& stop) {
    if (const auto* ring = app::design::FocusRing::of(stop);
        ring != nullptr && ring->outline() != nullptr) {
        return *ring->outline();
    }
    if (auto* glass = qobject_cast<app::design::GlassSurface*>(stop.parentWidget())) {
        int inside = 0;
        for (const QWidget* child : glass->findChildren<QWidget*>()) {
            // A picker's list is a window of its own, not part of the glass.
            inside += child->window() == glass->window() && child->isVisibleTo(glass) &&
                      (child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                      child->focusProxy() == nullptr;
        }
        if (inside == 1) {
            return *glass;
        }
    }
    return stop;
}

// How far beyond what it marks a control's focus may draw and still count: its ring's reach
// and a little more.
inline constexpr int kFocusReach = 6;

// Brings `widget` whole into sight in every scroll area around it, as Tab does
// (FocusScroller): what the writer sees as the control, with room for its focus ring; in a
// list, its current row too.
inline void scrollIntoSight(QWidget& widget) {
    if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
        if (view->currentIndex().isValid()) {
            view->scrollTo(view->currentIndex());
        }
    }
    app::design::FocusScroller::reveal(widget);
    QCoreApplication::processEvents();
}

// The part of `widget` in sight, in `window`'s coordinates: what every widget around it leaves
// of it. (Its visible region leaves out what its own children cover, all of a scroll area.)
inline QRect seenIn(const QWidget& widget, const QWidget& window) {
    QRect seen(widget.mapTo(&window, QPoint()), widget.size());
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !seen.isEmpty();
         up = up->parentWidget()) {
        seen &= QRect(up->mapTo(&window, QPoint()), up->size());
        if (up == &window) {
            break;
        }
    }
    return seen.isEmpty() ? QRect() : seen;
}

// What the keyboard's focus marks, in `window`'s coordinates: a list's current row (a list
// shows its focus there), else the control's outline as far as it is in sight.
inline QRect focusedFrame(QWidget& stop, const QWidget& window) {
    if (auto* view = qobject_cast<QAbstractItemView*>(&stop);
        view != nullptr && view->currentIndex().isValid()) {
        const QRect row = view->visualRect(view->currentIndex()) & view->viewport()->rect();
        return row.isEmpty() ? QRect()
                             : QRect(view->viewport()->mapTo(&window, row.topLeft()), row.size());
    }
    return seenIn(outlineOf(stop), window);
}

// Whether `widget`, with room for its focus around it, fits in the innermost scroll area
// around it (else its window): there it can show whole.
inline bool fitsItsView(const QWidget& widget) {
    QSize view = widget.window()->size();
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(up)) {
            view = scroll->viewport()->size();
            break;
        }
    }
    return widget.width() + 2 * kFocusReach <= view.width() &&
           widget.height() + 2 * kFocusReach <= view.height();
}

// The roundest corner of the design, a card's: no control is rounder, short of a capsule.
inline constexpr double kRoundestCorner = 16;

// The area of a 2 px thick band along the inside of the perimeter of a `size` rectangle, its
// corners rounded as far as a control's go (a capsule, or the design's roundest corner): the
// least a focus indicator covers by the WCAG 2.2 measure, asking no rounded control for pixels
// its corners do not have.
inline int perimeterBandArea(QSize size) {
    const double width = size.width();
    const double height = size.height();
    if (width <= 4 || height <= 4) {
        return size.width() * size.height();
    }
    const double radius = std::min({width / 2, height / 2, kRoundestCorner});
    const double inner = radius - 2;
    const double cornersLost = (4 - 3.14159265358979) * (radius * radius - inner * inner);
    return static_cast<int>(std::ceil(4 * width + 4 * height - 16 - cornersLost));
}

// `area` of `window` as a user sees it, on the window's colour.
inline QImage renderPart(QWidget& window, const QRect& area) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(window.palette().color(QPalette::Window));
    window.render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
    return image;
}

// The controls Tab reaches inside `area`, in its active window, whose keyboard focus does not
// read, each with what was found. Each is given the focus by Tab (tabTo) and measured where Tab
// leaves it: the application scrolls a control Tab focuses into sight itself (FocusScroller),
// so one that Tab leaves out of sight, whole or in part, is listed as such. Focus reads when the
// pixels it changes by 3:1 or more (the contrast of the focused colour with the unfocused one,
// as WCAG 2.2 measures a focus indicator), on the control or within kFocusReach of it, cover at
// least a 2 px band along the control's perimeter (perimeterBandArea): the perimeter of its
// glass for a field or picker, of the current row for a list.
inline std::vector<std::string> tabStopsWithoutVisibleFocus(QWidget& area) {
    QWidget& window = *area.window();
    std::vector<std::string> unseen;
    for (const QPointer<QWidget>& stop : tabStopsIn(area)) {
        if (stop.isNull()) {
            continue;
        }
        tabTo(*stop);
        QCoreApplication::processEvents();
        if (stop.isNull()) {
            continue;
        }
        if (!stop->hasFocus()) {
            unseen.push_back(describeControl(*stop) + ": Tab does not bring the focus to it");
            continue;
        }
        const QWidget& outline = qobject_cast<QAbstractItemView*>(stop.data()) != nullptr
                                     ? static_cast<QWidget&>(*stop)
                                     : outlineOf(*stop);
        const QRect seen = seenIn(outline, window);
        const QRect around =
            seen.adjusted(-kFocusReach, -kFocusReach, kFocusReach, kFocusReach) & window.rect();
        if (seen.isEmpty()) {
            unseen.push_back(describeControl(*stop) + ": out of sight where Tab leaves it");
            continue;
        }
        // Its focus, measured on a part, would count for the whole.
        if (seen.size() != outline.size() && fitsItsView(outline)) {
            unseen.push_back(describeControl(*stop) + ": only " + std::to_string(seen.width()) +
                             " x " + std::to_string(seen.height()) + " of its " +
                             std::to_string(outline.width()) + " x " +
                             std::to_string(outline.height()) + " in sight where Tab leaves it");
            continue;
        }
        const QImage with = renderPart(window, around);
        const QRect frame = focusedFrame(*stop, window);
        // The same place without the focus (clearing it scrolls nothing), then the focus back
        // where Tab left it.
        stop->clearFocus();
        QCoreApplication::processEvents();
        const QImage without = renderPart(window, around);
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QRect counted =
            frame.adjusted(-kFocusReach, -kFocusReach, kFocusReach, kFocusReach) & around;
        int reading = 0;
        double best = 1;
        for (int y = counted.top(); y <= counted.bottom(); ++y) {
            for (int x = counted.left(); x <= counted.right(); ++x) {
                const QRgb now = with.pixel(x - around.left(), y - around.top());
                const QRgb before = without.pixel(x - around.left(), y - around.top());
                if (now == before) {
                    continue;
                }
                const double contrast = contrastRatio(QColor(now), QColor(before));
                best = std::max(best, contrast);
                reading += contrast >= 3.0 ? 1 : 0;
            }
        }
        const int needed = perimeterBandArea(frame.size());
        if (frame.isEmpty() || reading < needed) {
            char found[160];
            std::snprintf(found, sizeof found,
                          ": %d px changed by 3:1 or more, %d needed (a 2 px band around its "
                          "%d x %d at %d,%d); best contrast %.2f:1",
                          reading, needed, frame.width(), frame.height(), frame.x(), frame.y(),
                          best);
            unseen.push_back(describeControl(*stop) + found);
        }
    }
    return unseen;
}

// The page `one` and `other` both read on: the content of the innermost scroll area holding
// both, else their window.
inline const QWidget& sharedPage(const QWidget& one, const QWidget& other) {
    for (const QWidget* up = one.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (const auto* scroll = qobject_cast<const QScrollArea*>(up);
            scroll != nullptr && scroll->widget() != nullptr &&
            scroll->widget()->isAncestorOf(&one) && scroll->widget()->isAncestorOf(&other)) {
            return *scroll->widget();
        }
    }
    return *one.window();
}

// Where `widget` lies on `page`, in the page's own coordinates (a scroll area's content keeps
// its places however it is scrolled), a scroll area between them standing for all it holds:
// its content reads where the area stands.
inline QRect placeOn(const QWidget& widget, const QWidget& page) {
    const QWidget* stand = &widget;
    for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &page;
         up = up->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(up) != nullptr) {
            stand = up;
        }
    }
    return {stand->mapTo(&page, QPoint()), stand->size()};
}

// Whether `next` comes after `previous` in reading order: inside it (a scroll area, then what
// it holds), below it, or on its line (their heights overlap by half the smaller one) and
// after it from left to right.
inline bool readsAfter(const QWidget& previous, const QWidget& next) {
    if (previous.isAncestorOf(&next) || next.isAncestorOf(&previous)) {
        return previous.isAncestorOf(&next);
    }
    const QWidget& page = sharedPage(previous, next);
    const QRect before = placeOn(previous, page);
    const QRect after = placeOn(next, page);
    if (before == after) {
        // Two stops in one scroll area, read where the area stands: its own order holds.
        return true;
    }
    const int overlap =
        std::min(before.bottom(), after.bottom()) - std::max(before.top(), after.top()) + 1;
    if (2 * overlap >= std::min(before.height(), after.height())) {
        return after.center().x() > before.center().x();
    }
    return after.center().y() > before.center().y();
}

// Where Tab leaves the reading order inside `area`, in its active window: Tab, pressed from the
// first stop, must reach every stop (tabStopsIn), top to bottom and left to right within a line
// by their places on the page (readsAfter), and Shift+Tab must walk the same chain backwards.
inline std::vector<std::string> tabOrderOutOfReadingOrder(QWidget& area) {
    QWidget& window = *area.window();
    const std::vector<QPointer<QWidget>> stops = tabStopsIn(area);
    std::vector<std::string> problems;
    if (stops.size() < 2) {
        return problems;
    }
    const auto isStop = [&stops](const QWidget* widget) {
        return std::find(stops.begin(), stops.end(), widget) != stops.end();
    };
    // Where a stop reads: on the page of the innermost scroll area holding it.
    const auto where = [](const QWidget& widget) {
        const QRect place = placeOn(widget, sharedPage(widget, widget));
        return describeControl(widget) + " at " + std::to_string(place.x()) + "," +
               std::to_string(place.y());
    };
    // Walks from `from` with `key` until focus comes back to `from` or to `until`, collecting the
    // stops met on the way.
    const auto walk = [&](QWidget* from, QWidget* until, Qt::Key key) {
        std::vector<QWidget*> met{from};
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        from->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        const int presses = static_cast<int>(window.findChildren<QWidget*>().size()) + 2;
        for (int press = 0; press < presses; ++press) {
            QWidget* at = QApplication::focusWidget();
            if (at == nullptr) {
                problems.push_back("the keyboard focus left the window");
                break;
            }
            QTest::keyClick(at, key);
            QWidget* now = QApplication::focusWidget();
            // A date field among them too: its parts take the arrows, not Tab.
            if (now == at) {
                problems.push_back((key == Qt::Key_Tab ? "Tab" : "Shift+Tab") +
                                   std::string(" stays on ") + describeControl(*at));
                break;
            }
            if (now == from || now == until) {
                if (now == until && until != from) {
                    met.push_back(now);
                }
                break;
            }
            if (isStop(now)) {
                met.push_back(now);
            }
        }
        return met;
    };
    QWidget* first = stops.front();
    const std::vector<QWidget*> forward = walk(first, first, Qt::Key_Tab);
    for (const QPointer<QWidget>& stop : stops) {
        if (!stop.isNull() && std::find(forward.begin(), forward.end(), stop) == forward.end()) {
            problems.push_back("Tab never reaches " + where(*stop));
        }
    }
    for (std::size_t index = 1; index < forward.size(); ++index) {
        if (!readsAfter(*forward[index - 1], *forward[index])) {
            problems.push_back("Tab goes from " + where(*forward[index - 1]) + " back to " +
                               where(*forward[index]));
        }
    }
    std::vector<QWidget*> backward = walk(forward.back(), first, Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    if (backward != forward) {
        std::size_t index = 0;
        while (index < std::min(backward.size(), forward.size()) &&
               backward[index] == forward[index]) {
            ++index;
        }
        std::string message = "Shift+Tab does not walk Tab's chain backwards";
        if (index < backward.size() && index < forward.size()) {
            message += ": it reaches " + where(*backward[index]) + " where Tab has " +
                       where(*forward[index]);
        }
        problems.push_back(message);
    }
    return problems;
}

}  // namespace lexmoor::testing
