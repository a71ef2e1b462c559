#!/usr/bin/env python3
"""Makes the plots of the snapped-digitizing accuracy run, and their truth, once.

Each plot is drawn by gnuplot (pngcairo) at 4 times its size and reduced by averaging 4 x 4
blocks, so that marker centres fall between the pixels of the reduced picture. The truth comes
from gnuplot's own transform: with the margins fixed in screen units, gnuplot reports the plot
area (GPVAL_TERM_*) in pixels of the large picture, and a value maps linearly (in decades on a
log axis) onto it; y counts up from the last row. Gnuplot puts markers on whole pixels, so each
marker's values are chosen back from the whole pixel nearest the wanted ones: the marker is
drawn exactly where its values say. Two plots are then sheared and turned by an affine map of
the large picture, whose matrix carries the truth along. Small square locators of a colour the
plots do not use mark places near the reference points, for finding the picture on the screen.

Needs gnuplot and ImageMagick. Writes linear.png, loglog.png, sheared.png, rotated.jpg and
truth.json beside itself.
"""
import json
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 4
BIG_W, BIG_H = 2240, 1680
LOCATOR = (0, 200, 255)
# Pixels of the reduced picture, on even columns and rows: a JPEG keeps colour for blocks of
# 2 x 2 pixels, and a locator across such blocks would bleed to one side.
LOCATOR_SIZE = 8
LOCATOR_OFFSET = 16  # from each reference point into the plot, along both axes

# Point types: 7 filled circle, 6 open circle, 5 filled square, 4 open square, 13 filled diamond,
# 12 open diamond. Gnuplot's triangles are centred on their bounding box, not their area, so
# they are left out: a centroid would miss them by a third of their half-height.
SERIES_STYLE = {
    "a": "with linespoints pt 7 ps 5 lw 4 lc rgb '#1f3fbf'",
    "b": "with linespoints pt 4 ps 6 lw 4 lc rgb '#b01010'",
    "c": "with points pt 6 ps 6 lw 4 lc rgb '#000000'",
    "d": "with points pt 13 ps 6 lc rgb '#207020'",
    "e": "with linespoints pt 12 ps 6 lw 3 lc rgb '#6a2080'",
    "f": "with points pt 5 ps 5 lc rgb '#303030'",
}

PLOTS = {
    "linear": {
        "x": (0.0, 10.0, False), "y": (0.0, 100.0, False),
        "series": {
            "a": [(1.1, 12.0), (2.3, 31.5), (3.6, 27.0), (4.9, 55.0), (6.2, 48.0), (7.6, 80.0), (8.8, 71.0)],
            "c": [(1.8, 70.0), (3.9, 88.0), (6.0, 20.0)],
            "f": [(8.2, 30.0), (5.3, 75.0)],
            "d": [(2.9, 52.0)],
        },
        "map": None, "format": "png",
    },
    "loglog": {
        "x": (1.0, 1e4, True), "y": (0.01, 100.0, True),
        "series": {
            "b": [(2.0, 0.03), (8.0, 0.2), (30.0, 0.09), (120.0, 1.5), (500.0, 0.8), (2000.0, 12.0), (6000.0, 40.0)],
            "e": [(4.0, 20.0), (40.0, 5.0), (300.0, 30.0), (3000.0, 0.5)],
        },
        "map": None, "format": "png",
    },
    "sheared": {
        "x": (-50.0, 50.0, False), "y": (0.0, 1.0, False),
        "series": {
            "a": [(-40.0, 0.15), (-25.0, 0.42), (-10.0, 0.3), (5.0, 0.66), (20.0, 0.52), (35.0, 0.85)],
            "c": [(-32.0, 0.75), (12.0, 0.18), (40.0, 0.3)],
            "f": [(-2.0, 0.88)],
        },
        # The Y axis leans 8 degrees to the right, as a parallelogram of a crooked scan.
        "map": "shear", "format": "png",
    },
    "rotated": {
        "x": (0.0, 200.0, False), "y": (-1.0, 1.0, False),
        "series": {
            "b": [(20.0, -0.6), (45.0, 0.1), (70.0, -0.2), (95.0, 0.55), (120.0, 0.3), (150.0, 0.8), (180.0, -0.4)],
            "d": [(30.0, 0.6), (110.0, -0.75), (160.0, -0.6)],
        },
        # Turned 7 degrees and saved as JPEG, as a photographed page.
        "map": "rotate", "format": "jpg",
    },
}


def gnuplot(script):
    res = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=True)
    return res.stdout + res.stderr


def preamble(plot, output):
    xmin, xmax, xlog = plot["x"]
    ymin, ymax, ylog = plot["y"]
    lines = [
        f"set terminal pngcairo size {BIG_W},{BIG_H} background '#ffffff' font 'sans,36'",
        f"set output '{output}'",
        "unset key",
        "set border lw 4",
        "set tics scale 3",
        "set lmargin at screen 0.14", "set rmargin at screen 0.95",
        "set bmargin at screen 0.13", "set tmargin at screen 0.95",
        f"set xrange [{xmin!r}:{xmax!r}]", f"set yrange [{ymin!r}:{ymax!r}]",
    ]
    if xlog:
        lines.append("set logscale x")
    if ylog:
        lines.append("set logscale y")
    return "\n".join(lines) + "\n"


def frame_of(plot, work):
    """The plot area in pixels of the large picture: left, right, bottom, top (y upwards)."""
    out = gnuplot(preamble(plot, os.path.join(work, "frame.png")) + "plot 1/0 notitle\n"
                  "print sprintf('%.6f %.6f %.6f %.6f', GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, "
                  "GPVAL_TERM_YMIN, GPVAL_TERM_YMAX)\n")
    return [float(v) for v in out.split()[-4:]]


