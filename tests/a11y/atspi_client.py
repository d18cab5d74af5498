"""Drives the real program as a screen reader does, through AT-SPI.

Runs inside a session bus of its own (dbus-run-session) on an X display of
its own: it starts the accessibility bus, then the program with its
accessibility bridge on, and reads and writes the window through pyatspi.
Keys are real X key events (xdotool). Every AT-SPI call has a reply timeout,
so a program that hangs on a query fails the test instead of blocking it.

Usage: atspi_client.py PROGRAM AT_SPI_BUS_LAUNCHER
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

program, bus_launcher = sys.argv[1], sys.argv[2]
passes = 0
failures = 0


def check(description, expected, actual):
    global passes, failures
    if expected == actual:
        passes += 1
        print(f"ok: {description}")
    else:
        failures += 1
        print(f"FAIL: {description}:\n  expected {expected!r}\n  got      {actual!r}")


def fail(description, why):
    global failures
    failures += 1
    print(f"FAIL: {description}: {why}")


def pump(seconds, done=lambda: False):
    """Delivers events for a while, or until done() holds; returns done()."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not done():
        while context.iteration(False):
            pass
        time.sleep(0.01)
    return done()


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    fail(what, f"not within {seconds} s")
    return False


def name_has_owner(name):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                          None, Gio.DBusCallFlags.NONE, 2000, None)
    return reply.unpack()[0]


processes = []


def start(command, **options):
    process = subprocess.Popen(command, **options)
    processes.append(process)
    return process


def stop_all():
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
    for process in reversed(processes):
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, timeout=20,
                          capture_output=True, text=True).stdout


CAPTIONS = {
    "Text1": "NLG Nederlandse gulden", "Text2": "DEM Duitse mark",
    "Text3": "BEF/LUF Belgisch/Luxemburgse frank", "Text4": "FRF Franse frank",
    "Text5": "ESP Spaanse peseta", "Text6": "PTE Portugese escudo",
    "Text7": "ITL Italiaanse lire", "Text8": "ATS Oostenrijkse schilling",
    "Text9": "FIM Finse markka", "Text10": "IEP Ierse pond",
    "Text12": "GRD Griekse dragme", "Text11": "EUR Euro",
}
PICTURES = {
    "Picture1": "Vlag van Nederland", "Picture2": "Vlag van Duitsland",
    "Picture3": "Vlag van België", "Picture4": "Vlag van Frankrijk",
    "Picture5": "Vlag van Spanje", "Picture6": "Vlag van Portugal",
    "Picture7": "Vlag van Italië", "Picture8": "Vlag van Oostenrijk",
    "Picture9": "Vlag van Finland", "Picture10": "Vlag van Ierland",
    "Picture11": "Euroteken", "Picture12": "Vlag van Griekenland",
}
BANNER = "Gemaakt door het Koersdraaier-team, 2026"
# The window's children in the window's order: label and box row by row, the
# banner, then the pictures.
EXPECTED_TREE = ([child for caption in CAPTIONS.values()
                  for child in (("label", caption), ("text", caption))]
                 + [("label", BANNER)] + [("image", name) for name in PICTURES.values()])
# The focus order, from Text1 round to Text1 again.
FOCUS_CYCLE = ([f"Text{n}" for n in range(1, 12)] + [f"Picture{n}" for n in range(1, 12)]
               + ["Text12", "Picture12", "Text1"])


def role_and_name(accessible):
    return (accessible.getRoleName(), accessible.name)


def sweep(pyatspi, label, box):
    """getTextAtOffset for every boundary at every offset, the end included.
    Returns False when the program stopped answering."""
    boundaries = {
        "char": pyatspi.TEXT_BOUNDARY_CHAR,
        "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
        "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
        "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
        "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
        "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
        "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
    }
    text = box.queryText()
    full = text.getText(0, -1)
    count = text.characterCount
    misplaced = []
    for boundary_name, boundary in boundaries.items():
        for offset in range(count + 1):
            try:
                item, start, end = text.getTextAtOffset(offset, boundary)
            except GLib.Error as error:
                fail(f"{label} {full!r}: getTextAtOffset({offset}, {boundary_name})",
                     f"no answer: {error.message.split('.')[0]}")
                return False
            # The item holds the offset; at the end, words and lines give the
            # last item and characters none.
            placed = item == full[start:end] and 0 <= start <= end <= count and (
                start <= offset < end if offset < count else
                end == count and (start == end) == (boundary_name == "char" or count == 0))
            if not placed:
                misplaced.append((boundary_name, offset, item, start, end))
    check(f"{label} {full!r}: getTextAtOffset for every boundary at offsets 0..{count}",
          [], misplaced)
    runs = {tuple(text.getAttributeRun(offset, False)[1:]) for offset in range(count + 1)}
    check(f"{label} {full!r}: the attribute runs are one run over the whole text",
          {(0, count)}, runs)
    return True


