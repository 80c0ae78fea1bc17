// The keyboard's tour of every form the writer fills in, in the window at 1366 × 768, light and
// dark: each sheet opened as the writer opens it, by the keys from the page that offers it. Tab
// leaves every multi-line field for the control after it without typing into the writer's text,
// Shift+Tab comes back; Tab from a form's first control reaches every control of it, those after
// the multi-line field too, in reading order, and Shift+Tab walks the same chain back
// (tabOrderOutOfReadingOrder); every stop shows a ring that reads (tabStopsWithoutVisibleFocus).
//
// Pictures kept among the test artifacts: every-form-<form>-<scheme>.png, the sheet with the
// focus where Tab put it on leaving the multi-line field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "design/BrandedSheet.h"
#include "screens/work/ProjectCard.h"

namespace lexmoor::testing {
namespace {
namespace every_form_focus {

using app::SidebarSection;
using app::design::BrandedSheet;
using namespace section_tour;

// The shown control of the window named `name`, or null.
QWidget* shownNamed(QWidget& window, const char* name) {
    for (QWidget* widget : window.findChildren<QWidget*>(QString::fromLatin1(name))) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Tab onto `control`, then Return, as a writer presses it by the keys.
void pressByKeys(TourRig& rig, QWidget& control) {
    tabTo(control);
    ASSERT_TRUE(control.hasFocus()) << describeControl(control);
    QTest::keyClick(&control, Qt::Key_Return);
    rig.settle();
}

void pressByKeys(TourRig& rig, const char* name) {
    QWidget* control = shownNamed(*rig.window(), name);
    ASSERT_NE(control, nullptr) << name;
    pressByKeys(rig, *control);
}

struct FormCase {
    const char* name;
    SidebarSection section;
    // Opens the form by the keys from the section's page.
    std::function<void(TourRig&)> open;
    const char* sheet;
    const char* multiLine;
    // Where Tab goes from the multi-line field.
    const char* next;
    // What the form needs typed (field, text) before every control of it takes the focus.
    std::vector<std::pair<const char*, QString>> typed;
};

const FormCase kForms[] = {
    {"manual-entry",
     SidebarSection::sessions,
     [](TourRig& rig) { pressByKeys(rig, "addEntry"); },
     "manualEntrySheet",
     "manualNotes",
     "cancelManualEntry",
     {{"manualWords", QStringLiteral("250")}}},
    // Return on the table's first row.
    {"session-detail",
     SidebarSection::sessions,
     [](TourRig& rig) { pressByKeys(rig, "sessionTable"); },
     "sessionDetailSheet",
     "detailNotes",
     "detailDelete",
     {}},
    // Return on a project's card, then on its page's Edit.
    {"edit-project",
     SidebarSection::projects,
     [](TourRig& rig) {
         app::screens::ProjectCard* card = nullptr;
         for (auto* candidate : rig.window()->findChildren<app::screens::ProjectCard*>()) {
             if (candidate->isVisible()) {
                 card = candidate;
                 break;
             }
         }
         ASSERT_NE(card, nullptr);
         pressByKeys(rig, *card);
         pressByKeys(rig, "editProject");
     },
     "projectEditorSheet",
     "projectDescriptionField",
     "projectTargetField",
     {}},
    {"community-profile",
     SidebarSection::profile,
     [](TourRig& rig) { pressByKeys(rig, "editProfileButton"); },
     "communityProfileEditorSheet",
     "bioField",
     "avatarURLField",
     {}},
    {"post-editor",
     SidebarSection::profile,
     [](TourRig& rig) { pressByKeys(rig, "newPost"); },
     "postEditorSheet",
     "postEditorBody",
     "postEditorPublic",
     {{"postEditorTitle", QStringLiteral("Tide")},
      {"postEditorBody", QStringLiteral("Words about the tide.")}}},
};

// Every text the writer typed or the form loaded, by field.
std::vector<std::pair<std::string, std::string>> textsOf(const QWidget& sheet) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const QWidget* widget : sheet.findChildren<QWidget*>()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
            texts.emplace_back(line->objectName().toStdString(), line->text().toStdString());
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
            texts.emplace_back(plain->objectName().toStdString(),
                               plain->toPlainText().toStdString());
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
            texts.emplace_back(rich->objectName().toStdString(), rich->toPlainText().toStdString());
        }
    }
    return texts;
}

// The shown sheet named `name`.
BrandedSheet* openSheet(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<BrandedSheet*>(widget);
            sheet != nullptr && sheet->isVisible() && sheet->objectName() == QLatin1String(name)) {
            return sheet;
        }
    }
    return nullptr;
}

using Param = std::tuple<FormCase, AppAppearance>;

class EveryFormFocus : public ::testing::TestWithParam<Param> {};

TEST_P(EveryFormFocus, TabLeavesTheTextBoxesAndReachesEveryControlInReadingOrder) {
    qtTestApplication();
    pinFonts();
    const auto& [form, appearance] = GetParam();
    TourRig rig(TourCase{Place::section, form.section, appearance});
    form.open(rig);
    BrandedSheet* sheet = openSheet(form.sheet);
    ASSERT_NE(sheet, nullptr) << form.sheet << " did not open";
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    for (const auto& [field, text] : form.typed) {
        auto* typedInto = sheet->findChild<QWidget*>(QString::fromLatin1(field));
        ASSERT_NE(typedInto, nullptr) << field;
        typedInto->setFocus(Qt::MouseFocusReason);
        // In place of what it holds.
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, text);
    }
    const auto texts = textsOf(*sheet);

    auto* multiLine = sheet->findChild<QWidget*>(QString::fromLatin1(form.multiLine));
    ASSERT_NE(multiLine, nullptr) << form.multiLine;
    tabTo(*multiLine);
    ASSERT_TRUE(multiLine->hasFocus());
    QTest::keyClick(multiLine, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    auto* next = sheet->findChild<QWidget*>(QString::fromLatin1(form.next));
    ASSERT_NE(next, nullptr) << form.next;
    // The control itself, or what takes the focus inside it (a labelled switch's switch).
    EXPECT_TRUE(after == next || next->isAncestorOf(after)) << describeControl(*after);
    nextTurns();
    saveArtifact(renderOpaque(*sheet), QStringLiteral("every-form-%1-%2")
                                           .arg(QString::fromLatin1(form.name))
                                           .arg(schemeName(appearance)));
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(multiLine->hasFocus());
    QTest::keyClick(multiLine, Qt::Key_Backtab);
    EXPECT_FALSE(multiLine->hasFocus()) << "Shift+Tab stays in the multi-line field";

    EXPECT_EQ(tabOrderOutOfReadingOrder(*sheet), std::vector<std::string>{});
    EXPECT_EQ(tabStopsWithoutVisibleFocus(*sheet), std::vector<std::string>{});
    EXPECT_EQ(textsOf(*sheet), texts) << "a Tab typed into the form";
    sheet->reject();
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(
    Window, EveryFormFocus,
    ::testing::Combine(::testing::ValuesIn(kForms),
                       ::testing::Values(AppAppearance::light, AppAppearance::dark)),
    [](const ::testing::TestParamInfo<Param>& info) {
        std::string name = std::get<0>(info.param).name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name + (std::get<1>(info.param) == AppAppearance::dark ? "_dark" : "_light");
    });

}  // namespace every_form_focus
}  // namespace
}  // namespace lexmoor::testing
