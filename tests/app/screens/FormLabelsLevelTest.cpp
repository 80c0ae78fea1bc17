// A label beside a field stays level with it when a refusal appears under the field: the row
// grows below the label, never moving it.

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandedSheet.h"
#include "design/WordCountField.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"

namespace lexmoor::testing {
namespace {

// The shown label that names `field`.
QLabel* labelOf(const QWidget& form, const QWidget& field) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() == &field && label->isVisible()) {
            return label;
        }
    }
    return nullptr;
}

// A widget's vertical centre in the form's coordinates.
double middleIn(const QWidget& form, const QWidget& widget) {
    return widget.mapTo(&form, QPoint(0, 0)).y() + widget.height() / 2.0;
}

// A form, its field (inside its glass), what makes the field refused, and whether it shows
// that it is.
struct Form {
    std::unique_ptr<QWidget> view;
    QWidget* field;
    std::function<void()> refuse;
    std::function<bool()> refused;
};

// A number field that a letter typed in it refuses at once.
Form refusedByALetter(std::unique_ptr<QWidget> view, QLineEdit& field) {
    QLineEdit* typed = &field;
    return Form{std::move(view), typed, [typed] { typed->setText(QStringLiteral("12a")); },
                [typed] {
                    const app::design::WordCountField* count =
                        app::design::WordCountField::of(*typed);
                    return count != nullptr && count->message().isVisible();
                }};
}

TEST(FormLabels, StayLevelWithTheirFieldWhenARefusalAppears) {
    qtTestApplication();
    const auto sessionDetail = [](ScreenFixture& ground, bool end) {
        const Session made = ground.container().sessions()->addManualSession(
            ground.ground().alpha, ground.local(2025, 3, 10, 14, 0), 420, 1'800.0,
            SessionType::editing, std::nullopt);
        auto view = std::make_unique<app::screens::SessionDetailView>(
            ground.state(), *ground.container().sessions()->session(made.id));
        auto* detail = view.get();
        if (end) {
            return Form{
                std::move(view), &detail->endField(),
                [detail] {
                    detail->endField().setDateTime(detail->startField().dateTime().addDays(-1));
                },
                [detail] { return detail->endRefusal().isVisible(); }};
        }
        return Form{std::move(view), &detail->activeMinutesField(),
                    [detail] { detail->activeMinutesField().setText(QStringLiteral("-5")); },
                    [detail] { return detail->activeMinutesCount().message().isVisible(); }};
    };
    const struct {
        const char* name;
        std::function<Form(ScreenFixture&)> make;
    } forms[] = {
        {"the session detail's End",
         [&](ScreenFixture& ground) { return sessionDetail(ground, true); }},
        {"the session detail's Active minutes",
         [&](ScreenFixture& ground) { return sessionDetail(ground, false); }},
        {"a project's target",
         [](ScreenFixture& ground) {
             auto view = std::make_unique<app::screens::ProjectEditorView>(
                 ground.state(), ground.container().projects()->project(ground.ground().alpha));
             QLineEdit& field = view->targetField();
             return refusedByALetter(std::move(view), field);
         }},
        {"a goal's target",
         [](ScreenFixture& ground) {
             auto view = std::make_unique<app::screens::GoalEditorView>(ground.state());
             QLineEdit& field = view->targetField();
             return refusedByALetter(std::move(view), field);
         }},
        {"a manual entry's net words",
         [](ScreenFixture& ground) {
             auto view = std::make_unique<app::screens::ManualEntryView>(ground.state());
             QLineEdit& field = view->wordsField();
             return refusedByALetter(std::move(view), field);
         }},
    };
    for (const auto& item : forms) {
        SCOPED_TRACE(item.name);
        ScreenFixture ground;
        Form form = item.make(ground);
        QWidget& view = *form.view;
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(660, 700);
        view.show();
        nextTurns();
        QLabel* label = labelOf(view, *form.field);
        ASSERT_NE(label, nullptr);
        // The glass the writer sees as the field.
        const QWidget& glass = *form.field->parentWidget();
        const double labelBefore = middleIn(view, *label);
        const double fieldBefore = middleIn(view, glass);
        EXPECT_NEAR(labelBefore, fieldBefore, 1.0);

        form.refuse();
        nextTurns();
        ASSERT_TRUE(form.refused());
        EXPECT_EQ(middleIn(view, glass), fieldBefore) << "the field stays put";
        EXPECT_EQ(middleIn(view, *label), labelBefore) << "and its label with it";
    }
}

}  // namespace
}  // namespace lexmoor::testing
