// What a screen reader hears of the whole window, through Qt's accessibility interface (the one
// the desktop's bridge reads): every section the sidebar reaches, the sidebar, the
// notifications sheet, a writer's author page, the tray's popover, the project page a card
// opens, every sheet and dialog that a button, a card, a row or a menu opens, and the
// onboarding's steps (and each of the Statistics page's tabs). On each, every control
// that takes the focus says a name and a role a screen reader speaks, and so do the items of a
// control made of items (a list's rows, a segmented control's segments); a switch says its label
// and its state follows a toggle; a picker says its label beside its value; a segmented control's
// segments are named and the chosen one is said; and Tab reports the focus on what now has it, by
// its name: a list's current row, a segmented control's chosen segment. The report is the focus
// event where a platform bridge makes Qt send them, else (offscreen, where Qt sends none) the focus
// the tree reports from the window down, which is what a focus event names.
//
// A failure lists every control that falls short, with what it lacks.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "design/DateRangeMenu.h"
#include "design/FormControls.h"
#include "design/GlassSwitch.h"
#include "screens/profiles/CommunityProfileView.h"
#include "screens/settings/OnboardingView.h"
#include "service-client/AccountService.h"
#include "shell/views/AboutDialog.h"
#include "tracking/AdapterRegistry.h"

