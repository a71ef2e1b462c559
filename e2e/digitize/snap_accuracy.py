"""Digitizing plots made by gnuplot (plots/make_plots.py) under a window manager: the reference
points clicked at zoom 8 on the screen pixel nearest them, Snap to Marker turned on with F8, and
every marker clicked at actual size a pixel beside its centre. Every value must lie within
0.06 % of its axis (of the decades on a log axis) of the truth gnuplot's transform gives. The
table printed at the end also shows what whole-pixel clicks (the reference points and the
markers on their nearest pixels, converted with the program's arithmetic in this script) would
have given."""
import json
import math
import os
import time

from pixval_e2e import E2eError, Session, expect, expect_eq
from digitize_lib import answer, load, save_as, screen

HERE = os.path.dirname(os.path.abspath(__file__))
PLOTS = os.path.join(HERE, "plots")
GOAL = 0.06  # per cent of the axis
ZOOMS = [1, 2, 3, 4, 6, 8]
ZOOM = ZOOMS[-1]


def near_locator(rgb, i, colour, tolerance=70):
    return all(abs(rgb[i + c] - colour[c]) <= tolerance for c in range(3))


def clusters(grab, box, colour):
    """Groups of pixels of about the locators' colour inside box (x0, y0, x1, y1): their
    centroids and sizes, pixel centres at whole numbers."""
    width, height, rgb = grab
    x0, y0, x1, y1 = max(0, box[0]), max(0, box[1]), min(width, box[2]), min(height, box[3])
    found = set()
    for y in range(y0, y1):
        row = 3 * y * width
        for x in range(x0, x1):
            if near_locator(rgb, row + 3 * x, colour):
                found.add((x, y))
    groups = []
    while found:
        stack = [found.pop()]
        members = []
        while stack:
            x, y = stack.pop()
            members.append((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in found:
                        found.remove(n)
                        stack.append(n)
        cx = sum(p[0] for p in members) / len(members)
        cy = sum(p[1] for p in members) / len(members)
        groups.append({"centre": (cx, cy), "size": len(members)})
    return groups


def view_box(s, win):
    x, y, w, h = s.geometry(win)
    # Below the menu and toolbar, above the status bar: the toolbar's pictures hold blue too.
    return x, y + 45, x + w, y + h - 30


def locators_at(s, win, colour, side, count, near=None, timeout=30.0):
    """The locators drawn `side` screen pixels wide, once two grabs agree."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        groups = [g for g in clusters(screen(s), view_box(s, win), colour)
                  if abs(g["size"] - side * side) <= 0.3 * side * side]
        if near is not None:
            groups = sorted(groups, key=lambda g: math.dist(g["centre"], near))[:1]
        now = [tuple(round(v, 2) for v in g["centre"]) for g in groups]
        if len(groups) >= count and now == last:
            return groups
        if time.monotonic() > deadline:
            shot = s.screenshot(f"locators-{side}")
            raise E2eError(f"{count} locators {side} pixels wide not on the screen ({shot}): {groups}")
        last = now
        time.sleep(0.3)


def prompt_aside(s):
    """The step prompt stands over the picture's top rows: moved to the screen's bottom right."""
    for w in s.windows("^Pixval$"):
        s.xdotool("windowmove", w, 980, 960, check=False)
    time.sleep(0.3)


def move_to(s, at):
    # Without --sync, which waits forever when the pointer is already there.
    s.xdotool("mousemove", at[0], at[1])
    time.sleep(0.15)


def click_at(s, at):
    move_to(s, at)
    s.xdotool("click", "3")
    time.sleep(0.2)


def wheel_zoom(s, at, clicks):
    move_to(s, at)
    for _ in range(clicks):
        s.xdotool("keydown", "ctrl")
        s.xdotool("click", "4")
        s.xdotool("keyup", "ctrl")
        time.sleep(0.3)


def axis_units(v, log):
    return math.log10(v) if log else v


def convert(refs, values, logs, p):
    """The program's conversion of position p from the reference positions."""
    o, xl, yl = refs
    Xx, Xy = xl[0] - o[0], o[1] - xl[1]
    Yx, Yy = yl[0] - o[0], o[1] - yl[1]
    det = Xx * Yy - Xy * Yx
    dx, dy = p[0] - o[0], o[1] - p[1]
    s = (dx * Yy - dy * Yx) / det
    t = (Xx * dy - Xy * dx) / det
    x0, x1 = axis_units(values[0][0], logs[0]), axis_units(values[1][0], logs[0])
    y0, y1 = axis_units(values[0][1], logs[1]), axis_units(values[2][1], logs[1])
    return x0 + s * (x1 - x0), y0 + t * (y1 - y0)


def errors(truth, got_units):
    """Per cent of each axis between the truth and values in axis units."""
    logs = truth["log"]
    spans = [axis_units(hi, log) - axis_units(lo, log) for (lo, hi), log in zip(truth["range"], logs)]
    out = []
    for m, g in zip(truth["markers"], got_units):
        for k in range(2):
            out.append(100 * abs(g[k] - axis_units(m["values"][k], logs[k])) / spans[k])
    return out


def digitize(s, name, truth):
    colour = (0, 200, 255)
    # A new profile for each plot: Snap to Marker is off in it, and F8 turns it on.
    config = os.path.join(s.work, f"config-{name}")
    os.makedirs(config, exist_ok=True)
    app = s.start(s.program("pixval"), env={"XDG_CONFIG_HOME": config})
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    # Away from the screen's top-left, where the step prompt stands.
    s.xdotool("windowmove", win, 240, 140)
    time.sleep(0.5)
    win = load(s, win, os.path.join(PLOTS, truth["file"]), app)
    prompt_aside(s)
    size = truth["locator_size"]
    found = locators_at(s, win, colour, size, 3)
    by_role = {
        "ylimit": min(found, key=lambda g: g["centre"][1]),
        "xlimit": max(found, key=lambda g: g["centre"][0]),
    }
    by_role["origin"] = next(g for g in found if g is not by_role["ylimit"] and g is not by_role["xlimit"])
    shifts = [(by_role[k]["centre"][0] - truth["locators"][k]["centre"][0],
               by_role[k]["centre"][1] - truth["locators"][k]["centre"][1]) for k in by_role]
    offset = (sum(v[0] for v in shifts) / 3, sum(v[1] for v in shifts) / 3)
    expect(all(math.dist(v, offset) < 0.6 for v in shifts), f"{name}: locators where they belong: {shifts}")

    def on_screen(p):
        return offset[0] + p[0], offset[1] + p[1]

    titles = {"origin": ("Origin X and Y", 2), "xlimit": ("X Axis Limit", 1), "ylimit": ("Y Axis Limit", 1)}
    for role in ("origin", "xlimit", "ylimit"):
        ref = truth["references"][role]
        mark = truth["locators"][role]["centre"]
        near = on_screen(mark)
        # One wheel step at a time, the pointer put back on the reference point before each: the
        # zoom keeps the point under the pointer only to the scroll range's ends.
        for zoom, following in zip(ZOOMS, ZOOMS[1:]):
            locator = locators_at(s, win, colour, size * zoom, 1, near=near)[0]
            aim = [locator["centre"][k] + (ref["at"][k] - mark[k]) * zoom for k in range(2)]
            wheel_zoom(s, (round(aim[0]), round(aim[1])), 1)
            near = [aim[k] + (mark[k] - ref["at"][k]) * following for k in range(2)]
        locator = locators_at(s, win, colour, size * ZOOM, 1, near=near)[0]
        # The screen pixel whose centre lies nearest the reference point.
        target = [locator["centre"][k] + (ref["at"][k] - truth["locators"][role]["centre"][k]) * ZOOM
                  for k in range(2)]
        print(f"{name} {role}: locator at {locator['centre']} ({locator['size']} pixels), click {target}", flush=True)
        click_at(s, (round(target[0]), round(target[1])))
        title, count = titles[role]
        values = ref["values"] if count == 2 else [ref["values"][0 if role == "xlimit" else 1]]
        answer(s, title, [repr(v) for v in values], app)
        if role != "ylimit":
            s.wait_window("^Pixval$", proc=app)
            prompt_aside(s)
            s.key("ctrl+0", window=win)
            locators_at(s, win, colour, size, 1, near=on_screen(mark))
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.focus(settings)
    # From OK back to the boxes: Y's, then X's.
    for axis in (1, 0):
        s.xdotool("key", "shift+Tab")
        if truth["log"][axis]:
            s.xdotool("key", "space")
    s.screenshot(f"{name}-settings")
    s.xdotool("key", "Return")
    s.wait_gone("^Plot Axes Settings$", timeout=10)
    s.key("ctrl+0", window=win)
    locators_at(s, win, colour, size, 3)
    s.key("F8", window=win)
    for m in truth["markers"]:
        # A pixel right of the marker's centre pixel.
        at = on_screen((round(m["at"][0]) + 1, round(m["at"][1])))
        click_at(s, (round(at[0]), round(at[1])))
    s.screenshot(f"{name}-digitized")
    data = save_as(s, win, os.path.join(s.work, f"{name}.txt"), app)
    lines = data.decode().split("\r\n")
    expect_eq(lines[-1], "", f"{name}: the data file ends its last line")
    got = [tuple(float(v) for v in line.split()) for line in lines[:-1]]
    for m, g in zip(truth["markers"], got):
        print(f"{name}: truth {m['values']} got {g}", flush=True)
    expect_eq(len(got), len(truth["markers"]), f"{name}: points in the data file")
    s.close_window(s.wait_window(f"^Pixval - {name.upper()}.TXT$", proc=app))
    expect_eq(s.wait_exit(app, 20), 0, f"{name}: exit status after closing the window")
    with open(os.path.join(config, "PIXVAL.INI"), encoding="latin-1") as f:
        expect("SnapToMarker=1" in f.read().replace(" ", ""), f"{name}: Snap to Marker kept on in the profile")
    return [tuple(axis_units(v, truth["log"][k]) for k, v in enumerate(p)) for p in got]


def whole_pixel(truth):
    refs = [tuple(round(v) for v in truth["references"][k]["at"]) for k in ("origin", "xlimit", "ylimit")]
    values = [truth["references"][k]["values"] for k in ("origin", "xlimit", "ylimit")]
    return [convert(refs, values, truth["log"], tuple(round(v) for v in m["at"])) for m in truth["markers"]]


with open(os.path.join(PLOTS, "truth.json")) as f:
    TRUTH = json.load(f)

table = []
failures = []
with Session() as s:
    for name, truth in TRUTH.items():
        snapped = errors(truth, digitize(s, name, truth))
        whole = errors(truth, whole_pixel(truth))
        table.append((name, max(snapped), sum(snapped) / len(snapped), max(whole), sum(whole) / len(whole)))
        if max(snapped) > GOAL:
            failures.append(f"{name}: worst {max(snapped):.4f} % of an axis")
print("plot        snapped worst  mean     whole-pixel worst  mean   (% of the axis)")
for row in table:
    print(f"{row[0]:<10}  {row[1]:.4f}        {row[2]:.4f}   {row[3]:.4f}             {row[4]:.4f}")
if failures:
    raise E2eError("values beyond 0.06 % of their axis: " + "; ".join(failures))
