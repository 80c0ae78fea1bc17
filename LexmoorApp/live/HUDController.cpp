#include "live/HUDController.h"

#include <QEvent>
#include <QRegion>
#include <array>
#include <charconv>
#include <string>

#include "design/Painting.h"
#include "live/HUDView.h"
#include "shell/AppState.h"
#include "store/PreferencesStore.h"

namespace lexmoor::app {

HUDController::HUDController(std::shared_ptr<ScreenProviding> screens,
                             std::shared_ptr<PanelDesktopHints> hints,
                             std::shared_ptr<PreferencesStore> preferences,
                             std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent),
      screens_(std::move(screens)),
      hints_(std::move(hints)),
      preferences_(std::move(preferences)),
      scheduler_(std::move(scheduler)) {}

HUDController::~HUDController() {
    if (pendingSave_ != 0) {
        scheduler_->cancel(pendingSave_);
    }
    // The filter would see the panel's own teardown events, when it is no longer a HUDView.
    if (!panel_.isNull()) {
        panel_->removeEventFilter(this);
    }
    delete panel_.data();
}

void HUDController::update(bool visible) {
    if (visible) {
        if (isVisible_ || state_.isNull()) {
            return;
        }
        if (panel_.isNull()) {
            makePanel();
        }
        positionIfNeeded();
        const bool composited = hints_->compositing();
        panel_->setComposited(composited);
        if (composited) {
            panel_->clearMask();
        } else {
            // Cut to the card, so the corners show what lies behind instead of black.
            panel_->setMask(
                QRegion(design::continuousRoundedRect(panel_->cardRect(), HUDView::kCornerRadius)
                            .toFillPolygon()
                            .toPolygon()));
        }
        hints_->prepare(*panel_);
        panel_->show();
        isVisible_ = true;
        return;
    }
    if (!isVisible_) {
        return;
    }
    if (!panel_.isNull()) {
        panel_->hide();
    }
    isVisible_ = false;
}

void HUDController::makePanel() {
    panel_ = new HUDView(*state_);
    panel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setAttribute(Qt::WA_TranslucentBackground);
    panel_->setWindowTitle(QStringLiteral("Quorvane HUD"));
    panel_->installEventFilter(this);
}

void HUDController::positionIfNeeded() {
    const QSize size(HUDView::kWidth, HUDView::kHeight);
    if (const auto saved = preferences_->string(kFrameKey)) {
        if (const auto frame = parseFrame(*saved)) {
            // Only a frame mostly on the screens comes back: one that meets them by a corner
            // would leave the panel nearly out of sight, and hard to grab.
            const QRect placed(frame->topLeft(), size);
            qint64 shown = 0;
            for (const QRect& area : screens_->availableAreas()) {
                const QRect part = area.intersected(placed);
                shown += qint64{part.width()} * part.height();
            }
            if (2 * shown >= qint64{size.width()} * size.height()) {
                panel_->move(frame->topLeft());
                return;
            }
        }
    }
    const auto screen = screens_->primaryScreen();
    if (!screen) {
        // No screen to place it on: it stays where it is, at the origin the first time.
        return;
    }
    const QRect& area = screen->available;
    panel_->move(area.x() + area.width() - size.width() - kCornerInset, area.y() + kCornerInset);
}

bool HUDController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move && !panel_.isNull() &&
        watched == static_cast<QObject*>(panel_.get())) {
        scheduleSave();
    }
    return QObject::eventFilter(watched, event);
}

void HUDController::scheduleSave() {
    if (pendingSave_ != 0) {
        scheduler_->cancel(pendingSave_);
    }
    QPointer<HUDController> self(this);
    pendingSave_ = scheduler_->schedule(kSaveDelay, [self] {
        if (!self.isNull()) {
            self->pendingSave_ = 0;
            self->saveFrame();
        }
    });
}

void HUDController::saveFrame() {
    if (panel_.isNull()) {
        return;
    }
    preferences_->set(kFrameKey, frameText(panel_->geometry()));
}

std::string HUDController::frameText(const QRect& frame) {
    std::string text;
    for (const int value : {frame.x(), frame.y(), frame.width(), frame.height()}) {
        std::array<char, 16> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        if (!text.empty()) {
            text += ' ';
        }
        text.append(digits.data(), result.ptr);
    }
    return text;
}

std::optional<QRect> HUDController::parseFrame(std::string_view text) {
    std::array<int, 4> values{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            if (at == end || *at != ' ') {
                return std::nullopt;
            }
            ++at;
        }
        const auto result = std::from_chars(at, end, values[index]);
        if (result.ec != std::errc()) {
            return std::nullopt;
        }
        at = result.ptr;
    }
    if (at != end || values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

void HUDController::setState(AppState* state) {
    state_ = state;
}

}  // namespace lexmoor::app