namespace lexmoor::testing {
namespace {
namespace every_section_accessible {

using app::SidebarSection;
using namespace section_tour;

// --- What the bridge hears ---

// A focus or state change the application announced, read when it was sent.
struct Heard {
    QAccessible::Event type = QAccessible::Focus;
    QPointer<QObject> object;
    int child = -1;
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
};

// The name a screen reader says for `iface`: its own, else its label's (a label relation, as
// the desktop's bridge passes on).
QString spokenName(QAccessibleInterface& iface) {
    const QString own = iface.text(QAccessible::Name).simplified();
    if (!own.isEmpty()) {
        return own;
    }
    for (const auto& [label, relation] : iface.relations(QAccessible::Label)) {
        if (label != nullptr && !label->text(QAccessible::Name).simplified().isEmpty()) {
            return label->text(QAccessible::Name).simplified();
        }
    }
    return {};
}

// The label tied to `iface`, not the value it holds: a picker's own name is its value here (Qt
// names a combo box by its text on this desktop and ties its label by relation).
QString tiedLabel(QAccessibleInterface& iface) {
    for (const auto& [label, relation] : iface.relations(QAccessible::Label)) {
        if (label != nullptr && !label->text(QAccessible::Name).simplified().isEmpty()) {
            return label->text(QAccessible::Name).simplified();
        }
    }
    const QString name = iface.text(QAccessible::Name).simplified();
    return name != iface.text(QAccessible::Value).simplified() ? name : QString();
}

// Listens to what the application announces for as long as it lives, as the desktop's bridge
// does once a screen reader runs.
class Listener {
  public:
    Listener() : wasActive_(QAccessible::isActive()) {
        instance_ = this;
        previous_ = QAccessible::installUpdateHandler(&Listener::hear);
        QAccessible::setActive(true);
    }
    ~Listener() {
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(wasActive_);
        instance_ = nullptr;
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::vector<Heard> take() { return std::exchange(heard_, {}); }

  private:
    static void hear(QAccessibleEvent* event) {
        if (instance_ == nullptr) {
            return;
        }
        Heard heard;
        heard.type = event->type();
        heard.object = event->object();
        heard.child = event->child();
        if (event->type() == QAccessible::Focus) {
            if (QAccessibleInterface* iface = event->accessibleInterface()) {
                heard.name = spokenName(*iface);
                heard.role = iface->role();
                heard.state = iface->state();
            }
        } else if (event->type() == QAccessible::StateChanged) {
            heard.state = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        } else {
            return;
        }
        instance_->heard_.push_back(std::move(heard));
    }

    static inline Listener* instance_ = nullptr;
    bool wasActive_;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Heard> heard_;
};

std::string roleName(QAccessible::Role role) {
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key != nullptr ? key : std::to_string(static_cast<int>(role));
}

// A role a screen reader says nothing useful for: a bare widget (which the desktop's bridge
// passes on as a filler), a pane or blank space.
bool unspoken(QAccessible::Role role) {
    return role == QAccessible::NoRole || role == QAccessible::Client ||
           role == QAccessible::Pane || role == QAccessible::Whitespace;
}

// A text as a screen reader says it: a rich label's words, without a mnemonic's ampersand.
QString spoken(const QString& text) {
    QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain.simplified();
}

// An item of a control that has no widget of its own (a row, a cell, a segment, a colour).
bool isItemOf(QAccessibleInterface& item, const QWidget& control) {
    return item.object() == nullptr || item.object() == &control;
}

// The items of `control` a writer can reach or choose, as far as they are in sight.
std::vector<std::pair<int, QAccessibleInterface*>> itemsOf(QWidget& control) {
    std::vector<std::pair<int, QAccessibleInterface*>> items;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control);
    if (iface == nullptr) {
        return items;
    }
    // A long list's first rows stand for the rest.
    const int count = std::min(iface->childCount(), 240);
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface* item = iface->child(index);
        if (item == nullptr || !isItemOf(*item, control)) {
            continue;
        }
        const QAccessible::State state = item->state();
        if (state.invisible || state.offscreen) {
            continue;
        }
        if (state.focusable || state.selectable || state.checkable) {
            items.emplace_back(index, item);
        }
    }
    return items;
}

// The text on the same line as `control` that labels it: the nearest label beside it in the
// row that holds it (its toggle's own label for a switch in one).
QString labelOnItsLine(QWidget& control) {
    if (auto* toggle = qobject_cast<app::design::GlassToggle*>(control.parentWidget())) {
        return spoken(toggle->label().text());
    }
    const QWidget& window = *control.window();
    const QRect at(control.mapTo(&window, QPoint()), control.size());
    QWidget* around = control.parentWidget();
    for (int depth = 0; around != nullptr && depth < 3; ++depth, around = around->parentWidget()) {
        const QLabel* nearest = nullptr;
        int distance = 0;
        for (const QLabel* label : around->findChildren<QLabel*>()) {
            if (!label->isVisible() || spoken(label->text()).isEmpty()) {
                continue;
            }
            const QRect place(label->mapTo(&window, QPoint()), label->size());
            const int overlap =
                std::min(place.bottom(), at.bottom()) - std::max(place.top(), at.top()) + 1;
            if (2 * overlap < std::min(place.height(), at.height())) {
                continue;
            }
            const int apart =
                place.left() > at.right() ? place.left() - at.right() : at.left() - place.right();
            if (nearest == nullptr || apart < distance) {
                nearest = label;
                distance = apart;
            }
        }
        if (nearest != nullptr) {
            return spoken(nearest->text());
        }
        if (around->isWindow()) {
            break;
        }
    }
    return {};
}

// The controls in `area` that take the focus, by Tab or by a click, and show in its window.
std::vector<QPointer<QWidget>> focusableIn(QWidget& area) {
    std::vector<QPointer<QWidget>> found;
    for (QWidget* widget : area.findChildren<QWidget*>()) {
        if (widget->window() == area.window() && widget->isVisible() && widget->isEnabled() &&
            widget->focusPolicy() != Qt::NoFocus && widget->focusProxy() == nullptr) {
            found.emplace_back(widget);
        }
    }
    return found;
}

// What the accessibility tree reports focused in `window`, followed down from the window (the
// focused control, or its focused item such as a list's current row), as a focus event names
// it.
std::optional<Heard> focusedIn(QWidget& window) {
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(&window);
    for (int depth = 0; at != nullptr && depth < 32; ++depth) {
        QAccessibleInterface* next = at->focusChild();
        if (next == nullptr || next == at) {
            break;
        }
        at = next;
    }
    if (at == nullptr || at->object() == &window) {
        return std::nullopt;
    }
    Heard focus;
    if (at->object() != nullptr && at->object()->isWidgetType()) {
        focus.object = at->object();
    } else if (QAccessibleInterface* holder = at->parent()) {
        focus.object = holder->object();
        focus.child = holder->indexOfChild(at);
    }
    focus.name = spokenName(*at);
    focus.role = at->role();
    focus.state = at->state();
    return focus;
}

// --- The checks ---

class Hearing {
  public:
    explicit Hearing(std::function<void()> settle) : settle_(std::move(settle)) {}

