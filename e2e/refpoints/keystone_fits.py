"""The keystone photograph of a plot (pixval/core/tests/data/keystone) in the real program: the
calibration's three right clicks, the markers digitized, then the other corners and labelled ticks
added as reference points in the Reference Points window, and the points converted again with the
affine and then the perspective fit. Every click is on a whole pixel at actual size. Prints the
table of errors of the three frames; the perspective fit puts every marker within 0.2 % of its
axis."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "digitize"))

from pixval_e2e import E2eError, Session, expect  # noqa: E402
from digitize_lib import (add_point, answer, calibrate, find_colour, load, right_click_screen, save_as,  # noqa: E402
                          screen)

KEYSTONE = os.path.join(os.environ["PIXVAL_SOURCE_DIR"], "pixval", "core", "tests", "data", "keystone")
AXES = (10.0, 100.0)  # X 0..10, Y 0..100
# The window's buttons, in its client area: dialog units (1.5 and 13/8 pixels) to pixels.
ADD = (46, 327)
PERSPECTIVE = (130, 275)
RECOMPUTE = (231, 327)


def read_truth():
    references, markers, locator = [], [], None
    with open(os.path.join(KEYSTONE, "keystone.txt")) as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] == "locator":
                locator = (tuple(int(v) for v in fields[1:4]), (int(fields[4]), int(fields[5])))
                continue
            point = {"x": float(fields[1]), "y": float(fields[2]), "at": (float(fields[3]), float(fields[4])),
                     "text": (fields[1], fields[2])}
            (references if fields[0] == "reference" else markers).append(point)
    return references, markers, locator


def whole(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def values(data):
    return [tuple(float(v) for v in line.split()) for line in data.decode().splitlines() if line.strip()]


def errors(points, markers):
    """Per marker, the larger of its X and Y errors in percent of their axes."""
    expect(len(points) == len(markers), f"{len(markers)} points in the data file, not {len(points)}")
    return [max(abs(x - m["x"]) / AXES[0], abs(y - m["y"]) / AXES[1]) * 100 for (x, y), m in zip(points, markers)]


with Session() as s:
    references, markers, (colour, corner) = read_truth()
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, os.path.join(KEYSTONE, "keystone.png"), app)
    found = find_colour(screen(s), colour)
    if found is None:
        raise E2eError("the picture's locator is not on the screen")
    origin = (found[0] - corner[0], found[1] - corner[1])

    def on_screen(point):
        return origin[0] + whole(point["at"][0]), origin[1] + whole(point["at"][1])

    calibrate(s, app, on_screen(references[0]), on_screen(references[1]), on_screen(references[2]),
              ["0", "0", references[1]["text"][0], references[2]["text"][1]])
    for m in markers:
        add_point(s, on_screen(m))
    tables = {"Three points": save_as(s, win, os.path.join(s.work, "three.txt"), app)}

    s.key("alt+e", window=win)
    s.key("r")
    window = s.wait_window("^Reference Points$", proc=app)
    s.xdotool("windowmove", "--sync", window, 820, 0, check=False)
    for r in references[3:]:
        s.click(window, *ADD)
        right_click_screen(s, on_screen(r))
        answer(s, "Reference Point", list(r["text"]), app)
    s.screenshot("affine-fit")
    s.click(window, *RECOMPUTE)
    tables["Affine fit"] = save_as(s, win, os.path.join(s.work, "affine.txt"), app)
    s.click(window, *PERSPECTIVE)
    s.click(window, *RECOMPUTE)
    s.screenshot("perspective-fit")
    tables["Perspective fit"] = save_as(s, win, os.path.join(s.work, "perspective.txt"), app)

    print("frame              worst %   mean % of the axis, over", len(markers), "markers")
    worst = {}
    for name, data in tables.items():
        e = errors(values(data), markers)
        worst[name] = max(e)
        print(f"{name:16} {max(e):9.3f} {sum(e) / len(e):8.3f}")
    expect(worst["Perspective fit"] <= 0.2, f"perspective fit: worst {worst['Perspective fit']:.3f} % of an axis")
    expect(worst["Affine fit"] > 2 * worst["Perspective fit"], "the affine fit cannot follow the keystone")
    expect(worst["Three points"] > 1.0, "the calibration alone shows the keystone")
    s.close_window(win)
    s.wait_exit(app, 20)
