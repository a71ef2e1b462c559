"""Digitizing the accuracy plots through the real window and measuring the values saved against
the plots' truth. Four roads:

- "whole": every click at actual size on the whole pixel nearest the truth;
- "zoom8": every click at zoom 8 on the device pixel nearest the truth;
- "snap": the reference points as in "zoom8", then Snap to Marker on (F8) and each marker clicked
  at actual size on a pixel up to 2 pixels from its centre;
- "nudged": as "snap" with Snap to Marker left off, what the snap is measured against.

The picture's place on the screen is found by matching its own pixels in a screen grab: at actual
size, and after each Ctrl+wheel step on the way to zoom 8 by the phase of the pixel blocks, then
the shift that matches them."""
import json
import math
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "digitize"))

from pixval_e2e import E2eError, expect  # noqa: E402
from digitize_lib import answer, load, save_as, screen  # noqa: E402

ZOOMS_TO_8 = (2, 3, 4, 6, 8)  # the wheel's steps from actual size
TOLERANCE = 40  # per channel: JPEG decoders differ by a few levels, the view's marks by far more
# Picture pixels from each marker's centre for the snapped clicks, all within 2 pixels of it.
NUDGES = [(1.5, -1.0), (-1.0, 1.5), (1.0, 1.0), (-1.5, -1.0), (0.0, -1.8), (1.8, 0.0), (-1.2, 1.2), (1.2, 1.4)]


def plots():
    return sorted(f[:-5] for f in os.listdir(HERE) if f.endswith(".json"))


def truth_of(name):
    with open(os.path.join(HERE, name + ".json")) as f:
        truth = json.load(f)
    truth["path"] = os.path.join(HERE, truth["picture"])
    return truth


class Pixels:
    """Rows of RGB bytes: a picture decoded by ImageMagick, or a screen grab."""

    def __init__(self, width, height, rgb):
        self.w, self.h, self.rgb = width, height, rgb

    @classmethod
    def of_file(cls, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True,
                              timeout=30).stdout
        fields = data.split(maxsplit=4)
        expect(fields[0] == b"P6" and fields[3] == b"255", f"{path} decodes as an 8-bit PPM")
        return cls(int(fields[1]), int(fields[2]), fields[4])

    @classmethod
    def of_screen(cls, s):
        return cls(*screen(s))

    def at(self, x, y):
        i = 3 * (y * self.w + x)
        return self.rgb[i:i + 3]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h


def alike(a, b):
    return abs(a[0] - b[0]) <= TOLERANCE and abs(a[1] - b[1]) <= TOLERANCE and abs(a[2] - b[2]) <= TOLERANCE


def is_ink(c):
    return c[0] + c[1] + c[2] < 600


