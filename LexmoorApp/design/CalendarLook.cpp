#include "design/CalendarLook.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QTextCharFormat>
#include <QToolButton>

#include "design/PickerList.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

constexpr int kArrowSize = 16;

QColor mixed(const QColor& from, const QColor& to, float share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

// The chevron pointing back, or forward (drawn mirrored: the symbols have no right chevron).
QIcon monthArrow(bool forward, const QColor& ink) {
    const QIcon back = SymbolCatalogue::icon("chevron.left", ink, kArrowSize);
    if (!forward) {
        return back;
    }
    QIcon mirrored;
    for (const QSize size : back.availableSizes()) {
        const QPixmap picture = back.pixmap(size);
        QPixmap turned = QPixmap::fromImage(picture.toImage().mirrored(true, false));
        turned.setDevicePixelRatio(picture.devicePixelRatio());
        mirrored.addPixmap(turned);
    }
    return mirrored;
}

}  // namespace

void dressCalendar(QCalendarWidget& calendar, const QPalette& scheme) {
    // Whole: a calendar's popup inherits from its field, whose glass has no base of its own.
    QPalette whole = scheme;
    whole.setResolveMask(~QPalette::ResolveMask(0));
    calendar.setPalette(whole);
    const QPalette& palette = calendar.palette();
    const QColor surface = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Weekday names and other months' days: quieter than the days of the month, yet 5:1 or
    // more on the surface in either scheme.
    const QColor quiet = mixed(surface, text, 0.65f);
    const bool dark = surface.lightnessF() < 0.5;
    const QColor weekend = dark ? Theme::gold() : Theme::emberDeep();

    // The month and year stand on the calendar's surface rather than on the accent, where the
    // style's white text reads at only 3.6:1; the month and year buttons write in the
    // highlighted-text colour while the pointer is away and in the button text under it.
    if (auto* bar = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Highlight, surface);
        barPalette.setColor(QPalette::HighlightedText, text);
        barPalette.setColor(QPalette::ButtonText, text);
        bar->setPalette(barPalette);
        // The year's field, shown in its place, keeps the selection colours of a field.
        if (auto* year = bar->findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"))) {
            year->setPalette(palette);
        }
    }
    // A hairline around the popup, as around a picker's list, so a light calendar does not run
    // into a light page.
    if (QWidget* popup = calendar.window(); popup != &calendar && popup->layout() != nullptr) {
        QPalette edge = whole;
        edge.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Mid));
        popup->setPalette(edge);
        popup->setAutoFillBackground(true);
        popup->layout()->setContentsMargins(1, 1, 1, 1);
    }
    const bool leftToRight = calendar.layoutDirection() != Qt::RightToLeft;
    if (auto* back = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        back->setIcon(monthArrow(!leftToRight, text));
        back->setIconSize({kArrowSize, kArrowSize});
    }
    if (auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(monthArrow(leftToRight, text));
        next->setIconSize({kArrowSize, kArrowSize});
    }
    // The month's menu is a window of its own: it takes the calendar's scheme.
    if (auto* months = calendar.findChild<QMenu*>()) {
        months->setPalette(palette);
    }

    if (auto* days =
            calendar.findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"))) {
        QPalette dayPalette = days->palette();
        // The pickers' highlight; on a light calendar the deep ember, as the day's thin digits
        // read less than a row's words on the lighter one.
        dayPalette.setColor(QPalette::Highlight,
                            dark ? PickerList::highlight(palette) : Theme::emberDeep());
        dayPalette.setColor(QPalette::HighlightedText, PickerList::highlightedText(palette));
        // The calendar writes the days of the months before and after in the disabled text
        // colour, too faint to read.
        dayPalette.setColor(QPalette::Disabled, QPalette::Text, quiet);
        days->setPalette(dayPalette);
    }
    QTextCharFormat header;
    header.setBackground(surface);
    header.setForeground(quiet);
    calendar.setHeaderTextFormat(header);
    QTextCharFormat weekendDays;
    weekendDays.setForeground(weekend);
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        calendar.setWeekdayTextFormat(day, weekendDays);
    }
}

}  // namespace lexmoor::app::design
