"""Zoomed clicks under a window manager at scale factors 1 and 2: calibrated at actual size, a
data point clicked at 2x (Ctrl+=) and one at 4x (Ctrl+wheel over the marker), each on the lower
right screen pixel of its picture pixel; the values are those of that screen pixel's centre,
which a zoomed click keeps inside its picture pixel. Page Down moves the zoomed picture and Page Up brings it back."""
import os
import time

from pixval_e2e import E2eError, Session, expect_eq
from digitize_lib import (add_point, answer, bmp_file, find_colour, load, marker_on_screen, right_click_screen, save_as,
                          screen, write)

# Picture pixels: origin (20, 140) = (0, 0), X limit (80, 140) = 60, Y limit (20, 80) = 60: one unit
# per pixel. The step prompt covers the picture's top rows while it is shown.
MARKERS = [
    {"at": (20, 140), "colour": (17, 201, 93)},
    {"at": (80, 140), "colour": (201, 93, 17)},
    {"at": (20, 80), "colour": (93, 17, 201)},
    {"at": (50, 110), "colour": (23, 151, 231)},
    {"at": (55, 105), "colour": (231, 23, 151)},
]
# The lower right screen pixel of a square of Z device pixels lies 0.5 - 0.5 / Z pixels right of
# and below the picture pixel's centre: Z = 2 and 4 at scale factor 1, 4 and 8 at 2.
EXPECTED = {1: b"30.25  29.75\r\n35.375  34.625\r\n", 2: b"30.375  29.625\r\n35.4375  34.5625\r\n"}


def block_corner(s, marker, timeout=10.0):
    """The first screen pixel of the marker's 3x3 block."""
    deadline = time.monotonic() + timeout
    while True:
        at = find_colour(screen(s), marker["colour"])
        if at:
            return at
        if time.monotonic() > deadline:
            raise E2eError(f"marker {marker['colour']} not on the screen")
        time.sleep(0.2)


def block_width(grab, corner, colour):
    """Screen pixels of the marker's colour in a row from the block's corner to the right."""
    width, _, rgb = grab
    x, y = corner
    run = 0
    while x + run < width and rgb[3 * (y * width + x + run):3 * (y * width + x + run + 1)] == bytes(colour):
        run += 1
    return run


def settled_corner(s, marker, square, timeout=30.0):
    """The block's corner once it is drawn at `square` screen pixels to a picture pixel and two
    grabs agree: a zoom or scroll repaints some time after the key or wheel that asked for it."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        grab = screen(s)
        at = find_colour(grab, marker["colour"])
        now = at if at and block_width(grab, at, marker["colour"]) == 3 * square else None
        if now is not None and now == last:
            return now
        if time.monotonic() > deadline:
            seen = block_width(grab, at, marker["colour"]) if at else 0
            raise E2eError(f"marker {marker['colour']} not drawn {3 * square} pixels wide within "
                           f"{timeout} s: at {at}, {seen} wide")
        last = now
        time.sleep(0.2)


def wait_until(condition, timeout, message):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise E2eError(message())
        time.sleep(0.2)


def centre_pixel_corners(corner, square):
    """First and last screen pixel of the block's centre picture pixel, `square` screen pixels
    to a picture pixel."""
    first = (corner[0] + square, corner[1] + square)
    return first, (first[0] + square - 1, first[1] + square - 1)


def wheel_zoom(s, win, at, clicks):
    """Ctrl+wheel steps over a screen position, each once the window is redrawn for it."""
    s.xdotool("mousemove", "--sync", at[0], at[1])
    view = s.screen_rect(win)
    for step in range(clicks):
        before = s.grab(view)
        s.xdotool("keydown", "ctrl")
        s.xdotool("click", "4")
        s.xdotool("keyup", "ctrl")
        s.wait_changed(view, before, what=f"the window redrawn for zoom step {step + 1} of {clicks}")


def run(s, scale):
    picture = write(os.path.join(s.work, f"zoom{scale}.bmp"), bmp_file(100, 160, MARKERS))
    app = s.start(s.program("pixval"), env={"QT_SCALE_FACTOR": str(scale)})
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    for i, (title, values) in enumerate([("Origin X and Y", ["0", "0"]), ("X Axis Limit", ["60"]),
                                         ("Y Axis Limit", ["60"])]):
        first, _ = centre_pixel_corners(block_corner(s, MARKERS[i]), scale)
        right_click_screen(s, first)
        answer(s, title, values, app)
        if i < 2:
            s.wait_window("^Pixval$", proc=app)
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.key("Return", window=settings)
    s.wait_gone("^Plot Axes Settings$", timeout=10)

    s.key("ctrl+equal", window=win)
    _, last = centre_pixel_corners(settled_corner(s, MARKERS[3], 2 * scale), 2 * scale)
    add_point(s, last)

    pointer = block_corner(s, MARKERS[4])
    wheel_zoom(s, win, (pointer[0] + 1, pointer[1] + 1), 2)
    corner = settled_corner(s, MARKERS[4], 4 * scale)
    _, last = centre_pixel_corners(corner, 4 * scale)
    add_point(s, last)
    s.screenshot(f"zoomed-{scale}")

    # At 16x the picture is larger than the window, and the wheel keeps the marker under the
    # pointer. The view has the focus from the clicks.
    wheel_zoom(s, win, (last[0] - 1, last[1] - 1), 4)
    before = settled_corner(s, MARKERS[4], 16 * scale)
    s.key("Next", window=win)
    seen = []

    def moved_up():
        seen[:] = [find_colour(screen(s), MARKERS[4]["colour"])]
        return seen[0] is None or seen[0][1] < before[1]
    wait_until(moved_up, 30, lambda: f"Page Down moves the picture up: {before}, then {seen[0]}")
    s.key("Prior", window=win)

    def back():
        seen[:] = [find_colour(screen(s), MARKERS[4]["colour"])]
        return seen[0] == before
    wait_until(back, 30, lambda: f"Page Up brings the picture back: expected {before}, got {seen[0]}")
    expect_eq(settled_corner(s, MARKERS[4], 16 * scale), before, "the picture after Page Up")

    data = save_as(s, win, os.path.join(s.work, f"zoom{scale}.txt"), app)
    expect_eq(data, EXPECTED[scale], f"the data file of zoomed clicks at scale factor {scale}")
    s.close_window(s.wait_window(f"^Pixval - ZOOM{scale}.TXT$", proc=app))
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")


with Session() as s:
    for scale in (1, 2):
        run(s, scale)
