#!/usr/bin/python3
"""The days off orvholidays adds fall on the dates python3-holidays gives, for
the countries and years where Debian's older data set is still right (the two
name the days differently, so only the dates are compared): every date of the
years is a day off in the database (recurring holidays counted in every year)
exactly when the package has a holiday there. Adding a country twice adds
nothing, and every row is a day off with its month and day in 1994.
Usage: publicholidays_check.py ORVHOLIDAYS
"""

import datetime
import sqlite3
import subprocess
import sys
import tempfile
import warnings

import holidays

warnings.simplefilter('ignore')
program = sys.argv[1]
failures = []


def ours(code, first, last):
    with tempfile.TemporaryDirectory() as folder:
        years = '%d-%d' % (first, last)
        for run in range(2):
            done = subprocess.run([program, 'public', code, '--years', years, '--database', folder],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                failures.append('%s: exit %d: %s' % (code, done.returncode, done.stderr))
                return set()
            if run == 1 and not done.stdout.startswith('Added 0 '):
                failures.append('%s added again: %s' % (code, done.stdout))
        rows = sqlite3.connect(folder + '/holidays.mdb').execute(
            'SELECT Description, Date, Recurring, DayOff, MonthDay FROM Holidays').fetchall()
    days = set()
    for description, date, recurring, day_off, month_day in rows:
        day = datetime.date.fromisoformat(date)
        if day_off != -1 or month_day != '1994-' + date[5:]:
            failures.append('%s: %s %s: DayOff %r, MonthDay %r' % (code, description, date, day_off, month_day))
        for year in (range(first, last + 1) if recurring else [day.year]):
            days.add(day.replace(year=year))
    return days


def check(code, package_code, first, last):
    added = ours(code, first, last)
    theirs = set(getattr(holidays, package_code)(years=range(first, last + 1)))
    if not added:
        failures.append('%s: nothing added' % code)
    for day in sorted(added ^ theirs):
        failures.append('%s %s: a day off in %s only' % (code, day, 'the database' if day in added else 'python3-holidays'))


check('DE', 'DE', 2024, 2028)
check('FR', 'FRA', 2000, 2030)
check('AT', 'AT', 2000, 2030)
check('PL', 'PL', 2000, 2024)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