    const std::vector<std::string>& gaps() const { return gaps_; }

    // Every control that takes the focus in `area`, and its items: a name and a role that are
    // spoken.
    void controls(QWidget& area) {
        for (const QPointer<QWidget>& stop : focusableIn(area)) {
            if (stop.isNull()) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stop.data());
            if (iface == nullptr) {
                gap(*stop, "no accessible interface");
                continue;
            }
            nameAndRole(*stop, *iface, "");
            // A range menu paints its range: its name says it.
            if (const auto* range = qobject_cast<const app::design::DateRangeMenu*>(stop.data());
                range != nullptr &&
                !spokenName(*iface).contains(app::design::title(range->range()))) {
                gap(*stop, "range menu says \"" + spokenName(*iface).toStdString() +
                               "\", not the range it shows");
            }
            for (const auto& [index, item] : itemsOf(*stop)) {
                nameAndRole(*stop, *item, "item " + std::to_string(index) + " ");
            }
        }
    }

    // Every switch says its label, is a check box, and its state follows a toggle by Space
    // (and back).
    void switches(QWidget& area) {
        for (const QPointer<QWidget>& stop : focusableIn(area)) {
            auto* control = qobject_cast<app::design::GlassSwitch*>(stop.data());
            if (control == nullptr || !control->isVisible()) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            if (iface == nullptr) {
                continue;
            }
            const QString label = labelOnItsLine(*control);
            if (spokenName(*iface) != label) {
                gap(*control, "switch says \"" + spokenName(*iface).toStdString() +
                                  "\", its label \"" + label.toStdString() + "\"");
            }
            if (iface->role() != QAccessible::CheckBox && !iface->state().checkable) {
                gap(*control, "switch is a " + roleName(iface->role()) + ", not a check box");
            }
            QPointer<app::design::GlassSwitch> toggled(control);
            for (int press = 0; press < 2 && !toggled.isNull(); ++press) {
                const bool before = toggled->isChecked();
                toggled->setFocus(Qt::TabFocusReason);
                QTest::keyClick(toggled.data(), Qt::Key_Space);
                settle_();
                if (toggled.isNull() || toggled->isChecked() == before) {
                    break;
                }
                iface = QAccessible::queryAccessibleInterface(toggled.data());
                if (iface != nullptr && iface->state().checked != toggled->isChecked()) {
                    gap(*toggled, std::string("switch says ") +
                                      (iface->state().checked ? "on" : "off") + " after a toggle");
                }
            }
        }
    }

    // Every picker says its label beside its value.
    void pickers(QWidget& area) {
        for (const QPointer<QWidget>& stop : focusableIn(area)) {
            auto* picker = qobject_cast<QComboBox*>(stop.data());
            if (picker == nullptr || !picker->isVisible()) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picker);
            if (iface == nullptr) {
                continue;
            }
            const QString value = iface->text(QAccessible::Value).simplified();
            if (tiedLabel(*iface).isEmpty()) {
                gap(*picker, "picker has no label tied to it, only its value \"" +
                                 value.toStdString() + "\"");
            }
            if (value != picker->currentText().simplified()) {
                gap(*picker, "picker says the value \"" + value.toStdString() + "\", it shows \"" +
                                 picker->currentText().toStdString() + "\"");
            }
        }
    }

