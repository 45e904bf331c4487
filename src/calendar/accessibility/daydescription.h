#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVector>

// What a tooltip and a screen reader say of a day, so that a marked day is
// never told by its colour alone.
struct DayHoliday
{
    QString description;
    bool dayOff = false;
};

// "Friday, December 25, 2026 · week 52 · Christmas Day (day off)"
[[nodiscard]] QString DayToolTip(const QDate &date, const QVector<DayHoliday> &holidays,
                                 const QLocale &locale = QLocale());
// "Friday, December 25, 2026, Christmas Day, day off"
[[nodiscard]] QString DayAccessibleName(const QDate &date, const QVector<DayHoliday> &holidays,
                                        const QLocale &locale = QLocale());
