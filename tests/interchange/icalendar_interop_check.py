#!/usr/bin/python3
"""orvholidays against iCalendar files of a program we did not write: Python's
icalendar package (Debian's python3-icalendar), used only here.

1. A calendar written by icalendar imports as expected: all-day and timed
   events, a yearly rule, the fourth Thursday of November, a multi-day event.
2. Our export reads back with icalendar: every holiday with its summary, date,
   yearly rule and day-off flag, a long summary folded and a line break kept.
3. Our CSV export reads with Python's csv module: a description a spreadsheet
   would run as a formula comes as text, and comes back unchanged.
Usage: icalendar_interop_check.py ORVHOLIDAYS
"""

import csv
import os
import datetime
import sqlite3
import subprocess
import sys
import tempfile

import icalendar
import pytz

program = sys.argv[1]
failures = []


def run(*arguments):
    done = subprocess.run([program, *arguments], capture_output=True)
    if done.returncode != 0:
        failures.append('%s: exit %d: %s' % (' '.join(arguments), done.returncode, done.stderr.decode()))
    return done


def event(summary, start, end=None, rule=None, uid=None):
    e = icalendar.Event()
    e.add('uid', uid or summary + '@python-icalendar')
    e.add('dtstamp', datetime.datetime(2025, 1, 1, tzinfo=pytz.utc))
    e.add('summary', summary)
    e.add('dtstart', start)
    if end:
        e.add('dtend', end)
    if rule:
        e.add('rrule', rule)
    return e


calendar = icalendar.Calendar()
calendar.add('prodid', '-//python-icalendar//test//EN')
calendar.add('version', '2.0')
berlin = pytz.timezone('Europe/Berlin')
for e in [event('Neujahr', datetime.date(2025, 1, 1), datetime.date(2025, 1, 2)),
          event('Silvesterfeier', berlin.localize(datetime.datetime(2025, 12, 31, 20, 0)),
                berlin.localize(datetime.datetime(2025, 12, 31, 23, 30))),
          event('Tag der Arbeit', datetime.date(2000, 5, 1), rule={'freq': 'yearly'}),
          event('Thanksgiving', datetime.date(2020, 11, 26), rule={'freq': 'yearly', 'bymonth': 11, 'byday': '4TH'}),
          event('Weihnachtsferien, erste Tage', datetime.date(2025, 12, 23), datetime.date(2025, 12, 26))]:
    calendar.add_component(e)

expected = [
    ('Neujahr', '2025-01-01', 0),
    ('Silvesterfeier', '2025-12-31', 0),
    ('Tag der Arbeit', '2000-05-01', -1),
    ('Thanksgiving', '2025-11-27', 0), ('Thanksgiving', '2026-11-26', 0), ('Thanksgiving', '2027-11-25', 0),
    ('Weihnachtsferien, erste Tage', '2025-12-23', 0), ('Weihnachtsferien, erste Tage', '2025-12-24', 0),
    ('Weihnachtsferien, erste Tage', '2025-12-25', 0),
]

with tempfile.TemporaryDirectory() as folder:
    written = folder + '/theirs.ics'
    with open(written, 'wb') as out:
        out.write(calendar.to_ical())
    run('import', written, '--years', '2025-2027', '--database', folder)
    rows = sqlite3.connect(folder + '/holidays.mdb').execute(
        'SELECT Description, Date, Recurring, DayOff FROM Holidays ORDER BY Counter').fetchall()
    if [r[:3] for r in rows] != expected or any(r[3] != -1 for r in rows):
        failures.append('imported %r, expected %r' % (rows, expected))

    # Our export, read by icalendar.
    sqlite3.connect(folder + '/holidays.mdb').execute(
        "UPDATE Holidays SET DayOff = 0 WHERE Description = 'Silvesterfeier'").connection.commit()
    long_summary = 'Zeile eins\rZeile zwei, ' + '\u00fc' * 70 + ' \U0001F386'
    sqlite3.connect(folder + '/holidays.mdb').execute(
        "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
        "VALUES (?, '2026-01-02', -1, 0, '1994-01-02')", (long_summary,)).connection.commit()
    expected.append((long_summary.replace('\r', '\n'), '2026-01-02', 0))
    exported = folder + '/ours.ics'
    run('export', exported, '--database', folder)
    with open(exported, 'rb') as read:
        back = icalendar.Calendar.from_ical(read.read())
    seen = []
    for e in back.walk('VEVENT'):
        rule = e.get('rrule')
        seen.append((str(e['summary']), e.decoded('dtstart').isoformat(), -1 if rule else 0,
                     -1 if str(e.get('X-ORVAN-DAY-OFF')) == 'TRUE' else 0))
        if rule and dict(rule) != {'FREQ': ['YEARLY']}:
            failures.append('rule %r' % dict(rule))
        if not isinstance(e.decoded('dtstart'), datetime.date) or isinstance(e.decoded('dtstart'), datetime.datetime):
            failures.append('%s starts at a time, not a date' % e['summary'])
        if not str(e.get('uid', '')):
            failures.append('%s has no UID' % e['summary'])
    wanted = [(d, date, r, 0 if d == 'Silvesterfeier' else -1) for d, date, r in expected]
    if seen != wanted:
        failures.append('icalendar read %r, expected %r' % (seen, wanted))

with tempfile.TemporaryDirectory() as folder:
    ours = folder + '/ours.csv'
    with open(ours, 'w', newline='') as out:
        out.write('Description,Date\r\n"=HYPERLINK(""http://x"")",2025-01-01\r\n@SUM(A1),2025-01-02\r\n'
                  'Plain,2025-01-03\r\n')
    run('import', ours, '--database', folder)
    run('export', folder + '/back.csv', '--database', folder)
    with open(folder + '/back.csv', newline='', encoding='utf-8') as read:
        rows = [row[0] for row in csv.reader(read)]
    wanted = ['Description', '\'=HYPERLINK("http://x")', '\'@SUM(A1)', 'Plain']
    if rows != wanted:
        failures.append('csv read %r, expected %r' % (rows, wanted))
    other = folder + '/other'
    os.mkdir(other)
    run('import', folder + '/back.csv', '--database', other)
    again = [r[0] for r in sqlite3.connect(other + '/holidays.mdb').execute(
        'SELECT Description FROM Holidays ORDER BY Counter')]
    if again != ['=HYPERLINK("http://x")', '@SUM(A1)', 'Plain']:
        failures.append('csv came back as %r' % again)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
