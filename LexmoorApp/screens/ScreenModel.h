#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// What every screen's model shares: when it loads. A screen reads the engine in one load step
// that fills a plain value, and draws only that value; painting, hover and animation never
// query. A load is asked for when the screen's view state changes (its setters call
// requestLoad()), when the state publishes `dataVersion` (a screen with a costly load may pace
// these, dataChanged()) or the settings (refresh() publishes both), and when a redraw finds that
// the calendar day has turned since the last load (checkDay()). Everything asked within one turn of
// the event loop gives one load, run at the start of the next turn; a screen that is not shown only
// marks itself stale and loads when it is shown again. Loads run on the main thread, where the
// services are called.
//
// The widget tells the model when it is shown and hidden (ScreenView does), and redraws on
// loaded().
class ScreenModel : public QObject {
    Q_OBJECT

  public:
    explicit ScreenModel(AppState& state, QObject* parent = nullptr);
    ~ScreenModel() override;

    AppState& state() const { return *state_; }
    // The state's clock and the statistics' calendar (its zone and first weekday).
    Date now() const;
    CalendarContext calendar() const;

    // Shown: a pending or stale load runs at once, so the first picture has its data.
    void setShown(bool shown);
    bool isShown() const { return shown_; }

    // Asks for a load in the next turn of the event loop; asks made before it runs join it.
    void requestLoad();
    // Before a redraw that did not come from a load: asks for one when today's day key is not
    // the last load's. Reads the clock only.
    void checkDay();
    // Runs a load now when one is pending or the screen is stale, else nothing.
    void loadIfNeeded();

    bool isStale() const { return stale_; }
    bool isLoadPending() const { return pending_; }
    std::uint64_t loadCount() const { return loadCount_; }
    // The day key of the last load's "now"; none before the first load.
    const std::optional<std::string>& loadedDay() const { return loadedDay_; }

  Q_SIGNALS:
    // A load has filled the model's data; the widget redraws from it.
    void loaded();

  protected:
    // Fills the subclass's data from the services. Never throws: a failing read shows as the
    // empty result.
    virtual void load() = 0;
    // Once, when the screen is first shown, before its first load.
    virtual void firstShown() {}
    // The state published new data (`dataVersion`): asks for a load unless a screen paces
    // its own.
    virtual void dataChanged() { requestLoad(); }
    // The state published its settings (every refresh does, changed or not): asks for a load
    // unless a screen knows the settings it shows are the ones published.
    virtual void settingsPublished() { requestLoad(); }

  private:
    void runLoad();
    void runScheduled();

    QPointer<AppState> state_;
    bool shown_ = false;
    bool everShown_ = false;
    // Something changed while hidden, or nothing was loaded yet.
    bool stale_ = true;
    bool pending_ = false;
    bool scheduled_ = false;
    std::uint64_t loadCount_ = 0;
    std::optional<std::string> loadedDay_;
};

}  // namespace lexmoor::app::screens
