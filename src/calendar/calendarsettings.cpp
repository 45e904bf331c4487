/*
 * Moves the calendar's settings between the settings file and the program-wide Globals. A table
 * describes the plain flags and numbers, and both reading and saving walk it, so an entry there
 * works in both directions. The week settings stand outside the table, with their own parsing and
 * their own rules for when they are written; the working days are read here but not saved. Reading
 * takes the file's text once and looks each key up in it, while saving writes entry by entry
 * through the path. The last function is separate arithmetic on window positions.
 */
#include "calendar/calendarsettings.h"

#include "calendar/month/weekrules.h"
#include "holidaydata/workingdays.h"
#include "platform/logging/logcategories.h"
#include "support/inisettings.h"
#include "state/programstate.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

const QString Calendar = QStringLiteral("Calendar");
const QString FirstDayOfWeekKey = QStringLiteral("First Day of Week");
const QString WeekNumbersKey = QStringLiteral("Week Numbers");
const QString WorkingDaysKey = QStringLiteral("Working Days");

// The week keys are no flags or numbers of the window's: a missing or unknown
// value is the design's Sunday grid without week numbers.
void readWeekSettings(const SettingsText &file)
{
    QString text;
    Globals.FirstDayOfWeek = WeekStart::Sunday;
    if (ReadIniEntry(Calendar, FirstDayOfWeekKey, text, file))
        Globals.FirstDayOfWeek = WeekRules::WeekStartFromText(text).value_or(WeekStart::Sunday);
    // The lookup comes first in the condition: when the key is missing, text may still hold the
    // first-day value, and it must not be judged as a flag.
    Globals.WeekNumbers = ReadIniEntry(Calendar, WeekNumbersKey, text, file) && IsTrueText(text);
    // A missing key is passed as nullopt, which keeps it distinct from a key that is present but
    // empty.
    const auto working = WorkingWeekFromSetting(
        ReadIniEntry(Calendar, WorkingDaysKey, text, file) ? std::optional<QString>(text) : std::nullopt);
    if (!working.warning.isEmpty())
        qCWarning(lcSettings).noquote() << working.warning;
    Globals.WorkingDays = working.week.mask();
}

HolidaysWindowState &holidays()
{
    return Globals.HolidaysWindow;
}

// Turns a constant into a function with the signature of defaultValue, since the table holds plain
// function pointers and these defaults do not depend on the position.
template<int Value>
int fixed(const QPoint &)
{
    return Value;
}

// What a key holds when the file has no usable value for it.
int keyDefault(const CalendarSettingKey &key, const QPoint &present, bool fileExists)
{
    // "Show Holidays" has the default 1: with no file the result is 1, but in a file without that
    // key it is 0. Numbers take their default in both cases.
    return key.isFlag && fileExists ? 0 : key.defaultValue(present);
}

