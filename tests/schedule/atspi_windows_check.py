#!/usr/bin/python3
"""Reads the calendar's other windows as a screen reader does, over AT-SPI.

Usage: atspi_windows_check.py BINDIR. Runs on a desktop (an X server with a
window manager) and a private session bus; starts the accessibility bus, the
calendar and the test client, drives them with xdotool and checks what a screen reader is told: the
day announced after the select-date dialog, the schedule's cells as the grid
shows them, the new-holiday dialog's two questions, the About box's text and
the test client's window.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi import end, fail, find, start_accessibility_bus, wait_for, xdotool  # noqa: E402


def window_of(title):
    ids = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", "^%s$" % title, check=False).split())
    if not ids:
        fail("no window titled %r" % title)
    return ids[-1]


def keys(title, *names):
    window = window_of(title)
    xdotool("windowactivate", "--sync", window)
    for name in names:
        xdotool("key", "--clearmodifiers", name)


def frame_named(title):
    return frame_where(lambda name: name == title)


def frame_where(matches):
    desktop = pyatspi.Registry.getDesktop(0)

    def look():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                if window is not None and matches(window.name or ""):
                    return window
        return None

    return wait_for(look)


def main():
    bindir = sys.argv[1]
    work = tempfile.mkdtemp(prefix="orvan-atspi-windows-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
    started = []
    try:
        started.append(start_accessibility_bus())
        for program in ("OrvClndr", "OrvClTst", "OrvClndr.Hlp"):
            shutil.copy(os.path.join(bindir, program), os.path.join(work, program))
        subprocess.run(["sqlite3", os.path.join(work, "holidays.mdb")], check=True, text=True, input=
                       "CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT,"
                       " Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT);"
                       "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) VALUES"
                       " ('Boxing Day', '1994-12-26', -1, 0, '1994-12-26');")
        with open(os.path.join(work, "orvuser.ini"), "w") as settings:
            settings.write("[Calendar]\nShow Holidays=True\n")
        focused = []

        def on_focus(event):
            try:
                if event.detail1 == 1:
                    focused.append((event.source.name, event.source.getRole()))
            except GLib.GError:
                pass  # gone before it was read

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        started.append(subprocess.Popen([os.path.join(work, "OrvClndr")], env=env, cwd=work))
        poke = ["gdbus", "call", "--session", "--dest", "org.orvan.OrvClndr", "--object-path", "/FormCalendar",
                "--method", "org.freedesktop.DBus.Properties.Set", "org.orvan.OrvClndr.FormCalendar",
                "TextLinkCalendar", "<'1994-12-01'>"]
        if not wait_for(lambda: subprocess.run(poke, capture_output=True).returncode == 0):
            fail("the calendar's date link did not answer")
        if not frame_named("12/1/1994"):
            fail("the calendar's window did not reach the accessibility bus")

        # The select-date dialog: the day it moves to is announced once the calendar has the focus back.
        keys("12/1/1994", "s")
        window_of("Select a Date")
        xdotool("key", "ctrl+a")
        xdotool("type", "12/26/1994")
        focused.clear()
        xdotool("key", "Return")
        boxing = "Monday, December 26, 1994, Boxing Day, day off"
        if not wait_for(lambda: (boxing, pyatspi.ROLE_TABLE_CELL) in focused):
            fail("after the select-date dialog the focus news was %r" % focused)

        # The schedule's cells read as the grid shows them.
        keys("12/26/1994", "h")
        schedule = frame_named("Holidays")
        if not schedule:
            fail("the schedule did not reach the accessibility bus")
        table = wait_for(lambda: find(schedule, lambda n: n.getRole() == pyatspi.ROLE_TABLE))
        itable = table.queryTable()
        columns = [itable.getColumnDescription(c) for c in range(itable.nColumns)]
        cells = [itable.getAccessibleAt(0, c).name for c in range(itable.nColumns)]
        expected = ["Boxing Day", "Monday", "12/26/1994", "Yes", "No", "12/26/1994"]
        if cells != expected:
            fail("the schedule's row reads %r under %r" % (cells, columns))
        # The menu bar's items by their words alone; the record's caption a label.
        bar = find(schedule, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR)
        titles = [bar.getChildAtIndex(i).name for i in range(bar.childCount)] if bar else None
        if titles != ["File", "Sort by", "Select", "Window"]:
            fail("the schedule's menu bar reads %r" % titles)
        record = find(schedule, lambda n: "Boxing Day, 1994" in (n.name or ""))
        if record is None or record.getRole() != pyatspi.ROLE_LABEL:
            fail("the record's caption is %s" % (record.getRoleName() if record else "not exposed"))
        keys("Holidays", "alt+c")

        # A plain day: the new-holiday dialog asks its two questions in named groups.
        keys("12/26/1994", "Right", "Return")
        dialog = frame_named("Enter New Holiday")
        if not dialog:
            fail("the new-holiday dialog did not reach the accessibility bus")
        for question in ("Day Off", "Recurring"):
            group = find(dialog, lambda n, q=question: n.name == q)
            if group is None or group.getRole() not in (pyatspi.ROLE_GROUPING, pyatspi.ROLE_PANEL):
                fail("no group named %r" % question)
            options = sorted(group.getChildAtIndex(i).name for i in range(group.childCount))
            if options != ["No", "Yes"]:
                fail("the %r group holds %r" % (question, options))
            if group.getRole() == pyatspi.ROLE_PANEL and group.getRoleName() not in ("grouping", "panel"):
                fail("the %r group is a %s" % (question, group.getRoleName()))
        keys("Enter New Holiday", "Escape")

        # The About box: its text, not only its title.
        keys("12/27/1994", "a")
        about = frame_named("OrvClndr, Version 1.02, June 1994")
        if not about:
            fail("the About box did not reach the accessibility bus")
        text = wait_for(lambda: find(about, lambda n: "Orvan Facilities Software" in (n.name or "")
                                     and n.getState().contains(pyatspi.STATE_SHOWING)))
        if text is None or "Copyright" not in text.name:
            fail("the About box's text is not exposed")
        # A filler is skipped by screen readers; a label is read with the box.
        if text.getRole() != pyatspi.ROLE_LABEL:
            fail("the About box's text is a %s" % text.getRoleName())
        # An alert, read as it opens, with its icon named.
        if about.getRole() != pyatspi.ROLE_ALERT:
            fail("the About box is a %s" % about.getRoleName())
        icon = find(about, lambda n: n.getRole() == pyatspi.ROLE_IMAGE and n.getState().contains(pyatspi.STATE_SHOWING))
        if icon is None or icon.name != "Information":
            fail("the About box's icon is %r" % (icon.name if icon else None))
        keys("OrvClndr, Version 1.02, June 1994", "Return")

        # The help page and its scroll bar have names.
        keys("12/27/1994", "F1")
        help_window = frame_where(lambda name: "Help" in name and "1994" not in name)
        if not help_window:
            fail("the help window did not reach the accessibility bus")
        page = wait_for(lambda: find(help_window, lambda n: n.name == "Help text"))
        if page is None:
            fail("the help text has no name")
        bar = find(help_window, lambda n: n.getRole() == pyatspi.ROLE_SCROLL_BAR
                   and n.getState().contains(pyatspi.STATE_SHOWING))
        if bar is None or bar.name != "Up and down in the help text":
            fail("the help text's scroll bar is named %r" % (bar.name if bar else None))
        xdotool("key", "Escape")

        # The test client's window is a frame.
        started.append(subprocess.Popen([os.path.join(work, "OrvClTst")], env=env, cwd=work))
        client = frame_named("Test Calendar")
        if not client:
            fail("the test client did not reach the accessibility bus")
        if client.getRole() != pyatspi.ROLE_FRAME:
            fail("the test client's window is a %s" % client.getRoleName())
        print("ok")
    finally:
        end(started)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
