#!/usr/bin/env python3
"""Open until painted: pixval against g3data and a minimal Qt viewer, with peak memory.

Not part of the suite. In one private X server with a window manager, an 8000 x 6000 plot as
8-bit BMP, 24-bit BMP, palette PNG, 24-bit PNG and JPEG is opened by each program in five
interleaved runs (after one round that is not counted, which finds where each program shows the
picture): pixval from the Return that opens the file in its Load Bitmap dialog, the peers from
their process start with the file on their command line, so their start-up counts against them.
A run ends when the picture's pixels are on the screen: the square of one colour at the plot's
top left appears. Prints the median times, the ratio of pixval to the best peer (goal: at most
1.0), and each program's peak resident memory; for pixval also its growth while opening
against the picture's DIB size (goal: at most 1.15).

    python3 bench/open_peers.py [--build build] [--runs 5]
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e", "harness"))

import pixval_e2e  # noqa: E402
from pixval_e2e import E2eError, Session  # noqa: E402

WIDTH, HEIGHT = 8000, 6000
MARK = 256  # side of the square of one colour at the plot's top left
MARK_RGB = (255, 0, 255)
RUN = 16  # pixels of the square's colour in a row that count as the picture shown
FORMATS = (  # (name, file, bits of the DIB pixval makes of it)
    ("8-bit BMP", "plot8.bmp", 8),
    ("24-bit BMP", "plot24.bmp", 24),
    ("palette PNG", "plotpal.png", 8),
    ("24-bit PNG", "plot24.png", 24),
    ("JPEG", "plot.jpg", 24),
)
PROGRAMS = ("pixval", "g3data", "Qt viewer")
TIMEOUT = 30.0


def make_pictures(folder):
    """The plot by gnuplot's cairo terminal, the square drawn on it, then each format."""
    script = f"""set -e
cat > plot.gp <<'EOF'
set terminal pngcairo size {WIDTH},{HEIGHT} font ',60' linewidth 6
set output 'raw.png'
set grid
set xrange [0:10]
set key top right
plot sin(x) * exp(-x / 5) title 'damped', cos(2 * x) / 2 title 'cos', x / 10 - 0.5 title 'line' with linespoints pointsize 6
EOF
gnuplot plot.gp
convert raw.png -alpha off -fill 'rgb{MARK_RGB}' -draw 'rectangle 0,0 {MARK - 1},{MARK - 1}' -type TrueColor full.ppm
convert full.ppm -define png:color-type=2 plot24.png
convert full.ppm -type TrueColor BMP3:plot24.bmp
convert full.ppm +dither -colors 256 -type Palette -compress none BMP3:plot8.bmp
convert plot8.bmp PNG8:plotpal.png
convert full.ppm -quality 90 plot.jpg
rm raw.png full.ppm
"""
    subprocess.run(["sh", "-c", script], cwd=folder, check=True, timeout=900)