def axis_fraction(v, lo, hi, log):
    return (math.log10(v / lo) / math.log10(hi / lo)) if log else (v - lo) / (hi - lo)


def from_fraction(f, lo, hi, log):
    return lo * (hi / lo) ** f if log else lo + f * (hi - lo)


def big_position(plot, frame, x, y):
    """Pixel centres of the large picture (whole numbers at centres), y downwards."""
    left, right, bottom, top = frame
    fx = axis_fraction(x, *plot["x"])
    fy = axis_fraction(y, *plot["y"])
    return left + fx * (right - left), (BIG_H - 1) - (bottom + fy * (top - bottom))


def values_at(plot, frame, px, py):
    left, right, bottom, top = frame
    fx = (px - left) / (right - left)
    fy = ((BIG_H - 1) - py - bottom) / (top - bottom)
    return from_fraction(fx, *plot["x"]), from_fraction(fy, *plot["y"])


def affine(kind):
    """(a, b, c, d, e, f): x' = a x + b y + c, y' = d x + e y + f, on the large picture's edges
    (pixel i covers [i, i + 1))."""
    cx, cy = BIG_W / 2, BIG_H / 2
    if kind == "shear":
        t = math.tan(math.radians(8))
        # Up the picture is -y: x' = x + t (cy - y).
        return 1.0, -t, t * cy, 0.0, 1.0, 0.0
    if kind == "rotate":
        a = math.radians(7)
        c, s = math.cos(a), math.sin(a)
        # Turned counter-clockwise on the screen about the centre.
        return c, s, cx - c * cx - s * cy, -s, c, cy + s * cx - c * cy
    return 1.0, 0.0, 0.0, 0.0, 1.0, 0.0


def small_position(kind, big):
    """The position in the reduced picture (pixel centres at whole numbers)."""
    a, b, c, d, e, f = affine(kind)
    x, y = big[0] + 0.5, big[1] + 0.5
    return (a * x + b * y + c) / SCALE - 0.5, (d * x + e * y + f) / SCALE - 0.5


def make(name, plot, work):
    frame = frame_of(plot, work)
    markers = []
    data_lines = []
    for key, points in plot["series"].items():
        block = []
        for x, y in points:
            px, py = big_position(plot, frame, x, y)
            vx, vy = values_at(plot, frame, round(px), round(py))
            block.append(f"{vx!r} {vy!r}")
            markers.append({"series": key, "values": [vx, vy],
                            "at": small_position(plot["map"], (round(px), round(py)))})
        data_lines.append((key, block))
    big = os.path.join(work, f"{name}-big.png")
    script = preamble(plot, big) + "plot " + ", ".join(f"'-' {SERIES_STYLE[k]}" for k, _ in data_lines) + "\n"
    for _, block in data_lines:
        script += "\n".join(block) + "\ne\n"
    gnuplot(script)
    xmin, xmax, _ = plot["x"]
    ymin, ymax, _ = plot["y"]
    refs = {
        "origin": {"values": [xmin, ymin]},
        "xlimit": {"values": [xmax, ymin]},
        "ylimit": {"values": [xmin, ymax]},
    }
    for r in refs.values():
        r["at"] = small_position(plot["map"], big_position(plot, frame, *r["values"]))
    # Locators inside the plot area near each reference point, on the reduced picture.
    toward = {"origin": (1, -1), "xlimit": (-1, -1), "ylimit": (1, 1)}
    locators = {}
    draws = []
    for key, r in refs.items():
        lx = 2 * round((r["at"][0] + toward[key][0] * LOCATOR_OFFSET - LOCATOR_SIZE / 2) / 2)
        ly = 2 * round((r["at"][1] + toward[key][1] * LOCATOR_OFFSET - LOCATOR_SIZE / 2) / 2)
        locators[key] = {"centre": [lx + (LOCATOR_SIZE - 1) / 2, ly + (LOCATOR_SIZE - 1) / 2]}
        draws += ["-draw", f"rectangle {lx},{ly} {lx + LOCATOR_SIZE - 1},{ly + LOCATOR_SIZE - 1}"]
    a, b, c, d, e, f = affine(plot["map"])
    args = ["convert", big]
    if plot["map"]:
        args += ["-virtual-pixel", "white", "-distort", "AffineProjection", f"{a},{d},{b},{e},{c},{f}"]
    args += ["-scale", f"{100 // SCALE}%", "+antialias", "-fill",
             "rgb({},{},{})".format(*LOCATOR), "-stroke", "none"] + draws
    out = os.path.join(HERE, f"{name}.{plot['format']}")
    if plot["format"] == "jpg":
        args += ["-quality", "90"]
    else:
        args += ["-define", "png:exclude-chunks=date,time"]
    subprocess.run(args + [out], check=True)
    return {
        "file": os.path.basename(out),
        "log": [plot["x"][2], plot["y"][2]],
        "range": [[plot["x"][0], plot["x"][1]], [plot["y"][0], plot["y"][1]]],
        "references": refs,
        "locators": locators,
        "locator_size": LOCATOR_SIZE,
        "markers": markers,
    }


def main():
    truth = {}
    with tempfile.TemporaryDirectory() as work:
        for name, plot in PLOTS.items():
            truth[name] = make(name, plot, work)
    with open(os.path.join(HERE, "truth.json"), "w") as f:
        json.dump(truth, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
