"""Pictures with coloured markers at known pixels, written as BMP and PCX files, and the road of
a graph through the real window: markers found on the screen, right clicks on them, values typed
into the value dialogs, Save As."""
import os
import struct
import subprocess
import time

from pixval_e2e import E2eError, expect, wait_for_file, wait_until

WHITE = (255, 255, 255)


def palette_with(markers):
    """256 colours: white, black, then the markers' colours, then greys."""
    colours = [WHITE, (0, 0, 0)] + [m["colour"] for m in markers]
    while len(colours) < 256:
        g = len(colours)
        colours.append((g, g, g))
    return colours


def pixels(width, height, markers):
    """Rows top-down of palette indices: white, each marker a square block centred on its pixel,
    3x3 unless the marker gives its "half" width."""
    rows = [bytearray(width) for _ in range(height)]
    for i, m in enumerate(markers):
        x, y = m["at"]
        half = m.get("half", 1)
        for dy in range(-half, half + 1):
            for dx in range(-half, half + 1):
                rows[y + dy][x + dx] = 2 + i
    return rows


def bmp_file(width, height, markers):
    colours = palette_with(markers)
    rows = pixels(width, height, markers)
    stride = (width + 3) // 4 * 4
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    bits = b"".join(bytes(row) + b"\0" * (stride - width) for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 0, 0, 256, 0)
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + info + table + bits


def pcx_file(width, height, markers):
    colours = palette_with(markers)
    rows = pixels(width, height, markers)
    stride = width + (width & 1)
    header = struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72)
    header += b"\0" * 48 + b"\0" + bytes((1,)) + struct.pack("<HH", stride, 1)
    header += b"\0" * (128 - len(header))
    body = bytearray()
    for row in rows:
        line = bytes(row) + b"\0" * (stride - width)
        i = 0
        while i < len(line):
            run = 1
            while i + run < len(line) and line[i + run] == line[i] and run < 63:
                run += 1
            if run > 1 or line[i] >= 0xC0:
                body += bytes((0xC0 | run, line[i]))
            else:
                body.append(line[i])
            i += run
    return header + bytes(body) + b"\x0c" + b"".join(bytes(c) for c in colours)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def screen(s):
    """The screen as (width, height, RGB bytes)."""
    res = subprocess.run(["import", "-display", s.display, "-window", "root", "-depth", "8", "ppm:-"],
                         env=s.env, capture_output=True, timeout=30)
    if res.returncode != 0:
        raise E2eError(f"screen grab failed: {res.stderr.decode(errors='replace')}")
    data = res.stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    expect(fields[0] == b"P6", "a binary PPM screen grab")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def find_colour(grab, colour):
    """Screen position of the first pixel of that colour, or None."""
    width, _, rgb = grab
    needle = bytes(colour)
    i = rgb.find(needle)
    while i >= 0 and i % 3:
        i = rgb.find(needle, i + 1)
    if i < 0:
        return None
    return (i // 3) % width, (i // 3) // width


def marker_on_screen(s, marker, timeout=10.0):
    """Screen position of the marker's centre pixel."""
    deadline = time.monotonic() + timeout
    while True:
        at = find_colour(screen(s), marker["colour"])
        if at:
            return at[0] + 1, at[1] + 1
        if time.monotonic() > deadline:
            raise E2eError(f"marker {marker['colour']} not on the screen")
        time.sleep(0.2)


def right_click_screen(s, pos):
    """A right click at a screen position; the caller waits for what it brings (a dialog, a mark)."""
    s.xdotool("mousemove", "--sync", pos[0], pos[1])
    s.xdotool("click", "3")


def add_point(s, pos, reach=6):
    """A right click on a data point at a screen position, once its mark is drawn there."""
    rect = (pos[0] - reach, pos[1] - reach, 2 * reach + 1, 2 * reach + 1)
    before = s.grab(rect)
    right_click_screen(s, pos)
    s.wait_changed(rect, before, what=f"the mark of the point clicked at {pos}")


def answer(s, title, values, app):
    """Type the values into the dialog's fields (first field focused), then Enter."""
    dialog = s.wait_window(f"^{title}$", proc=app)
    s.focus(dialog)
    for i, value in enumerate(values):
        if i:
            s.xdotool("key", "Tab")
        s.xdotool("key", "ctrl+a", "BackSpace")
        s.type(value)
    s.xdotool("key", "Return")
    s.wait_gone(f"^{title}$", timeout=10)


def load(s, win, path, app):
    s.key("ctrl+o", window=win)
    s.file_dialog(path)
    name = os.path.basename(path).upper()
    win = s.wait_window(f"^Pixval - {name}$", proc=app)
    s.wait_window("^Pixval$", proc=app)  # the origin prompt
    return win


def calibrate(s, app, origin, xlimit, ylimit, values):
    """Three right clicks on the markers with the origin, X-limit and Y-limit values, then the
    Plot Axes Settings dialog accepted as shown. Prompts of other programs may stay on screen."""
    others = len(s.windows("^Pixval$")) - 1
    right_click_screen(s, origin)
    answer(s, "Origin X and Y", values[0:2], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, xlimit)
    answer(s, "X Axis Limit", values[2:3], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, ylimit)
    answer(s, "Y Axis Limit", values[3:4], app)
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.key("Return", window=settings)
    s.wait_gone("^Plot Axes Settings$", timeout=10)
    wait_until(lambda: len(s.windows("^Pixval$")) <= others, 10,
               "the step prompt is still shown after the calibration")


def save_as(s, win, path, app):
    s.key("alt+f", window=win)
    s.key("a")
    s.file_dialog(path)
    return wait_for_file(path)
