"""What the AT-SPI checks share: the accessibility bus, waiting, searching the tree.

Each check runs inside an X server and a private session bus and imports this
module from tests/common.
"""
import subprocess
import sys
import time

from gi.repository import GLib


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def pump():
    """Lets pending accessibility events (focus news) reach their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, seconds=15):
    """condition's first true value, asked again until the time is up; None then."""
    end = time.time() + seconds
    while time.time() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def walk(node, depth=0, limit=10):
    """node and what lies below it, depth first; a node gone meanwhile is skipped."""
    if node is None:
        return
    try:
        count = node.childCount
    except Exception:  # gone before it was read
        return
    yield node
    if depth >= limit or count > 100:
        return
    for i in range(count):
        yield from walk(node.getChildAtIndex(i), depth + 1, limit)


def find(node, predicate):
    """The first node below node (or node) for which predicate holds, or None."""
    for candidate in walk(node):
        try:
            if predicate(candidate):
                return candidate
        except Exception:  # gone before it was read
            continue
    return None


def start_accessibility_bus():
    """Starts the accessibility bus and waits until it answers on the session bus."""
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    # Asked of the session bus, so that the question itself starts no second launcher.
    ask = ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
           "--method", "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus"]
    if not wait_for(lambda: "true" in subprocess.run(ask, capture_output=True, text=True).stdout):
        launcher.kill()
        fail("the accessibility bus did not start")
    return launcher


def end(processes):
    """Ends the processes, last started first; the launcher ends its bus only when asked to end."""
    for process in reversed(processes):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def xdotool(*arguments, check=True):
    """xdotool's output; a failed step fails the check with its reason, unless check is off."""
    run = subprocess.run(["xdotool", *arguments], capture_output=True, text=True)
    if check and run.returncode != 0:
        fail("xdotool %s: %s" % (" ".join(arguments), run.stderr.strip()))
    return run.stdout
