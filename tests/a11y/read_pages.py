#!/usr/bin/python3
"""Reads the running program's pages as a screen reader does, over the accessibility bus.

Usage: read_pages.py ZEPHRA_PROGRAM

Starts a virtual X server and a private D-Bus session (whose accessibility bus comes up on
demand), runs the program on a fresh machine of its own with accessibility on, and reads the
Connection Status, Wireless Network and Statistics pages through AT-SPI: each value with the
label it is tied to, the network list as a table with its column headings, and the strip
charts with their names and values. Exits 77 (skipped) when python3-pyatspi, at-spi2-core,
Xvfb or dbus-run-session is missing (scripts/install-deps.sh --a11y installs them).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SESSION_MARK = "ZEPHRA_A11Y_SESSION"
# Limits for the program to come up and for a page to follow a tab change.
START_LIMIT_S = 60
CHANGE_LIMIT_S = 10
POLL_S = 0.1


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def fail(reason):
    print("FAILED: " + reason)
    sys.exit(1)


def start_virtual_display():
    """An X server on a display of its own, away from the low numbers desktops and other
    test runs use; returns the process and its display number once it takes clients."""
    first = 200 + os.getpid() % 500
    for number in range(first, first + 50):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        read_fd, write_fd = os.pipe()
        # -noreset: the accessibility bus's helpers connect and go; a server that reset as
        # the last of them went would refuse the program meanwhile.
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as ready:
            if ready.readline().strip() == str(number):
                return xvfb, str(number)
        xvfb.wait()
    fail("no display for Xvfb")


def run_in_private_session(program):
    """Runs this script again inside Xvfb and a D-Bus session of its own."""
    for tool in ("Xvfb", "dbus-run-session"):
        if shutil.which(tool) is None:
            skip(tool + " is not installed")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi2-core is not installed")
    xvfb, display = start_virtual_display()
    try:
        env = dict(os.environ, DISPLAY=":" + display, **{SESSION_MARK: "1"})
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program], env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()


def wait_for(what, find, limit=CHANGE_LIMIT_S):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(POLL_S)
    fail("gave up waiting for " + what)


def descendants(node):
    """Every accessible below `node` that is showing, depth first."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node, pyatspi):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_all(root, pyatspi, role=None, name=None):
    return [n for n in descendants(root)
            if (role is None or n.getRole() == role) and (name is None or n.name == name) and showing(n, pyatspi)]


def labelled_by(node, pyatspi):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def label_for(node, pyatspi):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
            return [relation.getTarget(i) for i in range(relation.getNTargets())]
    return []


def value_of(label_text, root, pyatspi):
    """What a screen reader reads for the label: the value it is tied to, both ways round."""
    labels = find_all(root, pyatspi, role=pyatspi.ROLE_LABEL, name=label_text)
    if len(labels) != 1:
        fail("expected one label %r, found %d" % (label_text, len(labels)))
    targets = label_for(labels[0], pyatspi)
    if len(targets) != 1:
        fail("the label %r names %d controls" % (label_text, len(targets)))
    if labelled_by(targets[0], pyatspi) != [label_text]:
        fail("the value of %r does not name its label back (%r)" % (label_text, labelled_by(targets[0], pyatspi)))
    return targets[0]


def open_page(app, caption, pyatspi):
    """Presses the page's tab, as a screen reader user does."""
    tabs = find_all(app, pyatspi, role=pyatspi.ROLE_PAGE_TAB, name=caption)
    if len(tabs) != 1:
        fail("expected one tab %r, found %d" % (caption, len(tabs)))
    tabs[0].queryAction().doAction(0)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def check(condition, what):
    if not condition:
        fail(what)
    print("ok: " + what)


