#!/usr/bin/python3
"""Working days by numpy's busday_count and busday_offset, the outside reference
of the working-day tests. Reads lines from standard input:

    week 1111100                      (Monday first, 1 a working day)
    holiday 2027-12-25 1 1            (date, day off, recurring)
    workdays 2027-12-20 2028-01-07    (both counted, negative when reversed)
    add-workdays 2027-12-24 -1        (a spreadsheet's WORKDAY; 0: the day or the next working one)

and prints one answer a line for each workdays and add-workdays line, in order.
Recurring holidays fall on their month and day in every year; 29 February on 1 March.
"""
import datetime
import sys

import numpy


def main():
    week = "1111100"
    holidays = []
    cases = []
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "week":
            week = words[1]
        elif words[0] == "holiday":
            holidays.append((datetime.date.fromisoformat(words[1]), words[2] == "1", words[3] == "1"))
        else:
            cases.append(words)
    years = [int(word[:4]) for case in cases for word in case[1:] if len(word) == 10]
    days_off = set()
    for day, off, recurring in holidays:
        if not off:
            continue
        days_off.add(day)
        if recurring:
            month, dom = (3, 1) if (day.month, day.day) == (2, 29) else (day.month, day.day)
            for year in range(min(years) - 3, max(years) + 4):
                days_off.add(datetime.date(year, month, dom))
    calendar = numpy.busdaycalendar(weekmask=week, holidays=sorted(days_off))
    one = numpy.timedelta64(1, "D")
    for case in cases:
        first = numpy.datetime64(case[1])
        if case[0] == "workdays":
            last = numpy.datetime64(case[2])
            # busday_count counts [begin, end); reversed, it counts [end, begin) negatively.
            if first <= last:
                print(numpy.busday_count(first, last + one, busdaycal=calendar))
            else:
                print(numpy.busday_count(first + one, last, busdaycal=calendar))
        elif case[0] == "add-workdays":
            n = int(case[2])
            # From a day off, WORKDAY counts from where the day lies: backward for a
            # later day, forward for an earlier one (and for 0, the next working day).
            roll = "backward" if n > 0 else "forward"
            print(numpy.busday_offset(first, n, roll=roll, busdaycal=calendar))
        else:
            raise SystemExit("unknown line: " + " ".join(case))


if __name__ == "__main__":
    main()
