// Date, time and number fields on glass: the whole text of any moment beside the button, only
// the glass under them, and one height with the text fields and pickers of their row.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>

#include "app/design/DesignTestSupport.h"
#include "app/support/ZoneAndLocale.h"
#include "design/ColorScheme.h"
#include "design/Format.h"
#include "design/Glass.h"

namespace lexmoor::testing {
namespace {

using app::design::Format;

QDateTimeEdit* dateField(bool withTime, bool calendar) {
    QDateTimeEdit* field = withTime ? new QDateTimeEdit() : new QDateEdit();
    field->setDisplayFormat(withTime ? Format::dateTimeFieldFormat() : Format::dateFieldFormat());
    field->setCalendarPopup(calendar);
    return field;
}

// A row that gives each control its own width, at the leading edge, as the screens place them.
struct FieldRow {
    QWidget page;
    QHBoxLayout* layout = new QHBoxLayout(&page);

    FieldRow() {
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.setAutoFillBackground(true);
    }
    QWidget* add(QWidget* wrapped) {
        layout->addWidget(wrapped, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return wrapped;
    }
    void show() {
        layout->addStretch(1);
        page.resize(page.sizeHint().expandedTo(QSize(900, 60)));
        page.show();
        QCoreApplication::processEvents();
    }
};

TEST(GlassFields, EveryDateAndTimeShowsWholeBesideTheFieldsButton) {
    qtTestApplication();
    struct Kind {
        const char* name;
        bool withTime;
        bool calendar;
    };
    const Kind kinds[] = {
        {"date with a calendar", false, true},
        {"date and time with a calendar", true, true},
        {"date and time with arrows", true, false},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "pl_PL"}) {
        ZoneAndLocale zone("Europe/Paris", QString::fromLatin1(locale));
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(locale) + ", " + kind.name);
            FieldRow row;
            QDateTimeEdit* field = dateField(kind.withTime, kind.calendar);
            row.add(app::design::glassControl(field));
            row.show();
            const auto* edit = field->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // Room for the button beyond the text.
            EXPECT_GE(field->width() - edit->geometry().right(), 12);
            const QFontMetrics metrics(edit->font());
            // Long month names and the days of two digits, this year's and the last one's.
            for (const int year : {2026, field->maximumDate().year()}) {
                for (int month = 1; month <= 12; ++month) {
                    for (int day = 28; day <= QDate(year, month, 1).daysInMonth(); ++day) {
                        for (const QTime time : {QTime(0, 8), QTime(12, 58), QTime(23, 44)}) {
                            field->setDateTime(QDateTime(QDate(year, month, day), time));
                            const QString text = edit->text();
                            // The line edit keeps 2 px each side and the caret beside its text.
                            ASSERT_GE(edit->width() - 5, metrics.horizontalAdvance(text))
                                << text.toStdString();
                        }
                    }
                }
            }
        }
    }
}

TEST(GlassFields, AFieldOnGlassShowsOnlyTheGlassUnderIt) {
    qtTestApplication();
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget*&)> make;
    };
    const Kind kinds[] = {
        {"date with a calendar",
         [](QWidget*& field) { return app::design::glassControl(field = dateField(false, true)); }},
        {"date and time with arrows",
         [](QWidget*& field) { return app::design::glassControl(field = dateField(true, false)); }},
        {"stepper",
         [](QWidget*& field) { return app::design::glassControl(field = new QSpinBox()); }},
        {"number field",
         [](QWidget*& field) { return app::design::glassField(field = new QDoubleSpinBox()); }},
    };
    for (const bool dark : {false, true}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(dark ? "dark, " : "light, ") + kind.name);
            FieldRow row;
            row.page.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
            QWidget* field = nullptr;
            QWidget* wrapper = row.add(kind.make(field));
            row.show();
            const QImage image = row.page.grab().toImage();
            const QRect box = field->geometry().translated(wrapper->pos());
            // The glass in the wrapper's padding, left of the field, clear of the round corners.
            const QColor glass =
                image.pixelColor(wrapper->x() + 5, wrapper->geometry().center().y());
            for (const QPoint corner :
                 {box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1),
                  box.bottomRight() + QPoint(-1, -1)}) {
                EXPECT_EQ(image.pixelColor(corner).name(), glass.name())
                    << corner.x() << ", " << corner.y();
            }
        }
    }
}

TEST(GlassFields, TheControlsOfARowShareOneHeight) {
    qtTestApplication();
    FieldRow row;
    auto* picker = new QComboBox();
    picker->addItems({"Unassigned", "Novel"});
    const QList<QWidget*> wrapped = {
        row.add(app::design::glassField(new QLineEdit())),
        row.add(app::design::glassPicker(picker)),
        row.add(app::design::glassControl(dateField(false, true))),
        row.add(app::design::glassControl(dateField(true, false))),
        row.add(app::design::glassControl(new QSpinBox())),
        row.add(app::design::glassField(new QDoubleSpinBox())),
    };
    row.show();
    for (qsizetype i = 1; i < wrapped.size(); ++i) {
        EXPECT_EQ(wrapped[i]->height(), wrapped.front()->height()) << "control " << i;
    }
}

}  // namespace
}  // namespace lexmoor::testing
