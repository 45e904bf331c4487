#!/usr/bin/python3
"""The public holidays orvholidays adds equal python3-holidays' own answer.

For a country with Easter-based holidays (DE), one with "the fourth Thursday"
(US), one with regions (CA-QC, DE-BY) and a year range that starts before a
holiday did: every date of the years carries the same names in the database
(recurring holidays counted in every year) as in the package, joined as the
package joins the names of one day. Adding a country twice adds nothing.
Usage: publicholidays_check.py ORVHOLIDAYS
"""

import datetime
import itertools
import sqlite3
import subprocess
import sys
import tempfile
import warnings

import holidays

warnings.simplefilter('ignore')
program = sys.argv[1]
failures = []


def check(code, region, first, last):
    with tempfile.TemporaryDirectory() as folder:
        choice = code + ('-' + region if region else '')
        years = '%d-%d' % (first, last)
        for run in range(2):
            done = subprocess.run([program, 'public', choice, '--years', years, '--database', folder],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                failures.append('%s: exit %d: %s' % (choice, done.returncode, done.stderr))
                return
            if run == 1 and not done.stdout.startswith('Added 0 '):
                failures.append('%s added again: %s' % (choice, done.stdout))
        rows = sqlite3.connect(folder + '/holidays.mdb').execute(
            'SELECT Description, Date, Recurring, DayOff, MonthDay FROM Holidays').fetchall()

    ours = {}
    for description, date, recurring, day_off, month_day in rows:
        day = datetime.date.fromisoformat(date)
        if day_off != -1 or month_day != '1994-' + date[5:]:
            failures.append('%s: %s %s: DayOff %r, MonthDay %r' % (choice, description, date, day_off, month_day))
        for year in (range(first, last + 1) if recurring else [day.year]):
            ours.setdefault(day.replace(year=year), []).append(description)

    kwargs = {}
    country = getattr(holidays, code)
    if region:
        kwargs = {'prov': region} if region in (country.PROVINCES or []) else {'state': region}
    theirs = country(years=range(first, last + 1), **kwargs)
    for day in sorted(set(theirs) | set(ours)):
        names = ours.get(day, [])
        joined = {', '.join(order) for order in itertools.permutations(names)}
        if theirs.get(day) not in joined and not (not names and day not in theirs):
            failures.append('%s %s: python3-holidays %r, database %r' % (choice, day, theirs.get(day), names))
    if not ours:
        failures.append('%s: nothing added' % choice)


check('DE', '', 2024, 2028)
check('US', '', 2024, 2028)
check('CA', 'QC', 2024, 2028)
check('DE', 'BY', 1990, 1994)
check('RU', '', 1995, 2003)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
