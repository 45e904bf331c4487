#!/usr/bin/python3
"""Reads the real test client's fields as a screen reader does, over AT-SPI.

Usage: atspi_client_check.py ORVCLTST FAKE_CALENDAR. Runs inside an X server
and a private session bus. Checks that Tab into the date field puts the caret
after its last character (nothing selected, so typing does not replace the
date), and that after "Link Failed" the Messages field shows its start.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi import end, fail, start_accessibility_bus, wait_for, walk, xdotool  # noqa: E402


def main():
    client_program, fake_calendar = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="orvan-atspi-client-")
    started = [start_accessibility_bus()]
    try:
        # A calendar beside the client that takes the bus name and never serves
        # its window: the link fails after the start.
        shutil.copy(client_program, os.path.join(work, "OrvClTst"))
        shutil.copy(fake_calendar, os.path.join(work, "OrvClndr"))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
        started.append(subprocess.Popen([os.path.join(work, "OrvClTst")], env=env, cwd=work))
        desktop = pyatspi.Registry.getDesktop(0)

        def fields():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is None:
                    continue
                found = [n for n in walk(app) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
                if len(found) == 3:
                    # Date, status, messages: top to bottom.
                    return sorted(found, key=lambda n: n.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)[1])
            return None

        found = wait_for(fields)
        if not found:
            fail("the client's three fields did not reach the accessibility bus")
        date, status, messages = found
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Test Calendar$").split()[0]
        xdotool("windowfocus", "--sync", window)
        # The Link button has the focus; Exit, Help, then the date field.
        xdotool("key", "--delay", "50", "Tab", "Tab", "Tab")
        if not wait_for(lambda: date.getState().contains(pyatspi.STATE_FOCUSED)):
            fail("Tab did not reach the date field")
        text = date.queryText()
        if text.getNSelections() != 0:
            fail("entering the date field selected %r" % (text.getSelection(0),))
        if text.caretOffset != text.characterCount:
            fail("the caret is at %d of %d" % (text.caretOffset, text.characterCount))

        xdotool("key", "Return")
        failed = wait_for(lambda: messages.queryText().getText(0, -1).startswith("Link Failed - "), 30)
        if not failed:
            fail("no Link Failed: the messages field says %r" % messages.queryText().getText(0, -1))
        shown = messages.queryText()
        if shown.caretOffset != 0:
            fail("the messages field shows its end (caret at %d of %d), not \"Link Failed - \""
                 % (shown.caretOffset, shown.characterCount))
        print("ok")
    finally:
        end(started)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
