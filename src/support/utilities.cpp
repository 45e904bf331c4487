/*
 * Lowers days that a month does not have, with February's length taken from the Gregorian leap
 * year rule.
 */
#include "support/utilities.h"

int ClampFeb29(int day, int month)
{
    return day == 29 && month == 2 ? 28 : day;
}

int ClampDayToMonth(int day, int month, int year)
{
    int last = 31;
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        last = 30;
        break;
    case 2:
        last = IsLeapYear(year) ? 29 : 28;
        break;
    default:
        return day;
    }
    return day > last ? last : day;
}

bool IsLeapYear(int year)
{
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