def decoded_mark(folder, name):
    """The square's colour as a decoder gives it back (a JPEG's differs a little)."""
    out = subprocess.run(["convert", f"{name}[1x1+{MARK // 2}+{MARK // 2}]", "-depth", "8", "rgb:-"],
                         cwd=folder, capture_output=True, check=True, timeout=120).stdout
    return tuple(out[:3])


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Pixels of the X server's screen and a Return key sent at a known moment (XTest)."""

    def __init__(self, display, width, height):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise E2eError(f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.width, self.height = width, height

    def grab(self, x, y, w, h):
        """The area as B, G, R, 0 bytes a pixel, rows after each other."""
        image = self.x.XGetImage(self.dpy, self.root, x, y, w, h, 0x00FFFFFF, 2)  # ZPixmap
        if not image:
            raise E2eError("XGetImage failed")
        im = image.contents
        if im.bits_per_pixel != 32:
            raise E2eError(f"the screen has {im.bits_per_pixel} bits a pixel; 32 were expected")
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        stride = im.bytes_per_line
        self.x.XFree(im.data)
        self.x.XFree(image)
        if stride != 4 * w:
            data = b"".join(data[r * stride:r * stride + 4 * w] for r in range(h))
        return data

    def find(self, pattern):
        """Where on the screen the pattern of pixels starts (its first row), or None."""
        data = self.grab(0, 0, self.width, self.height)
        at = data.find(pattern)
        while at >= 0 and at % 4:
            at = data.find(pattern, at + 1)
        return None if at < 0 else ((at // 4) % self.width, (at // 4) // self.width)

    def shows(self, where, pattern):
        return self.grab(where[0], where[1], RUN, 1) == pattern

    def press_return(self):
        code = self.x.XKeysymToKeycode(self.dpy, 0xFF0D)  # XK_Return
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XFlush(self.dpy)


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise E2eError(f"no {field} for process {pid}")


def wait_shown(screen, pattern, start, where, proc):
    """Seconds from `start` until the pattern is on the screen, and where it is."""
    while True:
        if where is not None:
            if screen.shows(where, pattern):
                return time.monotonic() - start, where
        else:
            found = screen.find(pattern)
            if found is not None:
                return time.monotonic() - start, found
        if proc.poll() is not None:
            raise E2eError(f"{proc.args[0]} ended before the picture was shown")
        if time.monotonic() - start > TIMEOUT:
            raise E2eError(f"{proc.args[0]}: the picture was not shown within {TIMEOUT} s")
        time.sleep(0.001)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def open_in_pixval(s, screen, path, pattern, where):
    app = s.start(s.program("pixval"))
    try:
        win = s.wait_window("^Pixval - Untitled$", proc=app)
        # Menu, toolbar and status bar take about 80 pixels of the height.
        s.xdotool("windowsize", "--sync", win, 1600, 1080, check=False)
        s.focus(win)
        s.key("ctrl+o", window=win)
        dialog = s.wait_window("Open|Load|Browse")
        s.focus(dialog)
        time.sleep(0.2)
        s.xdotool("key", "ctrl+a", "BackSpace")
        s.type(path)
        time.sleep(0.3)
        before = status_kb(app.pid, "VmRSS")
        start = time.monotonic()
        screen.press_return()
        seconds, where = wait_shown(screen, pattern, start, where, app)
        time.sleep(1.0)
        return seconds, where, status_kb(app.pid, "VmHWM"), before
    finally:
        stop(app)


def open_in_peer(s, screen, program, path, pattern, where):
    start = time.monotonic()
    app = s.start(program, path)
    try:
        seconds, where = wait_shown(screen, pattern, start, where, app)
        time.sleep(1.0)
        return seconds, where, status_kb(app.pid, "VmHWM"), None
    finally:
        stop(app)


def dib_bytes(bits):
    row = (WIDTH * bits + 31) // 32 * 4
    return 40 + (1024 if bits == 8 else 0) + row * HEIGHT


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args(argv)
    build = os.path.abspath(args.build)
    os.environ["PIXVAL_BIN_DIR"] = os.path.join(build, "bin")
    viewer = os.path.join(build, "bench", "helpers", "peer_qt_viewer")
    if not os.access(viewer, os.X_OK):
        raise E2eError(f"{viewer} is not built")
    pixval_e2e.SCREEN = "1920x1200x24"
    times = {(f, p): [] for f, _, _ in FORMATS for p in PROGRAMS}
    peaks = {(f, p): [] for f, _, _ in FORMATS for p in PROGRAMS}
    growth = {f: [] for f, _, _ in FORMATS}
    with tempfile.TemporaryDirectory(prefix="open-peers-") as folder:
        print("making the pictures ...", flush=True)
        make_pictures(folder)
        patterns = {name: bytes((b, g, r, 0)) * RUN
                    for name, (r, g, b) in ((n, decoded_mark(folder, n)) for _, n, _ in FORMATS)}
        with Session(wm=True, timeout=3600) as s:
            screen = Screen(s.display, 1920, 1200)
            where = {}
            for run in range(args.runs + 1):
                order = PROGRAMS[run % 3:] + PROGRAMS[:run % 3]
                for fmt, name, _ in FORMATS:
                    path = os.path.join(folder, name)
                    for program in order:
                        key = (fmt, program)
                        if program == "pixval":
                            r = open_in_pixval(s, screen, path, patterns[name], where.get(key))
                        else:
                            exe = "/usr/bin/g3data" if program == "g3data" else viewer
                            r = open_in_peer(s, screen, exe, path, patterns[name], where.get(key))
                        seconds, where[key], hwm, before = r
                        if run == 0:
                            continue  # the round that finds the picture on the screen
                        times[key].append(seconds)
                        peaks[key].append(hwm * 1024)
                        if before is not None:
                            growth[fmt].append((hwm - before) * 1024)
                print(f"run {run} done" if run else "positions found", flush=True)
    pixels = WIDTH * HEIGHT
    print(f"\nopen until painted, {WIDTH} x {HEIGHT} plot, medians of {args.runs} runs (seconds)")
    print(f"| measure | pixval | g3data | Qt viewer | best peer | ratio |")
    print(f"|---|---|---|---|---|---|")
    for fmt, _, _ in FORMATS:
        m = {p: statistics.median(times[(fmt, p)]) for p in PROGRAMS}
        best = min(("g3data", "Qt viewer"), key=lambda p: m[p])
        print(f"| {fmt} | {m['pixval']:.3f} | {m['g3data']:.3f} | {m['Qt viewer']:.3f} | {best} | "
              f"{m['pixval'] / m[best]:.2f} (goal: at most 1.0) |")
    print(f"\npeak resident memory, bytes a pixel (medians); pixval's growth while opening against "
          f"the DIB")
    print(f"| picture | pixval | g3data | Qt viewer | pixval growth / DIB |")
    print(f"|---|---|---|---|---|")
    for fmt, _, bits in FORMATS:
        m = {p: statistics.median(peaks[(fmt, p)]) / pixels for p in PROGRAMS}
        g = statistics.median(growth[fmt]) / dib_bytes(bits)
        print(f"| {fmt} | {m['pixval']:.2f} | {m['g3data']:.2f} | {m['Qt viewer']:.2f} | "
              f"{g:.2f} (goal: at most 1.15) |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
