#pragma once

class QCalendarWidget;
class QPalette;

namespace lexmoor::app::design {

// A date field's calendar in the design's colours, from the palette it stands in: the month
// and year on the calendar's own surface in the text colour, the months' arrows as the design's
// chevrons, the weekday names and the days of other months in a quieter tone and the weekends
// in the brand's warm tone, each at least 4.5:1 on its ground, and the chosen day on the
// pickers' highlight, the popup it stands in edged by a hairline. Done again each time the
// calendar opens, from `scheme` (the palette of the field's window), so it follows the scheme.
void dressCalendar(QCalendarWidget& calendar, const QPalette& scheme);

}  // namespace lexmoor::app::design
