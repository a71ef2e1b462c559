#!/usr/bin/env python3
"""Makes the accuracy plots once: each drawn by gnuplot at 4x, sheared or turned by ImageMagick at
that size if asked, then reduced to a quarter so that marker centres fall between pixels. Beside
each picture a JSON truth: the picture position of every marker and of the three reference points
(the frame's lower left corner, its lower right and upper left, each a labelled tick), computed
from gnuplot's own frame (GPVAL_TERM_*) and the same affine matrix. Positions are picture
coordinates whose whole numbers are pixel centres.

Run from anywhere: python3 make_plots.py [output folder, default this script's folder]. The
script checks its own truth against the ink-weighted centre of every marker in the finished
picture and stops if they differ."""
import json
import math
import os
import subprocess
import sys
import tempfile

SCALE = 4
WIDTH, HEIGHT = 360, 280  # the finished picture
MARGINS = {"l": 0.14, "r": 0.93, "b": 0.15, "t": 0.92}
MARKER_COLOUR = "#1f4fbf"
LINE_COLOUR = MARKER_COLOUR

PLOTS = [
    {
        "name": "linear", "format": "png",
        "x": [0, 10, 2], "y": [0, 100, 20], "log": [False, False],
        # Markers over a thin line of their own colour, as a data series is often drawn.
        "line": True,
        "markers": [(0.7, 12.5, "circle", 8), (1.9, 31.2, "square", 7), (3.1, 47.6, "circle", 10),
                    (4.3, 58.1, "square", 9), (5.2, 71.4, "circle", 6), (6.4, 66.0, "square", 11),
                    (7.6, 52.3, "circle", 12), (8.5, 38.8, "square", 8), (9.3, 84.7, "circle", 9)],
    },
    {
        "name": "loglog", "format": "png",
        "x": [1, 10000, 10], "y": [0.1, 1000, 10], "log": [True, True], "line": False,
        "markers": [(1.7, 0.23, "circle", 9), (4.6, 1.4, "square", 8), (13.0, 0.61, "circle", 7),
                    (38.0, 8.9, "square", 10), (121.0, 27.0, "circle", 11), (290.0, 3.3, "square", 6),
                    (870.0, 140.0, "circle", 8), (2600.0, 61.0, "square", 9), (6900.0, 520.0, "circle", 10)],
    },
    {
        "name": "sheared", "format": "png",
        "x": [-50, 50, 25], "y": [0, 2, 0.5], "log": [False, False], "line": False,
        "shear_deg": 8.0,
        "markers": [(-43.0, 0.31, "square", 9), (-31.5, 1.72, "circle", 8), (-18.2, 0.94, "square", 7),
                    (-4.4, 1.27, "circle", 11), (7.7, 0.18, "square", 10), (19.9, 1.55, "circle", 6),
                    (28.3, 0.66, "square", 12), (41.6, 1.88, "circle", 9)],
    },
    {
        "name": "rotated", "format": "jpg",
        "x": [0, 500, 100], "y": [-1, 1, 0.5], "log": [False, False], "line": False,
        "rotate_deg": 7.0,
        "markers": [(22.0, -0.71, "circle", 10), (81.0, 0.42, "square", 8), (137.0, -0.13, "circle", 7),
                    (198.0, 0.86, "square", 11), (256.0, -0.52, "circle", 9), (309.0, 0.07, "square", 6),
                    (371.0, 0.63, "circle", 12), (428.0, -0.88, "square", 9), (477.0, 0.29, "circle", 8)],
    },
]


def run(argv, **kw):
    res = subprocess.run(argv, capture_output=True, text=True, **kw)
    if res.returncode != 0:
        sys.exit(f"{argv[0]} failed: {res.stderr}")
    return res.stdout


def axis_fraction(v, lo, hi, log):
    if log:
        return (math.log10(v) - math.log10(lo)) / (math.log10(hi) - math.log10(lo))
    return (v - lo) / (hi - lo)


def gnuplot_script(plot, output, frame_file):
    w, h = WIDTH * SCALE, HEIGHT * SCALE
    lines = [
        f"set terminal pngcairo size {w},{h} font 'Sans,{8 * SCALE}' linewidth {SCALE}",
        f"set output '{output}'",
    ]
    for side, at in MARGINS.items():
        lines.append(f"set {side}margin at screen {at}")
    for axis, (lo, hi, step), log in zip("xy", (plot["x"], plot["y"]), plot["log"]):
        lines.append(f"set {axis}range [{lo}:{hi}]")
        if log:
            lines.append(f"set logscale {axis} 10")
            lines.append(f"set {axis}tics {lo}, {step}, {hi} format '%g'")
        else:
            lines.append(f"set {axis}tics {lo}, {step}, {hi}")
    lines += ["set border 3", "set tics nomirror out", "unset key", "set grid noxtics noytics"]
    for i, (x, y, shape, size) in enumerate(plot["markers"], start=1):
        # Sizes are the finished picture's pixels across; objects are placed at their exact
        # position, where a point symbol would be rounded to the device pixel.
        across = size * SCALE / (w - 1)
        if shape == "circle":
            lines.append(f"set object {i} circle at first {x},{y} size screen {across / 2} "
                         f"fc rgb '{MARKER_COLOUR}' fs solid noborder front")
        else:
            lines.append(f"set object {i} rectangle center first {x},{y} size screen {across},"
                         f"{across * (w - 1) / (h - 1)} fc rgb '{MARKER_COLOUR}' fs solid noborder front")
    if plot["line"]:
        lines.append(f"plot '-' with lines lc rgb '{LINE_COLOUR}' lw 0.5")
        lines += [f"{x} {y}" for x, y, _, _ in plot["markers"]] + ["e"]
    else:
        lines.append("plot NaN")
    lines.append(f"set print '{frame_file}'")
    lines.append("print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX")
    return "\n".join(lines) + "\n"