    // Every segmented control's segments: each named by its title, a radio button or a page
    // tab, the chosen one checked or selected and no other.
    void segments(QWidget& area) {
        for (auto* control : area.findChildren<app::design::GlassSegmented*>()) {
            if (!control->isVisible() || control->window() != area.window()) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            if (iface == nullptr) {
                continue;
            }
            std::vector<QAccessibleInterface*> segments;
            for (int index = 0; index < iface->childCount(); ++index) {
                QAccessibleInterface* item = iface->child(index);
                if (item != nullptr && isItemOf(*item, *control)) {
                    segments.push_back(item);
                }
            }
            const auto& options = control->options();
            if (segments.size() != static_cast<std::size_t>(options.size())) {
                gap(*control, std::to_string(segments.size()) + " segments heard of " +
                                  std::to_string(options.size()));
                continue;
            }
            for (std::size_t index = 0; index < segments.size(); ++index) {
                QAccessibleInterface& segment = *segments[index];
                const std::string which = "segment " + std::to_string(index) + " ";
                const QString title = spoken(options[static_cast<qsizetype>(index)].title);
                if (spokenName(segment) != title) {
                    gap(*control, which + "says \"" + spokenName(segment).toStdString() +
                                      "\", not \"" + title.toStdString() + "\"");
                }
                if (segment.role() != QAccessible::RadioButton &&
                    segment.role() != QAccessible::PageTab) {
                    gap(*control, which + "is a " + roleName(segment.role()) +
                                      ", not a radio button or a page tab");
                }
                const QAccessible::State state = segment.state();
                if (!state.checkable && !state.selectable) {
                    gap(*control, which + "cannot be chosen");
                }
                const bool chosen = static_cast<int>(index) == control->selectedIndex();
                if ((state.checked || state.selected) != chosen) {
                    gap(*control, which + (chosen ? "is chosen but not said so"
                                                  : "is said chosen but is not"));
                }
            }
        }
    }

    // Tab, pressed from each stop to the next through `area`, announces the focus on the control
    // that takes it, by a name and a role that are spoken: on a list's current row, on a
    // segmented control's chosen segment.
    void focusEvents(QWidget& area, Listener& listener) {
        const std::vector<QPointer<QWidget>> stops = tabStopsIn(area);
        if (stops.empty() || stops.front().isNull()) {
            return;
        }
        QWidget* first = stops.front();
        first->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(first, Qt::Key_Backtab);
        for (std::size_t press = 0; press < stops.size(); ++press) {
            QWidget* from = QApplication::focusWidget();
            if (from == nullptr) {
                break;
            }
            listener.take();
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == nullptr || now == from || !area.isAncestorOf(now)) {
                break;
            }
            announced(*now, listener.take());
            if (press > 0 && now == first) {
                break;
            }
        }
    }

  private:
    // The control, and the nearest named widget around it, for finding it.
    void gap(const QWidget& control, const std::string& what) {
        std::string where;
        for (const QWidget* up = control.parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (!up->objectName().isEmpty() || up->isWindow()) {
                where = std::string(" in ") + up->metaObject()->className() + " \"" +
                        up->objectName().toStdString() + "\"";
                break;
            }
        }
        gaps_.push_back(describeControl(control) + where + ": " + what);
    }

    void nameAndRole(const QWidget& control, QAccessibleInterface& iface, const std::string& part) {
        if (spokenName(iface).isEmpty()) {
            gap(control, part + "has no name (" + roleName(iface.role()) + ")");
        }
        if (unspoken(iface.role())) {
            gap(control, part + "is a " + roleName(iface.role()) + ", a role not spoken");
        }
    }

    void announced(QWidget& now, const std::vector<Heard>& heard) {
        std::optional<Heard> focus;
        for (const Heard& event : heard) {
            if (event.type == QAccessible::Focus && event.object == &now) {
                focus = event;
            }
        }
        if (!focus && !QAccessible::isActive()) {
            // No bridge on this platform, so no event: what the tree reports focused instead.
            focus = focusedIn(*now.window());
        }
        if (!focus) {
            gap(now, "Tab onto it announces no focus");
            return;
        }
        // An editable picker's focus is on its text field, a part of it.
        const auto* part = qobject_cast<const QWidget*>(focus->object.data());
        if (part != nullptr && part != &now && now.isAncestorOf(part)) {
            focus->object = &now;
        }
        if (focus->object != &now) {
            const auto* other = qobject_cast<const QWidget*>(focus->object.data());
            gap(now, "Tab onto it reports the focus on " +
                         (other != nullptr ? describeControl(*other) : std::string("nothing")));
            return;
        }
        const auto* view = qobject_cast<const QAbstractItemView*>(&now);
        const bool onItem =
            view != nullptr ? view->currentIndex().isValid() : !itemsOf(now).empty();
        if (onItem && (focus->child < 0 ||
                       !(focus->state.focused || focus->state.selected || focus->state.checked))) {
            gap(now, "Tab onto it reports the focus on the whole control, not its current item");
        }
        if (focus->name.isEmpty()) {
            gap(now, "Tab onto it reports a focus without a name (" + roleName(focus->role) + ")");
        }
        if (unspoken(focus->role)) {
            gap(now, "Tab onto it reports the focus on a " + roleName(focus->role));
        }
    }

    std::function<void()> settle_;
    std::vector<std::string> gaps_;
};

