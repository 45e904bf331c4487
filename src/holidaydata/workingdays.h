#pragma once

#include "holidaydata/holidayservice.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class RecordSet;

// The days of the week people work on ("Working Days" of the settings): a set of
// weekdays, never empty.
class WorkingWeek
{
public:
    // Bit d-1 for Qt's day of the week d (Monday 1 ... Sunday 7).
    static constexpr unsigned DefaultMask = 0x1F;
    static constexpr unsigned AllMask = 0x7F;

    WorkingWeek() = default;
    // An empty or out-of-range mask gives the default week.
    explicit WorkingWeek(unsigned mask);

    // "Mon,Tue,Wed,Thu,Fri": English weekday names, short or long, in any
    // letter case and order, separated by commas or blanks; nothing for any
    // other text, or for no day at all.
    [[nodiscard]] static std::optional<WorkingWeek> fromText(const QString &text);
    // The days in the settings' form, Monday first.
    [[nodiscard]] QString text() const;

    [[nodiscard]] unsigned mask() const { return m_mask; }
    [[nodiscard]] bool works(int dayOfWeek) const { return (m_mask >> (dayOfWeek - 1)) & 1U; }
    [[nodiscard]] bool works(const QDate &day) const { return works(day.dayOfWeek()); }
    [[nodiscard]] int daysPerWeek() const;

    // The working weekdays from first to last, both counted; 0 when first is after last.
    [[nodiscard]] qint64 weekdaysBetween(const QDate &first, const QDate &last) const;
    // The n-th working weekday after day (n > 0) or before it (n < 0); day for 0.
    [[nodiscard]] QDate addWeekdays(const QDate &day, qint64 n) const;

private:
    unsigned m_mask = DefaultMask;
};

// The value of "Working Days" as read from the settings file (nothing when the
// key is missing): the week, and a warning to show when the value was no week
// and the default stands instead.
struct WorkingWeekSetting
{
    WorkingWeek week;
    QString warning;
};
[[nodiscard]] WorkingWeekSetting WorkingWeekFromSetting(const std::optional<QString> &value);

// An ISO date (2027-03-30) from 0100-01-01 to 9999-12-31, as scripts and
// linked programs give them; nothing for any other text.
[[nodiscard]] std::optional<QDate> IsoDay(const QString &text);

// A holiday placed on a day of a range: dated ones on their date, recurring ones
// in every year on their month and day, as the calendar marks them.
struct PlacedHoliday
{
    QDate date;
    QString description;
    bool dayOff = false;
};

// Working days over the holidays of a service's database: a day is off when
// the working week leaves it out or a Day Off holiday falls on it. Counting
// never reads the holidays of a range: one query counts the distinct dated days
// off on working weekdays, and the recurring days off (their months and days
// read once, again only after another connection changed the file) are placed
// by arithmetic per year. Results outside 1 January 100 to 31 December 9999 fail.
class WorkingDays
{
public:
    WorkingDays(HolidayService &service, const WorkingWeek &week);
    ~WorkingDays();
    WorkingDays(const WorkingDays &) = delete;
    WorkingDays &operator=(const WorkingDays &) = delete;

    // The failure of an answer that would lie outside the calendar's range:
    // no fault of the database.
    [[nodiscard]] static bool isOutOfRange(const DatabaseStatus &status);

    [[nodiscard]] const WorkingWeek &week() const { return m_week; }
    void setWeek(const WorkingWeek &week) { m_week = week; }

    // Why the day is off: the description of its first Day Off holiday, else
    // the English name of its weekday; nothing on a working day.
    HolidayAnswer<std::optional<QString>> dayOffReason(const QDate &day);
    // The description of the day's first Day Off holiday; nothing when it has none.
    HolidayAnswer<std::optional<QString>> dayOffHoliday(const QDate &day);
    // The working days from first to last, both counted; negative (the days from
    // last to first) when first is after last.
    HolidayAnswer<qint64> between(const QDate &first, const QDate &last);
    // The n-th working day after day, or before it for a negative n; for 0, day
    // itself when it is a working day, else the next working day.
    HolidayAnswer<QDate> add(const QDate &day, qint64 n);
    // Every holiday falling from first to last (only Day Off ones when asked),
    // by date, then as stored.
    HolidayAnswer<std::vector<PlacedHoliday>> holidaysBetween(const QDate &first, const QDate &last, bool daysOffOnly);

private:
    // The days off on working weekdays from first to last (first <= last).
    DatabaseStatus daysOff(const QDate &first, const QDate &last, qint64 &count);
    DatabaseStatus readRecurringDaysOff();
    DatabaseStatus search(const QDate &day, qint64 n, QDate &found);
    // A file's set of our own; on a server the service's (a calendar holds at most two connections).
    RecordSet &records(const std::unique_ptr<RecordSet> &own);

    HolidayService &m_service;
    WorkingWeek m_week;
    std::unique_ptr<RecordSet> m_counts;
    std::unique_ptr<RecordSet> m_recurringSet;
    bool m_recurringRead = false;
    // The months and days (in the reference year) of the recurring days off.
    std::vector<QDate> m_recurring;
    // The same as "|MM-DD|...|", for the query that leaves them out of the dated days.
    QString m_recurringText;
};