int readValue(const CalendarSettingKey &key, const QPoint &present, const SettingsText &file)
{
    // The file is known to exist here, because ReadCalendarSettings calls this function in no
    // other case; hence the fixed true.
    const int fallback = keyDefault(key, present, true);
    QString text;
    if (!ReadIniEntry(Calendar, QString::fromLatin1(key.name), text, file))
        return fallback;
    if (key.isFlag)
        return IsTrueText(text) ? 1 : 0;
    // A whole number that does not fit an int also clears ok, so it falls back as text that is no
    // number does.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// The order of the entries is the order of reading and of writing. The lambdas capture nothing,
// which lets them convert to the function pointers of the struct; state has to come through
// Globals or the position passed in. Left and Top save the position given by the caller, not the
// one in Globals.
const CalendarSettingKey CalendarSettingKeys[9] = {
    {"Left", false, [](const QPoint &present) { return present.x(); },
     [](const QPoint &present) { return present.x(); }, [](int v) { Globals.CalendarLeft = v; }},
    {"Top", false, [](const QPoint &present) { return present.y(); }, [](const QPoint &present) { return present.y(); },
     [](int v) { Globals.CalendarTop = v; }},
    {"Always On Top", true, fixed<0>, [](const QPoint &) { return int(Globals.AlwaysOnTop); },
     [](int v) { Globals.AlwaysOnTop = v != 0; }},
    {"Holidays Screen Maximized", true, fixed<0>, [](const QPoint &) { return int(holidays().Maximized); },
     [](int v) { holidays().Maximized = v != 0; }},
    {"Show Holidays", true, fixed<1>, [](const QPoint &) { return int(Globals.ShowHolidays); },
     [](int v) { Globals.ShowHolidays = v != 0; }},
    {"Holidays Left", false, [](const QPoint &) { return holidays().DefaultLeft; },
     [](const QPoint &) { return holidays().Left; }, [](int v) { holidays().Left = v; }},
    {"Holidays Top", false, [](const QPoint &) { return holidays().DefaultTop; },
     [](const QPoint &) { return holidays().Top; }, [](int v) { holidays().Top = v; }},
    {"Holidays Width", false, fixed<8200>, [](const QPoint &) { return holidays().Width; },
     [](int v) { holidays().Width = v; }},
    {"Holidays Height", false, fixed<6800>, [](const QPoint &) { return holidays().Height; },
     [](int v) { holidays().Height = v; }},
};

void ReadCalendarSettings(const QPoint &present)
{
    const QString path = SettingsFilePath();
    const bool fileExists = QFileInfo::exists(path);
    // One reading for every key: a window's start reads them all before it shows.
    const SettingsText file = ReadSettingsText(path);
    for (const CalendarSettingKey &key : CalendarSettingKeys)
        key.setValue(fileExists ? readValue(key, present, file) : keyDefault(key, present, false));
    readWeekSettings(file);
    // Without a file the screen font name keeps the value it already had; the keys above have
    // their defaults by now.
    if (!fileExists)
        return;
    QString font;
    if (ReadIniEntry(QStringLiteral("Fonts"), QStringLiteral("Proportional"), font, file))
        Globals.ScreenFontName = font;
}

void SaveCalendarSettings(const QPoint &present)
{
    const QString file = SettingsFilePath();
    for (const CalendarSettingKey &key : CalendarSettingKeys) {
        const int value = key.value(present);
        WriteIniEntry(Calendar, QString::fromLatin1(key.name),
                      key.isFlag ? BoolToText(value != 0) : QString::number(value), file);
    }
    // A file that never chose another first day keeps the design's keys alone.
    QString stored;
    // The lookup serves as a test for presence. With Sunday chosen and an older Monday in the
    // file, the key is found and overwritten; testing for Sunday alone would leave Monday to come
    // back at the next start.
    if (Globals.FirstDayOfWeek != WeekStart::Sunday || ReadIniEntry(Calendar, FirstDayOfWeekKey, stored, file))
        WriteIniEntry(Calendar, FirstDayOfWeekKey, WeekRules::WeekStartText(Globals.FirstDayOfWeek), file);
    // The same rule: switching the numbers off must replace a stored true value, while a file
    // without the key stays without it.
    if (Globals.WeekNumbers || ReadIniEntry(Calendar, WeekNumbersKey, stored, file))
        WriteIniEntry(Calendar, WeekNumbersKey, BoolToText(Globals.WeekNumbers), file);
}

QPoint KeepInsideScreen(QPoint wanted, QSize window, QSize screen, int margin)
{
    // Stored positions are 32-bit; sums in 64 bits cannot overflow.
    auto place = [margin](qint64 at, qint64 length, qint64 screenLength) {
        if (at < margin)
            at = margin;
        // With margin 10, a window 200 long wanted at 900 on a screen of 1000 gives 1110, so it
        // moves to 790. This check runs last and therefore wins when the window does not fit:
        // length 1000 on the same screen ends at -10.
        if (at + length + margin > screenLength)
            at = screenLength - length - margin;
        return int(std::clamp<qint64>(at, INT_MIN, INT_MAX));
    };
    return QPoint(place(wanted.x(), window.width(), screen.width()),
                  place(wanted.y(), window.height(), screen.height()));
}