// Everything Hearing checks over `area`, in its active window.
std::vector<std::string> gapsIn(QWidget& area, const std::function<void()>& settle) {
    Listener listener;
    Hearing hearing(settle);
    hearing.controls(area);
    hearing.pickers(area);
    hearing.segments(area);
    hearing.focusEvents(area, listener);
    // Last: a toggle may change what the page shows.
    hearing.switches(area);
    return hearing.gaps();
}

// Whether nothing falls short, else each gap on a line of its own.
::testing::AssertionResult heardWhole(const std::vector<std::string>& gaps) {
    if (gaps.empty()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "what a screen reader misses:";
    // Alike controls (a grid's cards) fall short alike: each gap once, with how often.
    std::vector<std::pair<std::string, int>> counted;
    for (const std::string& gap : gaps) {
        const auto same = std::find_if(counted.begin(), counted.end(),
                                       [&gap](const auto& seen) { return seen.first == gap; });
        if (same != counted.end()) {
            ++same->second;
        } else {
            counted.emplace_back(gap, 1);
        }
    }
    for (const auto& [gap, times] : counted) {
        failure << "\n    " << gap << (times > 1 ? " (" + std::to_string(times) + " alike)" : "");
    }
    return failure;
}

// --- Every section, the sidebar and the places around them ---

class EverySectionAccessible : public ::testing::TestWithParam<TourCase> {};

TEST_P(EverySectionAccessible, EveryControlSaysItsNameRoleAndState) {
    qtTestApplication();
    pinFonts();
    const TourCase& c = GetParam();
    TourRig rig(c);
    QWidget* area = tourArea(rig, c);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(tabStopsIn(*area).empty()) << "nothing for Tab to reach";
    const auto settle = [&rig] { rig.settle(); };
    std::vector<std::string> gaps = gapsIn(*area, settle);
    if (c.place == Place::section && c.section == SidebarSection::statistics) {
        // Each of the page's tabs, chosen as a click chooses it, shows controls of its own.
        auto* tabs =
            area->findChild<app::design::GlassSegmented*>(QStringLiteral("statisticsTabs"));
        ASSERT_NE(tabs, nullptr);
        for (int tab = 1; tab < tabs->options().size(); ++tab) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(tab).center().toPoint());
            rig.settle();
            EXPECT_EQ(tabs->selectedIndex(), tab);
            const std::string title = tabs->options()[tab].title.toStdString();
            for (const std::string& gap : gapsIn(*area, settle)) {
                gaps.push_back(title + " tab: " + gap);
            }
        }
    }
    EXPECT_TRUE(heardWhole(gaps));
}

