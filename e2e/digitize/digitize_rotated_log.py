"""A scan turned by about 16 degrees with a logarithmic X axis: three calibrating clicks, Log Axis
ticked for X in Plot Axes Settings, points digitized and saved; the values follow the turned
axes, X in decades."""
import os

from pixval_e2e import Session, expect_eq
from digitize_lib import add_point, answer, bmp_file, load, marker_on_screen, right_click_screen, save_as, write

# The axes in picture pixels: X from the origin (100, 350) by (240, -70), Y by (-70, -240); both
# 250 pixels long and at right angles. X runs from 1 to 100000 (five decades), Y from 0 to 100.
# A point at a fifths along X and b fifths along Y is at x = 10^a, y = 20 b.
MARKERS = [
    {"at": (100, 350), "colour": (17, 201, 93)},
    {"at": (340, 280), "colour": (201, 93, 17)},
    {"at": (30, 110), "colour": (93, 17, 201)},
    {"at": (120, 240), "colour": (23, 151, 231)},   # a = 1, b = 2
    {"at": (230, 260), "colour": (231, 23, 151)},   # a = 3, b = 1
    {"at": (236, 102), "colour": (151, 231, 23)},   # a = 4, b = 4
]
EXPECTED = b"10  40\r\n1000  20\r\n10000  80\r\n"

with Session() as s:
    picture = write(os.path.join(s.work, "turned.bmp"), bmp_file(400, 400, MARKERS))
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    where = [marker_on_screen(s, m) for m in MARKERS]
    right_click_screen(s, where[0])
    answer(s, "Origin X and Y", ["1", "0"], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, where[1])
    answer(s, "X Axis Limit", ["100000"], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, where[2])
    answer(s, "Y Axis Limit", ["100"], app)
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    # From OK, the first control, back to the X axis's box (the Y axis's is greyed, its origin
    # being 0), ticked; Enter is OK.
    s.focus(settings)
    s.xdotool("key", "shift+Tab", "space")
    s.screenshot("log-ticked")
    s.xdotool("key", "Return")
    s.wait_gone("^Plot Axes Settings$", timeout=10)
    for pos in where[3:]:
        add_point(s, pos)
    data = save_as(s, win, os.path.join(s.work, "turned.txt"), app)
    expect_eq(data, EXPECTED, "the data file of the turned, logarithmic graph")
    s.close_window(s.wait_window("^Pixval - TURNED.TXT$", proc=app))
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")
