#pragma once

// A screen reader's ear on the accessibility bus, for the tests that run the window in a private
// desktop: it connects to the AT-SPI bus a session bus names, turns accessibility on, registers
// for events with the registry (an application's bridge sends only the events someone listens
// to) and keeps every event in the order the bus delivered it. It also asks objects what a
// screen reader asks them: name, role, states, parent, children, text and selection.

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexmoor::testing::atspi {

// The AT-SPI values the tests ask about (atspi-constants.h).
enum class Role : std::uint32_t {
    comboBox = 11,
    dialog = 16,
    frame = 23,
    label = 29,
    list = 31,
    listItem = 32,
    menu = 33,
    pageTab = 37,
    pageTabList = 38,
    panel = 39,
    pushButton = 43,
    spinButton = 52,
    table = 55,
    tableCell = 56,
    text = 61,
    toolBar = 63,
    window = 69,
    application = 75,
    entry = 79,
    notification = 101,
};

enum class State : std::uint32_t {
    editable = 7,
    focusable = 11,
    focused = 12,
    selectable = 22,
    selected = 23,
    showing = 25,
};

// An object on the bus: its application's unique name and its path.
struct Object {
    std::string bus;
    std::string path;

    bool valid() const { return !bus.empty() && !path.empty() && path != "/org/a11y/atspi/null"; }
    bool operator==(const Object&) const = default;
};

// One event as it crossed the bus: "object:state-changed:focused", "focus:",
// "object:text-caret-moved", "window:activate"...
struct Event {
    std::string name;
    int detail1 = 0;
    int detail2 = 0;
    Object source;
};

std::string describe(const Event& event);

class AtspiListener {
  public:
    // Finds the accessibility bus through org.a11y.Bus on `sessionBus` (waiting up to `limit`
    // for a bus launcher starting to take the name), turns accessibility on and registers for
    // every object, focus and window event.
    AtspiListener(const std::string& sessionBus, std::chrono::milliseconds limit);
    ~AtspiListener();
    AtspiListener(const AtspiListener&) = delete;
    AtspiListener& operator=(const AtspiListener&) = delete;

    // Empty once connected and registered; else what failed.
    const std::string& failure() const { return failure_; }

    // Reads the events that have arrived, without waiting.
    void poll();
    // Reads events until `done` holds, running `alongside` (the caller's own event loop) between
    // reads; false after `limit`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                   const std::function<void()>& alongside = {});

    const std::vector<Event>& events() const { return events_; }
    // The object a focus report since event `from` names last (a focused state set, or a focus
    // event), as a screen reader takes it.
    std::optional<Object> focusSince(std::size_t from) const;

    // What a screen reader asks of an object; empty or absent when the call fails.
    std::string name(const Object& object);
    std::string description(const Object& object);
    std::optional<Role> role(const Object& object);
    bool has(const Object& object, State state);
    Object parent(const Object& object);
    int childCount(const Object& object);
    Object child(const Object& object, int index);
    std::vector<std::string> interfaces(const Object& object);
    // The names of the objects tied to it as its labels.
    std::vector<std::string> labels(const Object& object);
    // Whether any relation ties it to another object (a label to what it labels, ...).
    bool related(const Object& object);
    // Of a Table: the cell at `row` and `column`, and the header it gives `column`; an invalid
    // object without one.
    Object cellAt(const Object& table, int row, int column);
    Object columnHeader(const Object& table, int column);
    // The whole text of its Text interface; absent without one.
    std::optional<std::string> text(const Object& object);
    // The children its Selection interface reports selected.
    std::vector<Object> selectedChildren(const Object& object);

    // The value Orca speaks for a combo box (script_utilities.getComboBoxValue): an editable
    // combo box's entry text, else the one selected child of the box or of its list (its name,
    // else its text), else the box's own text.
    std::string comboBoxValue(const Object& object);
    // The text Orca reads as an object's displayed text (script_utilities.displayedText).
    std::string displayedText(const Object& object);

  private:
    sd_bus_message* call(const Object& object, const char* interface, const char* member,
                         const char* types = nullptr, ...);
    sd_bus_message* property(const Object& object, const char* interface, const char* name);
    static int onSignal(sd_bus_message* message, void* self, sd_bus_error* error);

    std::string failure_;
    std::string address_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* match_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace lexmoor::testing::atspi