std::vector<TourCase> sectionCases() {
    std::vector<TourCase> cases;
    for (const SidebarSection section : allCases<SidebarSection>()) {
        cases.push_back({Place::section, section, AppAppearance::light});
    }
    cases.push_back({Place::sidebar, SidebarSection::dashboard, AppAppearance::light});
    cases.push_back({Place::notifications, SidebarSection::community, AppAppearance::light});
    cases.push_back({Place::authorPage, SidebarSection::discover, AppAppearance::light});
    cases.push_back({Place::trayPopover, SidebarSection::dashboard, AppAppearance::light});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Window, EverySectionAccessible, ::testing::ValuesIn(sectionCases()),
    [](const ::testing::TestParamInfo<TourCase>& info) {
        return tourName(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

// --- The sheets the pages open ---

// How a writer opens the next step: a click on a button, or Return or Delete on a card or a
// list's row.
enum class Open { click, returnKey, deleteKey };

struct OpenStep {
    const char* control;  // its object name, in whatever window shows it
    Open how;
    const char* heard = nullptr;  // of several, the one a screen reader hears by this name
};

// The last shown widget named `name`, or of those the one heard as `heard`.
QWidget* shownNamed(const char* name, const char* heard = nullptr) {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QWidget* widget : window->findChildren<QWidget*>(QString::fromLatin1(name))) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (widget->isVisible() &&
                (heard == nullptr ||
                 (iface != nullptr && spokenName(*iface) == QString::fromUtf8(heard)))) {
                found = widget;
            }
        }
    }
    return found;
}

// The shown window named `name`: the sheet or dialog that opened.
QWidget* shownWindow(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(name)) {
            return widget;
        }
    }
    return nullptr;
}

// Takes `steps` in the shown window, as a writer does.
void openBy(const std::vector<OpenStep>& steps, TourRig& rig) {
    for (const OpenStep& step : steps) {
        SCOPED_TRACE(step.control);
        QWidget* control = shownNamed(step.control, step.heard);
        ASSERT_NE(control, nullptr) << "nothing shown to open it by";
        switch (step.how) {
            case Open::click:
                ASSERT_NE(qobject_cast<QAbstractButton*>(control), nullptr);
                static_cast<QAbstractButton*>(control)->click();
                break;
            case Open::returnKey:
            case Open::deleteKey:
                control->setFocus(Qt::TabFocusReason);
                QTest::keyClick(control,
                                step.how == Open::returnKey ? Qt::Key_Return : Qt::Key_Delete);
                break;
        }
        rig.settle();
    }
}

TourCase onPage(SidebarSection section) {
    return {Place::section, section, AppAppearance::light};
}

// --- The pages a card opens in place of its section ---

struct PageCase {
    const char* name;
    TourCase tour;
    std::vector<OpenStep> steps;
    const char* page;   // the object name of the view that shows
    const char* title;  // the object name of the label that shows the page's title
};

class PageAccessible : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageAccessible, EveryControlSaysItsNameRoleAndStateAndThePageItsTitle) {
    qtTestApplication();
    pinFonts();
    const PageCase& c = GetParam();
    TourRig rig(c.tour);
    ASSERT_NE(rig.window(), nullptr);
    openBy(c.steps, rig);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    QWidget* page = shownNamed(c.page);
    ASSERT_NE(page, nullptr) << c.page << " did not show";
    QWidget* area = tourArea(rig, c.tour);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isAncestorOf(page));
    saveArtifact(renderOpaque(*rig.window()),
                 QStringLiteral("every-page-accessible-%1").arg(QString::fromLatin1(c.name)));
    EXPECT_FALSE(tabStopsIn(*area).empty()) << "nothing for Tab to reach";
    EXPECT_TRUE(heardWhole(gapsIn(*area, [&rig] { rig.settle(); })));
    // The page's scrolling column, a Tab stop, is heard by the title the page shows.
    const QWidget* title = shownNamed(c.title);
    ASSERT_NE(title, nullptr);
    auto* scroller = page->findChild<QAbstractScrollArea*>(QStringLiteral("screenScroller"));
    ASSERT_NE(scroller, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(scroller);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(spokenName(*iface), spoken(static_cast<const QLabel*>(title)->text()));
    EXPECT_FALSE(unspoken(iface->role())) << roleName(iface->role());
}

const PageCase kPages[] = {
    {"project-page",
     onPage(SidebarSection::projects),
     // The project with milestones and rules.
     {{"projectCard", Open::returnKey, "Alpha"}},
     "projectDetail",
     "projectPageTitle"},
};

INSTANTIATE_TEST_SUITE_P(Window, PageAccessible, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return QString::fromLatin1(info.param.name)
                                 .replace(QLatin1Char('-'), QLatin1Char('_'))
                                 .toStdString();
                         });

