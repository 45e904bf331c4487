#!/usr/bin/python3
"""Reads the running calendar as a screen reader does, over AT-SPI.

Usage: atspi_check.py PROGRAM. Runs inside an X server and a private session
bus; starts the accessibility bus, then the program, and checks what arrives.
"""
import os
import subprocess
import sys
import tempfile
import shutil

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi import end, fail, find, start_accessibility_bus, wait_for  # noqa: E402


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="orvan-atspi-")
    started = [start_accessibility_bus()]
    try:
        copy = os.path.join(work, "OrvClndr")
        shutil.copy(program, copy)
        # A dated and a recurring holiday, as another program would write them.
        subprocess.run(["sqlite3", os.path.join(work, "holidays.mdb")], check=True, input=
                       "CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT,"
                       " Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT);"
                       "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) VALUES"
                       " ('Founders Day', '1994-06-15', -1, 0, '1994-06-15'),"
                       " ('Midsummer', '1980-06-24', 0, -1, '1994-06-24');", text=True)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
        started.append(subprocess.Popen([copy, "--pick", "--date", "1994-06-01"], env=env, cwd=work,
                                        stdout=subprocess.DEVNULL))
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE):
                    return app
            return None

        app = wait_for(application)
        if app is None:
            fail("no application with a table reached the accessibility bus")
        table = find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
        if table.name != "June 1994":
            fail("table is named %r" % table.name)
        itable = table.queryTable()
        if (itable.nRows, itable.nColumns) != (6, 7):
            fail("table is %d x %d" % (itable.nRows, itable.nColumns))
        first = itable.getAccessibleAt(0, 3)
        if first.name != "Wednesday, June 1, 1994":
            fail("cell 0,3 is named %r" % first.name)
        if first.getRole() != pyatspi.ROLE_TABLE_CELL:
            fail("cell role is %s" % first.getRoleName())
        states = first.getState()
        for state in (pyatspi.STATE_SELECTABLE, pyatspi.STATE_SELECTED):
            if not states.contains(state):
                fail("the selected day lacks %s" % pyatspi.stateToString(state))
        # 15 June (row 2, Wednesday) is a dated day off, 24 June (row 3, Friday) recurs.
        for (row, column), expected in (((2, 3), "Wednesday, June 15, 1994, Founders Day, day off"),
                                        ((3, 5), "Friday, June 24, 1994, Midsummer")):
            named = wait_for(lambda: itable.getAccessibleAt(row, column).name == expected and expected)
            if not named:
                fail("cell %d,%d is named %r" % (row, column, itable.getAccessibleAt(row, column).name))
        tip = itable.getAccessibleAt(2, 3).description
        if tip != "Wednesday, June 15, 1994 \u00b7 week 24 \u00b7 Founders Day (day off)":
            fail("the day's description is %r" % tip)
        blank = itable.getAccessibleAt(0, 0)
        if blank.name or blank.getState().contains(pyatspi.STATE_SELECTABLE):
            fail("a cell without a day reads %r" % blank.name)
        # The press action selects a day; the screen reader then finds it selected.
        day = itable.getAccessibleAt(2, 2)
        action = day.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names and "press" not in names:
            fail("cell actions are %r" % names)
        action.doAction(names.index("Press") if "Press" in names else names.index("press"))
        if not wait_for(lambda: itable.getAccessibleAt(2, 2).getState().contains(pyatspi.STATE_SELECTED)):
            fail("pressed day is not selected")
        if itable.getAccessibleAt(0, 3).getState().contains(pyatspi.STATE_SELECTED):
            fail("the earlier day is still selected")
        for name in ("Next month", "Previous month", "Next year", "Previous year", "Menu"):
            button = find(app, lambda n, name=name: n.name == name)
            if button is None or button.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                fail("no button named %r" % name)
        print("ok")
    finally:
        end(started)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
