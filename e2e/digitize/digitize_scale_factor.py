"""At QT_SCALE_FACTOR=2 every picture pixel covers 2x2 screen pixels. The calibrating clicks go on
the upper left screen pixel of their picture pixels, the data points on the lower right one: each
must still record the picture pixel under the pointer, so the values come out whole."""
import os

from pixval_e2e import Session, expect_eq
from digitize_lib import add_point, answer, bmp_file, load, marker_on_screen, right_click_screen, save_as, write

# Picture pixels: origin (40, 180) = (0, 0), X limit (180, 180) = 140, Y limit (40, 80) = 100: one
# unit per pixel on both axes. The step prompt covers the picture's top rows.
MARKERS = [
    {"at": (40, 180), "colour": (17, 201, 93)},
    {"at": (180, 180), "colour": (201, 93, 17)},
    {"at": (40, 80), "colour": (93, 17, 201)},
    {"at": (100, 120), "colour": (23, 151, 231)},
    {"at": (151, 93), "colour": (231, 23, 151)},
]
EXPECTED = b"60  60\r\n111  87\r\n"


def upper_left(centre):
    """marker_on_screen gives the block's first screen pixel plus one; the centre picture pixel's
    2x2 screen pixels start one further on."""
    return centre[0] + 1, centre[1] + 1


def lower_right(centre):
    return centre[0] + 2, centre[1] + 2


with Session() as s:
    picture = write(os.path.join(s.work, "small.bmp"), bmp_file(200, 200, MARKERS))
    app = s.start(s.program("pixval"), env={"QT_SCALE_FACTOR": "2"})
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    s.screenshot("loaded")
    where = [marker_on_screen(s, m) for m in MARKERS]
    right_click_screen(s, upper_left(where[0]))
    answer(s, "Origin X and Y", ["0", "0"], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, upper_left(where[1]))
    answer(s, "X Axis Limit", ["140"], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, upper_left(where[2]))
    answer(s, "Y Axis Limit", ["100"], app)
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.key("Return", window=settings)
    s.wait_gone("^Plot Axes Settings$", timeout=10)
    for pos in where[3:]:
        add_point(s, lower_right(pos))
    data = save_as(s, win, os.path.join(s.work, "small.txt"), app)
    expect_eq(data, EXPECTED, "the data file of clicks on the lower right screen pixels")
    s.close_window(s.wait_window("^Pixval - SMALL.TXT$", proc=app))
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")
