#include "retention/DailyCalendar.h"

namespace daily {

eng::DateTime DateOf(const eng::DateTime& t) {
    return eng::DateTime{t.year, t.month, t.day, 0, 0, 0};
}

eng::DateTime DayAfter(const eng::DateTime& t) {
    // From noon, so a daylight-saving change of the night cannot land on the same day.
    eng::DateTime noon{t.year, t.month, t.day, 12, 0, 0};
    return DateOf(eng::DateTime::FromEpochSeconds(noon.ToEpochSeconds() + 24 * 3600));
}

}  // namespace daily