def read_pages(program):
    try:
        import pyatspi
    except ImportError:
        skip("python3-pyatspi is not installed")

    home = tempfile.mkdtemp(prefix="zephra-a11y-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               XDG_STATE_HOME=os.path.join(home, "state"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), HOME=home)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    # With no tray on the virtual screen the program opens its window at start.
    zephra = subprocess.Popen([program, "--in-process", "--fresh", "--machine-dir", os.path.join(home, "machine")],
                              env=env, stdout=subprocess.DEVNULL, stderr=sys.stderr)
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "zephra" and find_all(app, pyatspi, role=pyatspi.ROLE_PAGE_TAB_LIST):
                    return app
            return None

        app = wait_for("the program's window on the accessibility bus", application, START_LIMIT_S)

        # Connection Status: each value with its label.
        ip = wait_for("the IP address", lambda: (lambda n: n if text_of(n) == "192.168.1.23" else None)(
            value_of("IP Address:", app, pyatspi)))
        check(text_of(ip) == "192.168.1.23", 'the IP address reads "192.168.1.23" labelled "IP Address:"')
        for label in ("Adapter Name:", "Station Address:", "Subnet Mask:", "Default Gateway:", "DNS Server:",
                      "Link Status:", "Network ID (SSID) :", "Channel/Frequency:"):
            value_of(label, app, pyatspi)
        check(True, "every value of the Connection Status page is tied to its label")

        # Wireless Network: the list as a table, the fields with their labels.
        open_page(app, "Wireless Network", pyatspi)
        table = wait_for("the network list", lambda: (find_all(app, pyatspi, role=pyatspi.ROLE_TABLE) or [None])[0])
        grid = table.queryTable()
        # The page lists what the adapter's last scan found; a scan of its own fills it.
        refresh = find_all(app, pyatspi, role=pyatspi.ROLE_PUSH_BUTTON, name="Refresh")
        check(len(refresh) == 1, "the Refresh button reads as a button named Refresh")
        refresh[0].queryAction().doAction(0)
        wait_for("the scanned networks", lambda: grid.nRows > 0)
        headings = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
        check(grid.nColumns >= 2 and all(headings), "the network list has %d columns with headings %r" % (grid.nColumns, headings))
        first = grid.getAccessibleAt(0, 0)
        check(first is not None and first.name != "", "row 1 of the network list reads %r" % (first.name if first else None))
        for label in ("Network Operating Mode:", "Network Name (SSID) :", "WEP Key:", "Key Format:", "Key Index:", "Key Length:"):
            # Tied both ways; a field also takes the label for its name (a combo box's name
            # is its choice, its label comes by the relation).
            field = value_of(label, app, pyatspi)
            if field.getRole() == pyatspi.ROLE_TEXT:
                check(field.name == label, "the field is named by its label %r" % label)
            else:
                check(True, "the %s %r is labelled %r" % (field.getRoleName(), field.name, label))

        # Statistics: the strip charts by name, with their current values.
        open_page(app, "Statistics", pyatspi)
        charts = wait_for("the strip charts", lambda: find_all(app, pyatspi, role=pyatspi.ROLE_CHART))
        names = sorted(chart.name for chart in charts)
        check(len(charts) == 3 and "Tx" in names and "Rx" in names, "three strip charts named %r" % names)
        # The page plots a value a second; the adapter is associated, so its signal shows.
        signal = [chart for chart in charts if chart.name == "Signal Strength"][0].queryValue()
        wait_for("a value on the signal chart", lambda: signal.currentValue > 0)
        for chart in charts:
            value = chart.queryValue()
            check(value.minimumValue < value.maximumValue,
                  "the chart %r reads %g on its scale %g..%g" % (chart.name, value.currentValue, value.minimumValue,
                                                                  value.maximumValue))
        return 0
    finally:
        zephra.terminate()
        try:
            zephra.wait(timeout=10)
        except subprocess.TimeoutExpired:
            zephra.kill()
            zephra.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.environ.get(SESSION_MARK) != "1":
        return run_in_private_session(sys.argv[1])
    return read_pages(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