def affine(plot, w, h):
    """The matrix (a, b, c, d, e, f) taking a 4x picture's continuous position (u, v) to
    (a u + c v + e, b u + d v + f), about the picture's centre; None for none."""
    cx, cy = w / 2, h / 2
    if "shear_deg" in plot:
        k = math.tan(math.radians(plot["shear_deg"]))
        a, b, c, d = 1.0, 0.0, k, 1.0
    elif "rotate_deg" in plot:
        t = math.radians(plot["rotate_deg"])
        a, b, c, d = math.cos(t), math.sin(t), -math.sin(t), math.cos(t)
    else:
        return None
    return a, b, c, d, cx - a * cx - c * cy, cy - b * cx - d * cy


def to_picture(p4, m):
    """A 4x position (whole numbers pixel centres) in the finished picture."""
    u, v = p4[0] + 0.5, p4[1] + 0.5
    if m:
        a, b, c, d, e, f = m
        u, v = a * u + c * v + e, b * u + d * v + f
    return [u / SCALE - 0.5, v / SCALE - 0.5]


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    fields = data.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


def ink_centre(picture, at, radius):
    """Centre of the marker's colour near `at`, each pixel weighted by how much of it is ink."""
    w, h, rgb = picture
    ink_rgb = [int(MARKER_COLOUR[i:i + 2], 16) for i in (1, 3, 5)]
    sx = sy = sw = 0.0
    for y in range(int(at[1] - radius), int(at[1] + radius) + 2):
        for x in range(int(at[0] - radius), int(at[0] + radius) + 2):
            i = 3 * (y * w + x)
            # Along the line from white to the marker's colour, by its red channel.
            t = (255 - rgb[i]) / (255 - ink_rgb[0])
            t = min(max(t, 0.0), 1.0)
            sx, sy, sw = sx + t * x, sy + t * y, sw + t
    return sx / sw, sy / sw


def render(plot, path, work):
    """Draws, distorts and reduces the plot into path; returns the truth."""
    w4, h4 = WIDTH * SCALE, HEIGHT * SCALE
    big = os.path.join(work, plot["name"] + "-4x.png")
    frame_file = os.path.join(work, plot["name"] + "-frame.txt")
    run(["gnuplot"], input=gnuplot_script(plot, big, frame_file))
    xmin, xmax, ymin, ymax = (float(v) for v in open(frame_file).read().split())

    def pixel4(x, y):
        fx = axis_fraction(x, plot["x"][0], plot["x"][1], plot["log"][0])
        fy = axis_fraction(y, plot["y"][0], plot["y"][1], plot["log"][1])
        # gnuplot's device y runs upwards from the bottom pixel's centre.
        return [xmin + fx * (xmax - xmin), (h4 - 1) - (ymin + fy * (ymax - ymin))]

    m = affine(plot, w4, h4)
    argv = ["convert", big, "-background", "white", "-virtual-pixel", "background"]
    if m:
        a, b, c, d, e, f = m
        argv += ["-distort", "AffineProjection", f"{a},{b},{c},{d},{e},{f}"]
    argv += ["-scale", f"{100 / SCALE}%", "-strip"]
    if plot["format"] == "jpg":
        argv += ["-quality", "90", "-sampling-factor", "2x2", path]
    else:
        argv += [f"PNG24:{path}"]
    run(argv)

    (x0, x1, _), (y0, y1, _) = plot["x"], plot["y"]
    return {
        "picture": os.path.basename(path),
        "size": [WIDTH, HEIGHT],
        "log": plot["log"],
        "reference": {
            "origin": {"at": to_picture(pixel4(x0, y0), m), "value": [x0, y0]},
            "xlimit": {"at": to_picture(pixel4(x1, y0), m), "value": x1},
            "ylimit": {"at": to_picture(pixel4(x0, y1), m), "value": y1},
        },
        "markers": [{"value": [x, y], "at": to_picture(pixel4(x, y), m), "shape": shape, "size": size}
                    for x, y, shape, size in plot["markers"]],
    }


def make(plot, out, work):
    name = f"{plot['name']}.{plot['format']}"
    path = os.path.join(out, name)
    truth = render(plot, path, work)
    checked = path
    if plot["line"]:
        # The line's ink would pull the centres; its twin without the line has the same frame.
        checked = os.path.join(work, "twin-" + name)
        expect_same = render(dict(plot, line=False), checked, work)
        if expect_same["markers"] != truth["markers"]:
            sys.exit(f"{name}: the line moved the frame")
    picture = read_ppm(checked)
    worst = 0.0
    for mk in truth["markers"]:
        cx, cy = ink_centre(picture, mk["at"], mk["size"] / 2 + 2)
        worst = max(worst, math.hypot(cx - mk["at"][0], cy - mk["at"][1]))
    # JPEG's ringing moves the ink's centre a little.
    limit = 0.1 if plot["format"] == "jpg" else 0.02
    if worst > limit:
        sys.exit(f"{name}: a marker's ink is {worst:.3f} px from its truth (limit {limit})")
    with open(os.path.join(out, plot["name"] + ".json"), "w") as f:
        json.dump(truth, f, indent=1)
        f.write("\n")
    print(f"{name}: {os.path.getsize(path)} bytes, markers' ink within {worst:.3f} px of the truth")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        for plot in PLOTS:
            make(plot, out, work)


if __name__ == "__main__":
    main()