def main():
    start([bus_launcher, "--launch-immediately"])
    if not wait_for("the accessibility bus comes up", lambda: name_has_owner("org.a11y.Bus"), 10):
        return
    import pyatspi

    # A reply that does not come within 3 s is a hang, just after the start too.
    pyatspi.setTimeout(3000, -1)
    app = start([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))

    def window():
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Koersdraaier":
                return application[0] if application.childCount else None
        return None

    if not wait_for("the program appears on the accessibility bus", lambda: window(), 15):
        return
    form = window()
    check("the window's role and name", ("frame", "Koersdraaier ver. 2.1"), role_and_name(form))
    children = list(form)
    check("the window's children, their roles and names", EXPECTED_TREE,
          [role_and_name(child) for child in children])
    controls = {}
    # Boxes share their names with their labels; the pictures' are their own.
    for object_name, name in {**CAPTIONS, **PICTURES}.items():
        found = [child for child in children if child.name == name and
                 (child.getRoleName() == "text" or object_name.startswith("Picture"))]
        if len(found) != 1:
            fail(f"{object_name} in the tree", f"{len(found)} found")
            return
        controls[object_name] = found[0]
    labelled_by = {name: [relation.getTarget(0).name for relation in box.getRelationSet()
                          if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                   for name, box in controls.items() if name.startswith("Text")}
    check("each box is labelled by its label",
          {name: [caption] for name, caption in CAPTIONS.items()}, labelled_by)
    check("each picture is focusable", {name: True for name in PICTURES},
          {name: controls[name].getState().contains(pyatspi.STATE_FOCUSABLE)
           for name in PICTURES})

    def contents(name):
        return controls[name].queryText().getText(0, -1)

    def set_contents(name, text):
        controls[name].queryEditableText().setTextContents(text)

    # Writes through the editable-text interface are the user's: held to
    # the typing limit.
    set_contents("Text11", "1234567890123456789")
    check("setTextContents of 19 characters is refused", "1", contents("Text11"))
    xdotool("windowfocus", "--sync",
            xdotool("search", "--sync", "--name", r"^Koersdraaier ver\. 2\.1$").split()[0])
    events = []
    pyatspi.Registry.registerEventListener(events.append, "object:text-changed",
                                           "object:state-changed:focused")

    # The program learns of a listener on its own time: write and move the
    # focus until an event of each kind has come through.
    def heard(kind):
        return any(event.type.startswith(kind) for event in events)

    for attempt in range(20):
        set_contents("Text10", str(attempt))
        controls["Text9" if attempt % 2 else "Text10"].queryComponent().grabFocus()
        if pump(0.5, lambda: heard("object:text-changed") and heard("object:state-changed")):
            break
    check("the program sends events to the listener", True,
          heard("object:text-changed") and heard("object:state-changed"))

    # Enter in the Irish pound box rewrites the eleven others; each raises
    # text-changed with its new text.
    set_contents("Text10", "99999999999999999")
    controls["Text10"].queryComponent().grabFocus()
    pump(0.5)
    del events[:]
    xdotool("key", "Return")
    boxes = {name: box for name, box in controls.items() if name.startswith("Text")}

    def inserted():
        return {name: event.any_data for event in events
                if event.type == "object:text-changed:insert"
                for name, box in boxes.items() if event.source == box}

    pump(5, lambda: len(inserted()) >= 11)
    pump(0.3)
    check("text-changed after Enter: the eleven other boxes",
          sorted(name for name in boxes if name != "Text10"), sorted(inserted()))
    check("each text-changed carries the box's new text",
          {name: contents(name) for name in inserted()}, inserted())
    check("the lire box holds a 30-character text", 30, len(contents("Text7")))

    # The whole focus cycle with real Tab keys: each stop is announced, the
    # pictures by what they show.
    controls["Text1"].queryComponent().grabFocus()
    pump(0.5)
    announced = []
    for _ in FOCUS_CYCLE[1:]:
        del events[:]
        xdotool("key", "Tab")

        def focused():
            return [event.source for event in events
                    if event.type == "object:state-changed:focused" and event.detail1 == 1]

        announced.append(role_and_name(focused()[-1]) if pump(3, focused) else ("none", ""))
    check("focus events through the Tab cycle, each picture with its name",
          [("text", CAPTIONS[name]) if name.startswith("Text") else ("image", PICTURES[name])
           for name in FOCUS_CYCLE[1:]], announced)

    # Every text query a screen reader makes, in boxes holding short texts
    # (written as the user would), an empty one and the long program text.
    for name, text in (("Text11", "1"), ("Text1", "2.20371"), ("Text10", ".787564"),
                       ("Text2", ""), ("Text3", "-1 234,50 x")):
        set_contents(name, text)
    check("setTextContents within the limit is taken",
          ["1", "2.20371", ".787564", "", "-1 234,50 x"],
          [contents(name) for name in ("Text11", "Text1", "Text10", "Text2", "Text3")])
    for name in ("Text11", "Text1", "Text10", "Text2", "Text3", "Text7"):
        if not sweep(pyatspi, name, controls[name]):
            return

    check("the program still runs", None, app.poll())


try:
    main()
except Exception as error:  # a missing interface, a lost program: a failure, reported
    fail("the client", f"{type(error).__name__}: {error}")
finally:
    stop_all()
print(f"{passes} passed, {failures} failed")
sys.exit(1 if failures else 0)
