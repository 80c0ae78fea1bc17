#include "screens/ScreenModel.h"

#include <QMetaObject>

#include "shell/AppState.h"

namespace lexmoor::app::screens {

ScreenModel::ScreenModel(AppState& state, QObject* parent) : QObject(parent), state_(&state) {
    connect(&state, &AppState::dataVersionChanged, this, &ScreenModel::dataChanged);
    connect(&state, &AppState::settingsChanged, this, &ScreenModel::settingsPublished);
}

ScreenModel::~ScreenModel() = default;

Date ScreenModel::now() const {
    return state_->container().dateProvider()->now();
}

CalendarContext ScreenModel::calendar() const {
    return state_->container().statistics()->calendar();
}

void ScreenModel::setShown(bool shown) {
    shown_ = shown;
    if (shown_ && !everShown_) {
        everShown_ = true;
        firstShown();
    }
    if (shown_) {
        loadIfNeeded();
    }
}

void ScreenModel::requestLoad() {
    pending_ = true;
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &ScreenModel::runScheduled, Qt::QueuedConnection);
}

void ScreenModel::checkDay() {
    if (state_.isNull() || !loadedDay_) {
        return;
    }
    if (calendar().dayKey(now()) != *loadedDay_) {
        requestLoad();
    }
}

void ScreenModel::loadIfNeeded() {
    if (shown_ && (pending_ || stale_)) {
        runLoad();
    }
}

void ScreenModel::runScheduled() {
    scheduled_ = false;
    if (!pending_) {
        return;  // already loaded, on show, in this turn
    }
    if (!shown_) {
        pending_ = false;
        stale_ = true;
        return;
    }
    runLoad();
}

void ScreenModel::runLoad() {
    pending_ = false;
    stale_ = false;
    if (state_.isNull()) {
        return;
    }
    loadedDay_ = calendar().dayKey(now());
    load();
    ++loadCount_;
    Q_EMIT loaded();
}

}  // namespace lexmoor::app::screens
