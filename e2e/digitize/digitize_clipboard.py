"""Copy Bitmap in one running program and Paste Bitmap in another, through the X clipboard: the
second program shows the picture, waits for the origin and keeps its untitled document's title;
a pasted picture is then digitized like a loaded one."""
import os
import time

from pixval_e2e import Session, expect, expect_eq
from digitize_lib import add_point, bmp_file, calibrate, find_colour, load, marker_on_screen, save_as, screen, write

MARKERS = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
    {"at": (210, 200), "colour": (23, 151, 231)},  # x = 5, y = 50
]

with Session() as s:
    picture = write(os.path.join(s.work, "plot.bmp"), bmp_file(400, 300, MARKERS))
    first = s.start(s.program("pixval"), name="first")
    win1 = s.wait_window("^Pixval - Untitled$", proc=first)
    win1 = load(s, win1, picture, first)
    s.key("ctrl+c", window=win1)
    s.wait_clipboard(lambda targets: b"image/bmp" in targets, target="TARGETS",
                     what="the copied picture offered on the clipboard")

    second = s.start(s.program("pixval"), name="second")
    deadline = time.monotonic() + 20
    win2 = None
    while win2 is None and time.monotonic() < deadline:
        found = [w for w in s.windows("^Pixval - Untitled$") if w != win1]
        win2 = found[0] if found else None
        time.sleep(0.1)
    expect(win2 is not None, "the second program's window")
    s.xdotool("windowraise", win2, check=False)
    # Until the second window has drawn itself over the first, the first one's picture shows.
    deadline = time.monotonic() + 20
    while find_colour(screen(s), MARKERS[3]["colour"]) is not None and time.monotonic() < deadline:
        time.sleep(0.2)
    expect(find_colour(screen(s), MARKERS[3]["colour"]) is None, "the second window starts empty")

    s.key("ctrl+v", window=win2)
    where = [marker_on_screen(s, m) for m in MARKERS]
    s.screenshot("pasted")
    expect_eq(s.title(win2), "Pixval - Untitled", "a paste keeps the document's title")
    s.wait_window("^Pixval$", proc=second)  # the origin prompt

    calibrate(s, second, where[0], where[1], where[2], ["0", "0", "10", "100"])
    add_point(s, where[3])
    data = save_as(s, win2, os.path.join(s.work, "pasted.txt"), second)
    expect_eq(data, b"5  50\r\n", "the point digitized on the pasted picture")

    for proc, win in ((second, win2), (first, win1)):
        s.key("alt+f", window=win)
        s.key("x")
        # The first program's picture is unmodified: no question on the way out.
        expect_eq(s.wait_exit(proc, 20), 0, "exit status after File > Exit")
