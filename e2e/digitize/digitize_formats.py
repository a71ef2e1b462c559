"""Load Bitmap of a PNG and of PDF pages in the real program: the PNG's markers show on the
screen and a point digitized on it is saved, and Copy Bitmap hands another program the same
pixels as PNG; a one-page PDF opens at once; of a three-page PDF the page question opens the page
asked for, at the resolution asked for."""
import os
import struct
import subprocess
import time
import zlib

from pixval_e2e import Session, expect, expect_eq
from digitize_lib import add_point, calibrate, find_colour, load, marker_on_screen, save_as, screen, write

MARKERS = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
    {"at": (210, 200), "colour": (23, 151, 231)},  # x = 5, y = 50
]


def png_rows(width, height, markers):
    """RGB rows top-down: a pale gradient (more than 256 colours) with 3x3 markers."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes((255 - x * 40 // width, 255 - y * 40 // height, 250))
        rows.append(row)
    for m in markers:
        x, y = m["at"]
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                rows[y + dy][3 * (x + dx):3 * (x + dx) + 3] = bytes(m["colour"])
    return rows


def png_file(rows):
    width, height = len(rows[0]) // 3, len(rows)
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def pdf_file(pages):
    """A PDF of 200 x 150 point pages, each a filled square of its colour (r, g, b in 0..1)."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for colour in pages:
        content = b"%.1f %.1f %.1f rg 80 55 40 40 re f" % colour
        objects.append(b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 150] /Contents %d 0 R >>" % len(objects))
        kids.append(b"%d 0 R" % len(objects))
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), len(pages))
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (i + 1, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for o in offsets:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def rgb(colour):
    return tuple(round(c * 255) for c in colour)


GREEN, ORANGE, VIOLET = (0.2, 0.8, 0.4), (1.0, 0.6, 0.0), (0.6, 0.2, 1.0)

with Session() as s:
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)

    rows = png_rows(400, 300, MARKERS)
    png = write(os.path.join(s.work, "plot.png"), png_file(rows))
    win = load(s, win, png, app)
    where = [marker_on_screen(s, m) for m in MARKERS]
    s.screenshot("png")
    calibrate(s, app, where[0], where[1], where[2], ["0", "0", "10", "100"])
    add_point(s, where[3])
    data = save_as(s, win, os.path.join(s.work, "png.txt"), app)
    expect_eq(data, b"5  50\r\n", "the point digitized on the PNG")

    # Copy Bitmap: another program that takes no BMP gets the picture as PNG.
    s.key("ctrl+c", window=win)
    deadline = time.monotonic() + 10
    targets = ""
    while "image/png" not in targets and time.monotonic() < deadline:
        targets = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=s.env,
                                 capture_output=True, text=True, timeout=10).stdout
        time.sleep(0.2)
    expect("image/png" in targets and "image/bmp" in targets, f"the clipboard offers PNG and BMP: {targets!r}")
    copied = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=s.env,
                            capture_output=True, timeout=10).stdout
    pixels = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=copied, capture_output=True,
                            timeout=30).stdout
    expect_eq(pixels, b"".join(bytes(r) for r in rows), "the PNG on the clipboard holds the picture's pixels")

    one = write(os.path.join(s.work, "one.pdf"), pdf_file([GREEN]))
    win = load(s, win, one, app)
    at = marker_on_screen(s, {"colour": rgb(GREEN)})
    s.screenshot("pdf-one-page")
    expect(at is not None, "the one-page PDF shows its square")

    three = os.path.join(s.work, "three.pdf")
    write(three, pdf_file([GREEN, ORANGE, VIOLET]))
    s.key("ctrl+o", window=win)
    s.file_dialog(three)
    question = s.wait_window("^PIXVAL Windows Application$", proc=app)
    s.screenshot("page-question")
    s.focus(question)
    s.key("ctrl+a")
    s.type("2")
    s.key("Tab", "ctrl+a")
    s.type("144")
    s.key("Return")
    s.wait_gone("^PIXVAL Windows Application$", timeout=10)
    win = s.wait_window("^Pixval - THREE.PDF$", proc=app)
    s.wait_window("^Pixval$", proc=app)  # the origin prompt
    marker_on_screen(s, {"colour": rgb(ORANGE)})
    s.screenshot("pdf-page-two")
    grab = screen(s)
    expect(find_colour(grab, rgb(GREEN)) is None, "page 1 is no longer shown")
    # The square is 40 points wide: 80 pixels at 144 dots per inch.
    width, _, pixels = grab
    x, y = find_colour(grab, rgb(ORANGE))
    run = 0
    while pixels[3 * (y * width + x + run):3 * (y * width + x + run) + 3] == bytes(rgb(ORANGE)):
        run += 1
    expect(78 <= run <= 81, f"the square spans 80 pixels at 144 dpi, not {run}")

    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