def signature(pic, count=64):
    """Ink pixels spread over the picture, the first one of them the darkest."""
    ink = [(x, y) for y in range(pic.h) for x in range(pic.w) if is_ink(pic.at(x, y))]
    expect(len(ink) >= count, "the picture has ink to match")
    chosen = ink[::len(ink) // count][:count]
    chosen.sort(key=lambda p: sum(pic.at(*p)))
    return chosen


def shows_at(grab, pic, sig, at):
    """Whether the picture is shown at actual size with its top left pixel at `at`."""
    ox, oy = at
    if not (grab.inside(ox, oy) and grab.inside(ox + pic.w - 1, oy + pic.h - 1)):
        return False
    misses = sum(1 for (x, y) in sig if not alike(grab.at(ox + x, oy + y), pic.at(x, y)))
    # The view's marks cover some of the picture.
    return misses <= len(sig) // 4


def find_actual_size(grab, pic, sig, hint=None):
    """Screen position of the picture's top left pixel at actual size, or None: at `hint` only
    when given, else wherever one of its darkest signature pixels' colours is found."""
    if hint:
        return hint if shows_at(grab, pic, sig, hint) else None
    for ax, ay in sig[:4]:
        exact = bytes(pic.at(ax, ay))
        i = grab.rgb.find(exact)
        while i >= 0:
            if i % 3 == 0:
                at = ((i // 3) % grab.w - ax, (i // 3) // grab.w - ay)
                if shows_at(grab, pic, sig, at):
                    return at
            i = grab.rgb.find(exact, i + 1)
    # A decoder that rounds differently: every pixel near the colour.
    ax, ay = sig[0]
    colour = pic.at(ax, ay)
    for sy in range(ay, grab.h - (pic.h - ay)):
        for sx in range(ax, grab.w - (pic.w - ax)):
            if alike(grab.at(sx, sy), colour) and shows_at(grab, pic, sig, (sx - ax, sy - ay)):
                return sx - ax, sy - ay
    return None


def block_phase(grab, box, zoom):
    """The screen x and y (mod zoom) at which the zoomed picture's pixel blocks start."""
    x0, y0, x1, y1 = box
    cols, rows = [0] * zoom, [0] * zoom
    for y in range(y0 + 1, y1, 3):
        for x in range(x0 + 1, x1):
            if grab.at(x, y) != grab.at(x - 1, y):
                cols[x % zoom] += 1
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1, 3):
            if grab.at(x, y) != grab.at(x, y - 1):
                rows[y % zoom] += 1
    return max(range(zoom), key=cols.__getitem__), max(range(zoom), key=rows.__getitem__)


def find_zoomed(grab, pic, box, zoom, most=240):
    """Screen position of the zoomed picture's left and top edges (its pixel (0, 0) begins there),
    from the inked blocks shown in `box`; None when nothing matches well."""
    px, py = block_phase(grab, box, zoom)
    x0, y0, x1, y1 = box
    half = zoom // 2
    samples, blocks = [], 0
    for by in range(y0 + (py - y0) % zoom, y1 - zoom + 1, zoom):
        for bx in range(x0 + (px - x0) % zoom, x1 - zoom + 1, zoom):
            c = grab.at(bx + half, by + half)
            if is_ink(c):
                samples.append((bx, by, c))
                last = bx + zoom - 1, by + zoom - 1
                blocks += grab.at(bx, by) == c and grab.at(*last) == c
    # A screen still showing another zoom has few inked blocks of one colour.
    if len(samples) < 12 or blocks < 0.7 * len(samples):
        return None
    samples = samples[::max(1, len(samples) // most)]
    # Each picture pixel like a sample is a candidate for it; the view's marks may hide the
    # first samples, so a few are tried.
    limit = len(samples) // 5 + 1
    best = None
    for bx0, by0, c0 in samples[:: max(1, len(samples) // 4)][:4]:
        for j in range(pic.h):
            for i in range(pic.w):
                if not alike(pic.at(i, j), c0):
                    continue
                ox, oy = bx0 - zoom * i, by0 - zoom * j
                misses = 0
                for bx, by, c in samples:
                    pi, pj = (bx - ox) // zoom, (by - oy) // zoom
                    if not pic.inside(pi, pj) or not alike(c, pic.at(pi, pj)):
                        misses += 1
                        if misses >= limit:
                            break
                if misses < limit:
                    limit, best = misses, (ox, oy)
        if best:
            break
    return best


class Road:
    """One plot in one pixval: its picture found on the screen, clicks at either zoom."""

    def __init__(self, s, app, win, truth):
        self.s, self.app, self.win, self.truth = s, app, win, truth
        self.pic = Pixels.of_file(truth["path"])
        expect([self.pic.w, self.pic.h] == truth["size"], f"{truth['picture']} has the truth's size")
        self.sig = signature(self.pic)
        self.origin = None
        self.origin = self.wait_actual_size()
        wx, wy, ww, wh = s.geometry(win)
        # The view's client at zoom 8, kept clear of the scroll bars and the status bar.
        self.client = (self.origin[0], self.origin[1], wx + ww - 40, wy + wh - 70)

    def wait_actual_size(self, timeout=15.0):
        deadline = time.monotonic() + timeout
        while True:
            at = find_actual_size(Pixels.of_screen(self.s), self.pic, self.sig, self.origin)
            if at:
                return at
            if time.monotonic() > deadline:
                self.s.screenshot("picture-not-found")
                raise E2eError(f"{self.truth['picture']} not found on the screen at actual size")
            time.sleep(0.2)

    def covered(self):
        """Screen rectangles of the step prompt, if it is shown."""
        return [self.s.geometry(w) for w in self.s.windows("^Pixval$")]

    def click_actual_size(self, pixel):
        x, y = self.origin[0] + pixel[0], self.origin[1] + pixel[1]
        self.right_click((x, y))

    def right_click(self, at):
        for rx, ry, rw, rh in self.covered():
            expect(not (rx <= at[0] < rx + rw and ry <= at[1] < ry + rh), f"the click at {at} is clear of the prompt")
        self.point(at)
        self.s.xdotool("click", "3")
        time.sleep(0.2)

    def point(self, at):
        # A move with --sync to where the pointer is would wait for ever.
        where = dict(f.split(":") for f in self.s.xdotool("getmouselocation").split())
        if (int(where["x"]), int(where["y"])) != tuple(at):
            self.s.xdotool("mousemove", "--sync", at[0], at[1])

    def wheel(self, at, steps):
        self.point(at)
        for _ in range(steps):
            self.s.xdotool("keydown", "ctrl")
            self.s.xdotool("click", "4")
            self.s.xdotool("keyup", "ctrl")

    def click_zoomed(self, t):
        """Zooms to 8 with the wheel, step by step with the pointer over picture position t (each
        step keeps the point under the pointer where the scroll range allows), and clicks the
        device pixel nearest t."""
        left, top, right, bottom = self.client
        at = (self.origin[0] + math.floor(t[0] + 0.5), self.origin[1] + math.floor(t[1] + 0.5))
        for zoom in ZOOMS_TO_8:
            self.wheel(at, 1)
            edge = self.wait_zoomed(zoom)
            at = (edge[0] + math.floor(zoom * t[0] + zoom / 2), edge[1] + math.floor(zoom * t[1] + zoom / 2))
            expect(left <= at[0] < right and top <= at[1] < bottom,
                   f"position {t} is on the screen at zoom {zoom} ({at}, client {self.client})")
        self.right_click(at)

    def wait_zoomed(self, zoom, timeout=15.0):
        """The zoomed picture's left and top edges on the screen once two grabs agree."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            found = find_zoomed(Pixels.of_screen(self.s), self.pic, self.client, zoom)
            if found and found == last:
                return found
            if time.monotonic() > deadline:
                self.s.screenshot(f"not-found-at-zoom-{zoom}")
                raise E2eError(f"{self.truth['picture']} not found at zoom {zoom} (last {found})")
            last = found
            time.sleep(0.1)

    def back_to_actual_size(self):
        self.s.key("ctrl+0", window=self.win)
        self.wait_actual_size()


def nearest_pixel(t):
    return [math.floor(c + 0.5) for c in t]


def nudged_pixel(t, i):
    """A whole pixel within 2 pixels of t, a different way round for each marker."""
    for k in range(len(NUDGES)):
        dx, dy = NUDGES[(i + k) % len(NUDGES)]
        p = nearest_pixel((t[0] + dx, t[1] + dy))
        if math.hypot(p[0] - t[0], p[1] - t[1]) <= 2.0 and p != nearest_pixel(t):
            return p
    raise E2eError(f"no pixel within 2 of {t}")


def text(v):
    return f"{v:.10g}"


def digitize(s, name, road_kind):
    """Digitizes plot `name` by one road and returns the saved values, one (x, y) a marker."""
    truth = truth_of(name)
    ref = truth["reference"]
    # A new profile each time, where Snap to Marker is off: F8 toggles it.
    for folder, _, files in os.walk(s.env["XDG_CONFIG_HOME"]):
        for f in files:
            if f.upper() == "PIXVAL.INI":
                os.remove(os.path.join(folder, f))
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, truth["path"], app)
    road = Road(s, app, win, truth)
    steps = [(ref["origin"]["at"], "Origin X and Y", [text(v) for v in ref["origin"]["value"]]),
             (ref["xlimit"]["at"], "X Axis Limit", [text(ref["xlimit"]["value"])]),
             (ref["ylimit"]["at"], "Y Axis Limit", [text(ref["ylimit"]["value"])])]
    for i, (at, title, values) in enumerate(steps):
        if road_kind == "whole":
            road.click_actual_size(nearest_pixel(at))
        else:
            road.click_zoomed(at)
        answer(s, title, values, app)
        if i < 2:
            s.wait_window("^Pixval$", proc=app)
            if road_kind != "whole":
                road.back_to_actual_size()
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.focus(settings)
    # From OK, the first control, back over the log boxes, the last ones: Y's, then X's.
    for log in reversed(truth["log"]):
        s.xdotool("key", "shift+Tab")
        if log:
            s.xdotool("key", "space")
    s.screenshot(f"{name}-{road_kind}-settings")
    s.xdotool("key", "Return")
    s.wait_gone("^Plot Axes Settings$", timeout=10)
    if road_kind != "whole":
        road.back_to_actual_size()
    if road_kind == "snap":
        s.key("F8", window=win)
    for i, marker in enumerate(truth["markers"]):
        if road_kind == "whole":
            road.click_actual_size(nearest_pixel(marker["at"]))
        elif road_kind in ("snap", "nudged"):
            road.click_actual_size(nudged_pixel(marker["at"], i))
        else:
            road.click_zoomed(marker["at"])
            road.back_to_actual_size()
    s.screenshot(f"{name}-{road_kind}-digitized")
    out = os.path.join(s.work, f"{name}-{road_kind}.txt")
    data = save_as(s, win, out, app)
    s.close_window(s.wait_window(f"^Pixval - {os.path.basename(out).upper()}$", proc=app))
    s.wait_exit(app, 20)
    values = []
    for line in data.decode("ascii").splitlines():
        x, y = line.split()
        values.append((float(x), float(y)))
    expect(len(values) == len(truth["markers"]),
           f"{name}: {len(truth['markers'])} points saved, not {len(values)}:\n{data!r}")
    return truth, values


def errors(truth, values):
    """Each value's error in % of its axis (of its decades on a log axis): [(ex, ey)] a marker."""
    ref = truth["reference"]
    lo = ref["origin"]["value"]
    hi = [ref["xlimit"]["value"], ref["ylimit"]["value"]]
    out = []
    for marker, got in zip(truth["markers"], values):
        pair = []
        for k in range(2):
            f = math.log10 if truth["log"][k] else (lambda v: v)
            pair.append(100 * abs(f(got[k]) - f(marker["value"][k])) / abs(f(hi[k]) - f(lo[k])))
        out.append(tuple(pair))
    return out
