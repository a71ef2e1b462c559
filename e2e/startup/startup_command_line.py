"""A picture named on the command line is not opened: the document stays empty and untitled."""
import os
import struct

from pixval_e2e import Session, expect_eq


def tiny_bmp(path):
    # 2 x 2, 24 bits, rows padded to 8 bytes.
    rows = b"\x00\x00\xff\x00\xff\x00\x00\x00" + b"\xff\x00\x00\xff\xff\xff\x00\x00"
    header = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows)


with Session() as s:
    picture = os.path.join(s.work, "plot.bmp")
    tiny_bmp(picture)
    app = s.start(s.program("pixval"), picture)
    win = s.wait_window("^Pixval - ", proc=app)
    expect_eq(s.title(win), "Pixval - Untitled", "title with a picture on the command line")
    s.screenshot("ignored-argument")
    s.close_window(win)
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")
