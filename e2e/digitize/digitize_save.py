"""The road of a graph in the real program, for a BMP and a PCX picture: Load Bitmap through the
file dialog, three right clicks with typed values, Plot Axes Settings, right clicks adding
points, Save As; the data file holds the values the picture's geometry gives."""
import os

from pixval_e2e import Session, expect_eq
from digitize_lib import add_point, bmp_file, calibrate, load, marker_on_screen, pcx_file, save_as, write

# Picture pixels: origin (60, 250) = (0, 0), X limit (360, 250) = 10, Y limit (60, 150) = 100.
MARKERS = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
    {"at": (210, 200), "colour": (23, 151, 231)},   # x = 150/300 * 10 = 5, y = 50/100 * 100 = 50
    {"at": (90, 240), "colour": (231, 23, 151)},    # x = 1, y = 10
    {"at": (330, 170), "colour": (151, 231, 23)},   # x = 9, y = 80
]
EXPECTED = b"5  50\r\n1  10\r\n9  80\r\n"

with Session() as s:
    pictures = [write(os.path.join(s.work, "plot.bmp"), bmp_file(400, 300, MARKERS)),
                write(os.path.join(s.work, "Scan.pcx"), pcx_file(400, 300, MARKERS))]
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    for n, picture in enumerate(pictures):
        win = load(s, win, picture, app)
        where = [marker_on_screen(s, m) for m in MARKERS]
        s.screenshot(f"loaded-{n}")
        calibrate(s, app, where[0], where[1], where[2], ["0", "0", "10", "100"])
        for pos in where[3:]:
            add_point(s, pos)
        s.screenshot(f"digitized-{n}")
        data = save_as(s, win, os.path.join(s.work, f"points{n}.txt"), app)
        expect_eq(data, EXPECTED, f"the data file of {os.path.basename(picture)}")
        win = s.wait_window(f"^Pixval - POINTS{n}.TXT$", proc=app)
    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
