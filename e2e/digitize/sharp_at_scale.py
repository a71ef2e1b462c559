"""A one-pixel checkerboard at half size on screens of scale factors 2 and 1.5, under a window
manager: every screen pixel of the picture is black or white, none a blend of the two, and at 2,
where each picture pixel takes one screen pixel, neighbouring screen pixels alternate."""
import os
import struct
import time

from pixval_e2e import E2eError, Session, expect, expect_eq
from digitize_lib import find_colour, load, palette_with, screen, write

WIDTH, HEIGHT = 240, 200
MARKER = {"at": (100, 100), "colour": (201, 93, 17)}
BLACK, WHITE = bytes((0, 0, 0)), bytes((255, 255, 255))


def checkerboard_bmp():
    """Index 0 (white) where x + y is even, 1 (black) elsewhere; the marker's 3x3 block on top."""
    rows = [bytearray((x + y) % 2 for x in range(WIDTH)) for y in range(HEIGHT)]
    mx, my = MARKER["at"]
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            rows[my + dy][mx + dx] = 2
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette_with([MARKER]))
    stride = (WIDTH + 3) // 4 * 4
    bits = b"".join(bytes(row) + b"\0" * (stride - WIDTH) for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(bits), 0, 0, 256, 0)
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + info + table + bits


def marker_width(grab, at):
    width, _, rgb = grab
    x, y = at
    run = 0
    while rgb[3 * (y * width + x + run):3 * (y * width + x + run + 1)] == bytes(MARKER["colour"]):
        run += 1
    return run


def reduced_marker(s, widest, timeout=30.0):
    """The marker's first screen pixel once the half-size picture is drawn (its block at most
    `widest` screen pixels wide) and two grabs agree."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        grab = screen(s)
        at = find_colour(grab, MARKER["colour"])
        now = at if at and marker_width(grab, at) <= widest else None
        if now is not None and now == last:
            return grab, now
        if time.monotonic() > deadline:
            raise E2eError(f"the half-size marker not drawn within {timeout} s: at {at}")
        last = now
        time.sleep(0.2)


def run(s, scale):
    picture = write(os.path.join(s.work, "checker.bmp"), checkerboard_bmp())
    app = s.start(s.program("pixval"), env={"QT_SCALE_FACTOR": str(scale)})
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    s.key("ctrl+minus", window=win)
    grab, (mx, my) = reduced_marker(s, 2 if scale == 1.5 else 3)
    s.screenshot(f"checker-{scale}")
    width, _, rgb = grab

    def pixel(x, y):
        return rgb[3 * (y * width + x):3 * (y * width + x) + 3]

    # Screen pixels below and to the right of the marker, all inside the picture's half-size image.
    area = [(x, y) for y in range(my + 4, my + 40) for x in range(mx + 4, mx + 40)]
    blends = [(x, y) for (x, y) in area if pixel(x, y) not in (BLACK, WHITE)]
    expect(not blends, f"scale {scale}: {len(blends)} screen pixels neither black nor white, first at "
           f"{blends[:1]}")
    if scale == 2:
        same = [(x, y) for (x, y) in area if pixel(x, y) == pixel(x + 1, y)]
        expect(not same, f"neighbouring screen pixels alike at scale 2, first at {same[:1]}")
    s.close_window(win)
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")


with Session() as s:
    for scale in (2, 1.5):
        run(s, scale)