// --- The sheets and dialogs the pages open ---

struct SheetCase {
    const char* name;
    TourCase tour;
    std::vector<OpenStep> steps;
    const char* sheet;  // the object name of the window that opens
    // Opens it as its control would, where the tour's data shows no such control.
    void (*openAsItsControlDoes)(TourRig&) = nullptr;
};

class SheetAccessible : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetAccessible, EveryControlSaysItsNameRoleAndState) {
    qtTestApplication();
    pinFonts();
    const SheetCase& c = GetParam();
    TourRig rig(c.tour);
    ASSERT_NE(rig.window(), nullptr);
    openBy(c.steps, rig);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    if (c.openAsItsControlDoes != nullptr) {
        c.openAsItsControlDoes(rig);
        rig.settle();
    }
    QWidget* sheet = shownWindow(c.sheet);
    ASSERT_NE(sheet, nullptr) << c.sheet << " did not open";
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    rig.settle();
    saveArtifact(renderOpaque(*sheet),
                 QStringLiteral("every-sheet-accessible-%1").arg(QString::fromLatin1(c.name)));
    EXPECT_FALSE(tabStopsIn(*sheet).empty()) << "nothing for Tab to reach";
    EXPECT_TRUE(heardWhole(gapsIn(*sheet, [&rig] { rig.settle(); })));
}

