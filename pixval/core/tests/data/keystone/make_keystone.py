#!/usr/bin/env python3
"""Makes keystone.png and keystone.txt: a gnuplot plot rendered at four times its size, warped
as if photographed slightly from below (the top edge 3 % shorter than the bottom) and reduced to
640 x 480, with the truth of every reference point and marker from the known homography.

Run it from this folder; it needs gnuplot (pngcairo) and ImageMagick. keystone.txt has one line a
point, "reference" or "marker", its X and Y values and its picture position (whole numbers are
pixel centres); the calibration's three reference points come first, and a last line "locator"
gives the locator colour and the picture pixel where its 3 x 3 block starts."""
import os
import subprocess
import tempfile

SCALE = 4
WIDTH, HEIGHT = 640 * SCALE, 480 * SCALE
# Where gnuplot draws the frame at 4x, measured on its output: the centres of the frame lines.
LEFT, RIGHT, TOP, BOTTOM = 320.5, 2399.5, 240.5, 1679.5
X_RANGE, Y_RANGE = (0.0, 10.0), (0.0, 100.0)
# The camera: the top corners of the picture move in by 1.5 % of its width each.
INSET = 0.015 * WIDTH
CONTROL = [((0, 0), (INSET, 0)), ((WIDTH, 0), (WIDTH - INSET, 0)), ((0, HEIGHT), (0, HEIGHT)),
           ((WIDTH, HEIGHT), (WIDTH, HEIGHT))]
MARKERS = [(1.3, 12), (2.7, 55), (4.1, 31), (5.5, 88), (6.6, 8), (7.9, 67), (9.2, 42), (3.4, 94),
           (0.6, 71), (8.7, 93), (5.1, 49), (9.7, 4)]
LOCATOR = (17, 201, 93)  # a 3 x 3 block from picture pixel (2, 474), for finding the picture on screen

PLOT = """set terminal pngcairo size {w},{h} background rgb 'white' font 'DejaVu Sans,40'
set output '{out}'
set lmargin at screen 0.125
set rmargin at screen 0.9375
set bmargin at screen 0.125
set tmargin at screen 0.875
set xrange [0:10]
set yrange [0:100]
set xtics 0,2,10 mirror scale 4
set ytics 0,20,100 mirror scale 4
set border lw 4
unset key
plot '-' with points pt 7 ps 4.8 lc rgb 'black'
{points}
e
"""


def solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def homography(pairs):
    a, b = [], []
    for (x, y), (u, v) in pairs:
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        b.append(u)
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        b.append(v)
    return solve(a, b) + [1.0]


def apply(h, x, y):
    w = h[6] * x + h[7] * y + h[8]
    return (h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w


def position(h, x, y):
    """The picture position of graph values (x, y) in the reduced, warped picture."""
    fx = LEFT + (x - X_RANGE[0]) / (X_RANGE[1] - X_RANGE[0]) * (RIGHT - LEFT)
    fy = BOTTOM - (y - Y_RANGE[0]) / (Y_RANGE[1] - Y_RANGE[0]) * (BOTTOM - TOP)
    u, v = apply(h, fx, fy)
    return [u / SCALE - 0.5, v / SCALE - 0.5]


def reference_points():
    """Corners and labelled ticks on all four sides; the calibration's three first (its Y-axis
    limit the tick at 80, below the step prompt's corner of the screen)."""
    xs = [0, 2, 4, 6, 8, 10]
    points = [(0, 0), (10, 0), (0, 80)]
    points += [(x, 0) for x in xs[1:-1]] + [(x, 100) for x in xs]
    points += [(0, y) for y in (20, 40, 60)] + [(10, y) for y in (20, 40, 60, 80)]
    return points


def main():
    h = homography(CONTROL)
    with tempfile.TemporaryDirectory() as tmp:
        flat = os.path.join(tmp, "flat.png")
        script = PLOT.format(w=WIDTH, h=HEIGHT, out=flat, points="\n".join(f"{x} {y}" for x, y in MARKERS))
        subprocess.run(["gnuplot"], input=script.encode(), check=True)
        control = " ".join(f"{s[0]},{s[1]} {d[0]},{d[1]}" for s, d in CONTROL)
        block = "rgb({},{},{})".format(*LOCATOR)
        subprocess.run(["convert", flat, "-virtual-pixel", "white", "-distort", "Perspective", control,
                        "-scale", "25%", "+antialias", "-fill", block, "-draw", "rectangle 2,474 4,476",
                        "-define", "png:color-type=2", "keystone.png"], check=True)
    with open("keystone.txt", "w") as f:
        f.write("# kind, X, Y, picture position x, y\n")
        for kind, points in (("reference", reference_points()), ("marker", MARKERS)):
            for x, y in points:
                px, py = position(h, x, y)
                f.write(f"{kind} {x:g} {y:g} {px:.6f} {py:.6f}\n")
        f.write("locator {} {} {} 2 474\n".format(*LOCATOR))


if __name__ == "__main__":
    main()
