#!/usr/bin/python3
"""Writes the public holidays that Debian's python3-holidays knows into the data
file the calendar reads (public-holidays.tsv). Run by the build; the programs
need no Python. Usage: publicholidays.py OUTPUT

Every country and region of the package, each holiday by name: "fixed" when it
falls on the same month and day every year from the year it starts in to the
end of the range, otherwise "dated" with its dates. The file (UTF-8,
tab-separated):

    orvan-public-holidays <TAB> 1 <TAB> FIRST-YEAR <TAB> LAST-YEAR
    country <TAB> CODE <TAB> NAME <TAB> ALIASES (space-separated)
    region <TAB> CODE <TAB> NAME
    fixed <TAB> MM-DD <TAB> NAME <TAB> FIRST-YEAR-IT-FALLS-ON
    dated <TAB> NAME <TAB> YYYY-MM-DD YYYY-MM-DD ...

A country's lines up to its first region are its national holidays as the
package gives them without a region; each region's lines are that region's
whole list.
"""

import inspect
import re
import sys
import warnings

import holidays
from holidays import countries

FIRST_YEAR = 1990
LAST_YEAR = 2060
YEARS = range(FIRST_YEAR, LAST_YEAR + 1)

# Each name the package sets on a date, before it joins the names of one day
# with ", " (which a name such as "Martin Luther King, Jr. Day" holds too).
_set_item = holidays.HolidayBase.__setitem__


def _logged_set_item(self, key, value):
    log = self.__dict__.setdefault('_orvan_names', [])
    log.append((key, value))
    return _set_item(self, key, value)


holidays.HolidayBase.__setitem__ = _logged_set_item


def names_by_date(table):
    """The single names of each date, joined in some order to the package's value."""
    logged = {}
    for key, value in table.__dict__.get('_orvan_names', []):
        day = table.__keytransform__(key)
        logged.setdefault(day, [])
        if value not in logged[day]:
            logged[day].append(value)
    result = {}
    for day, joined in table.items():
        names = [n for n in logged.get(day, []) if n in joined]
        names = [n for n in names if not any(n != m and n in m for m in names)]
        pieces = joined.split(', ')
        if sorted(', '.join(names).split(', ')) != sorted(pieces) or not names:
            names = [joined]
        result[day] = names
    return result


def holidays_of(cls, **region):
    return names_by_date(cls(years=YEARS, **region))


def words(name):
    return re.sub(r'(?<=[a-z])(?=[A-Z])', ' ', name)


def entries(table):
    """(kind, first field, name) lines of one holiday table."""
    dates = {}
    for day, names in table.items():
        for name in names:
            dates.setdefault(name, []).append(day)
    lines = []
    for name, days in dates.items():
        if '\t' in name or '\n' in name or not name.strip():
            raise SystemExit('publicholidays: unusable holiday name %r' % name)
        days.sort()
        since = days[0].year
        if len({(d.month, d.day) for d in days}) == 1 and [d.year for d in days] == list(range(since, LAST_YEAR + 1)):
            lines.append('fixed\t%02d-%02d\t%s\t%d' % (days[0].month, days[0].day, name, since))
        else:
            lines.append('dated\t%s\t%s' % (name, ' '.join(d.isoformat() for d in days)))
    return sorted(lines)


def main(output):
    warnings.simplefilter('ignore')
    classes = {}
    for name, cls in inspect.getmembers(countries, inspect.isclass):
        if issubclass(cls, holidays.HolidayBase):
            classes.setdefault(cls, []).append(name)
    tables = {cls: holidays_of(cls) for cls in classes}

    def same(a, b):
        return tables[a] == tables[b] and getattr(a(), 'country', None) == getattr(b(), 'country', None)

    def canonical(cls):
        parent = cls.__mro__[1]
        if parent is holidays.HolidayBase or parent not in classes or not same(cls, parent):
            return cls
        return canonical(parent)

    names = {}
    for cls in classes:
        names.setdefault(canonical(cls), set()).update(classes[cls])

    def two_letters(cls):
        return sorted(n for n in names[cls] if re.fullmatch('[A-Z]{2}', n))

    def is_country(cls):
        return cls.__mro__[1] is holidays.HolidayBase or bool(two_letters(cls))

    def country_of(cls):
        while not is_country(cls):
            cls = canonical(cls.__mro__[1])
        return cls

    def code_of(cls):
        letters = two_letters(cls)
        if letters:
            return letters[0]
        attribute = getattr(cls(), 'country', '')
        if re.fullmatch('[A-Z]{2}', str(attribute)):
            return attribute
        short = sorted(n for n in names[cls] if re.fullmatch('[A-Z]{3}', n))
        return short[0] if short else cls.__name__

    found = {}
    for cls in names:
        if is_country(cls):
            found.setdefault(cls, [])
    for cls in names:
        if not is_country(cls):
            found[country_of(cls)].append(cls)

    lines = ['# Public holidays for Orvan Calendar from python3-holidays %s, written by publicholidays.py '
             'at build time; do not edit.' % holidays.__version__,
             'orvan-public-holidays\t1\t%d\t%d' % (FIRST_YEAR, LAST_YEAR)]
    for cls in sorted(found, key=code_of):
        code = code_of(cls)
        aliases = sorted(names[cls] - {code})
        lines.append('country\t%s\t%s\t%s' % (code, words(cls.__name__), ' '.join(aliases)))
        lines += entries(tables[cls])
        provinces = list(getattr(cls, 'PROVINCES', []) or [])
        states = list(getattr(cls, 'STATES', []) or [])
        for region in dict.fromkeys(provinces + states):
            keyword = {'prov': region} if region in provinces else {'state': region}
            lines.append('region\t%s\t%s' % (region, region))
            lines += entries(holidays_of(cls, **keyword))
        for variant in sorted(found[cls], key=lambda c: c.__name__):
            lines.append('region\t%s\t%s' % (variant.__name__, words(variant.__name__)))
            lines += entries(tables[variant])

    with open(output, 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        raise SystemExit('usage: publicholidays.py OUTPUT')
    main(sys.argv[1])