const SheetCase kSheets[] = {
    {"add-manual-entry",
     onPage(SidebarSection::sessions),
     {{"addEntry", Open::click}},
     "manualEntrySheet"},
    {"session-detail",
     onPage(SidebarSection::sessions),
     {{"sessionTable", Open::returnKey}},
     "sessionDetailSheet"},
    {"session-detail-delete",
     onPage(SidebarSection::sessions),
     {{"sessionTable", Open::returnKey}, {"detailDelete", Open::click}},
     "deleteSessionConfirmation"},
    {"delete-session",
     onPage(SidebarSection::sessions),
     {{"sessionTable", Open::deleteKey}},
     "deleteSessionConfirmation"},
    {"new-project",
     onPage(SidebarSection::projects),
     {{"newProject", Open::click}},
     "projectEditorSheet"},
    {"edit-project",
     onPage(SidebarSection::projects),
     {{"projectCard", Open::returnKey}, {"editProject", Open::click}},
     "projectEditorSheet"},
    {"delete-project",
     onPage(SidebarSection::projects),
     {{"projectCard", Open::returnKey}, {"deleteProject", Open::click}},
     "deleteConfirmation"},
    {"new-goal", onPage(SidebarSection::goals), {{"newGoal", Open::click}}, "goalEditorSheet"},
    {"add-application",
     onPage(SidebarSection::settings),
     {{"addApplication", Open::click}},
     "applicationPickerSheet"},
    {"delete-history",
     onPage(SidebarSection::settings),
     {{"deleteHistory", Open::click}},
     "dataConfirmation"},
    {"factory-reset",
     onPage(SidebarSection::settings),
     {{"factoryReset", Open::click}},
     "dataConfirmation"},
    {"profile-editor",
     onPage(SidebarSection::profile),
     {{"editProfileButton", Open::click}},
     "communityProfileEditorSheet"},
    {"post-editor", onPage(SidebarSection::profile), {{"newPost", Open::click}}, "postEditorSheet"},
    {"post-link",
     onPage(SidebarSection::profile),
     {{"newPost", Open::click}, {"postEditorLink", Open::click}},
     "postLinkDialog"},
    {"post-reader",
     onPage(SidebarSection::profile),
     {{"postCardReadArea", Open::returnKey}},
     "postReader"},
    {"delete-post",
     onPage(SidebarSection::profile),
     {{"postCardDelete", Open::click}},
     "deletePostConfirmation"},
    {"discover-reader",
     onPage(SidebarSection::discover),
     {{"postCardReadArea", Open::returnKey}},
     "postReader"},
    {"author-page-reader",
     {Place::authorPage, SidebarSection::discover, AppAppearance::light},
     {{"postCardReadArea", Open::returnKey}},
     "postReader"},
    // A leaderboard's row: the tour's writers are on no board.
    {"leaderboard-profile",
     onPage(SidebarSection::community),
     {},
     "communityProfileView",
     [](TourRig& rig) {
         auto* sheet = new app::screens::CommunityProfileView(
             rig.state(), "bob", CommunityBoard::activeWeek, 1800, 3900, false, rig.window());
         sheet->setAttribute(Qt::WA_DeleteOnClose);
         sheet->open();
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, SheetAccessible, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             return QString::fromLatin1(info.param.name)
                                 .replace(QLatin1Char('-'), QLatin1Char('_'))
                                 .toStdString();
                         });

// --- The window menu's About dialog ---

// "About Quorvane", as the window's menu opens it, and the licence texts its link opens.
TEST(AboutDialogAccessible, EveryControlSaysItsNameRoleAndState) {
    qtTestApplication();
    pinFonts();
    TourRig rig(onPage(SidebarSection::dashboard));
    ASSERT_NE(rig.window(), nullptr);
    auto* about = new app::views::AboutDialog(QStringLiteral("1.0"), rig.window());
    about->show();
    const auto settle = [&rig] { rig.settle(); };
    for (QDialog* dialog : {static_cast<QDialog*>(about), static_cast<QDialog*>(nullptr)}) {
        if (dialog == nullptr) {
            about->showLicences();
            dialog = about->licences();
            ASSERT_NE(dialog, nullptr);
        }
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        rig.settle();
        EXPECT_FALSE(tabStopsIn(*dialog).empty()) << "nothing for Tab to reach";
        EXPECT_TRUE(heardWhole(gapsIn(*dialog, settle)));
    }
}

// --- The onboarding ---

// Every step of the onboarding as the first sign-in brings it up over a shown window, with
// every desktop editor installed, up to the last, whose button would end it.
TEST(OnboardingStepsAccessible, EveryControlSaysItsNameRoleAndState) {
    qtTestApplication();
    pinFonts();
    AppStateHarness harness;
    harness.secrets->set("token", AccountService::kTokenKey);
    for (const AdapterRegistry::KnownApplication& editor :
         AdapterRegistry::desktopWritingApplications) {
        const std::string id(editor.bundleIdentifier);
        harness.locator.backend().install(
            id, {"/usr/share/applications/" + id + ".desktop", std::string(editor.displayName)});
    }
    app::AppState& state = harness.make();
    app::views::MainWindowView window(state, app::views::ScreenRegistry());
    window.resize(kWindow);
    window.show();
    state.start();
    harness.settle();
    const auto settle = [&harness] {
        harness.settle();
        nextTurns();
    };
    QDialog* dialog = window.onboarding();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* view = dialog->findChild<app::settings::OnboardingView*>();
    ASSERT_NE(view, nullptr);
    auto* steps = view->findChild<QStackedWidget*>(QStringLiteral("onboardingSteps"));
    auto* forward = view->findChild<QAbstractButton*>(QStringLiteral("onboardingForward"));
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(forward, nullptr);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(steps->currentWidget()->objectName().toStdString());
        EXPECT_TRUE(heardWhole(gapsIn(*view, settle)));
        // The tracking modes show which one is chosen by a radio mark: it is heard too.
        const QString chosen =
            QStringLiteral("mode-") + QString::fromUtf8(rawValue(state.settings().trackingMode));
        for (const QAbstractButton* mode : view->findChildren<QAbstractButton*>()) {
            if (!mode->isVisible() || !mode->objectName().startsWith(QStringLiteral("mode-"))) {
                continue;
            }
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(const_cast<QAbstractButton*>(mode));
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->state().checked || iface->state().selected,
                      mode->objectName() == chosen)
                << describeControl(*mode) << " (" << roleName(iface->role())
                << "): heard chosen exactly when it is the chosen mode";
        }
        if (forward->text() == QStringLiteral("Get Started")) {
            break;
        }
        forward->click();
        settle();
    }
}

}  // namespace every_section_accessible
}  // namespace
}  // namespace lexmoor::testing
