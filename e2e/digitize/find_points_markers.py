"""Edit > Find Points in the real program: a plot calibrated by three right clicks, the markers'
colour picked with Pick and a right click on one of them, OK, Save As; the data file holds every
marker inside the frame once, in X order, and not the legend's sample left of the Y axis."""
import os
import time

from pixval_e2e import E2eError, Session, expect_eq
from digitize_lib import bmp_file, calibrate, load, marker_on_screen, right_click_screen, save_as, screen, write

INK = (200, 30, 40)
# Picture pixels: origin (60, 250) = (0, 0), X limit (360, 250) = 10, Y limit (60, 150) = 100.
REFERENCES = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
]
# Squares 7 pixels across of one colour, given out of X order: 30 pixels a unit of X, 1 of Y.
DATA = [(240, 210), (90, 230), (300, 170), (150, 190)]
LEGEND = (30, 200)
MARKERS = REFERENCES + [{"at": at, "colour": INK, "half": 3} for at in DATA + [LEGEND]]
EXPECTED = b"1  20\r\n3  60\r\n6  40\r\n8  80\r\n"


def status_pane(s, win):
    """The pixels of the left part of the window's status bar."""
    x0, y0, w, h = s.geometry(win)
    width, _, rgb = screen(s)
    return b"".join(rgb[3 * (y * width + x0):3 * (y * width + x0 + min(w, 300))] for y in range(y0 + h - 18, y0 + h))


def swatch_shows(s, dialog, colour, timeout=10.0):
    """Waits until the dialog shows a pixel of the colour (its swatch)."""
    x0, y0, w, h = s.geometry(dialog)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        width, _, rgb = screen(s)
        for y in range(y0, y0 + h):
            row = rgb[3 * (y * width + x0):3 * (y * width + x0 + w)]
            i = row.find(bytes(colour))
            if i >= 0 and i % 3 == 0:
                return
        time.sleep(0.2)
    raise E2eError(f"the swatch does not show {colour}")

with Session() as s:
    picture = write(os.path.join(s.work, "markers.bmp"), bmp_file(400, 300, MARKERS))
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    where = [marker_on_screen(s, m) for m in REFERENCES]
    calibrate(s, app, where[0], where[1], where[2], ["0", "0", "10", "100"])

    s.key("alt+e", window=win)
    s.key("f")
    dialog = s.wait_window("^Find Points$", proc=app)
    s.focus(dialog)
    ink = marker_on_screen(s, {"colour": INK})
    idle = status_pane(s, win)
    s.key("alt+p", window=dialog)
    # Armed once the status bar asks for the right click; a click before would add a point.
    deadline = time.monotonic() + 10
    while status_pane(s, win) == idle:
        if time.monotonic() > deadline:
            raise E2eError("the status bar does not ask for the right click")
        time.sleep(0.1)
    right_click_screen(s, (ink[0] + 2, ink[1] + 2))
    swatch_shows(s, dialog, INK)
    s.screenshot("preview")
    # From the Pick button, which has the focus, to the tolerance: Enter is then OK.
    s.key("Tab", window=dialog)
    s.key("Return", window=dialog)
    s.wait_gone("^Find Points$", timeout=10)
    s.screenshot("found")

    data = save_as(s, win, os.path.join(s.work, "found.txt"), app)
    expect_eq(data, EXPECTED, "the data file of the points found")
    win = s.wait_window("^Pixval - FOUND.TXT$", proc=app)
    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
