#!/usr/bin/env python3
"""CPU per wheel click while scrolling a big scan: pixval against g3data on the same picture.

Not part of the suite. Starts a private X server with a window manager, opens an 8000 x 6000
8-bit picture in each program with a picture area of about 1600 x 1000, puts the pointer over
the picture and sends wheel clicks (down and up again, so every click really scrolls). It
prints the client's CPU time per click (user + system, less what the program uses idle over the
same time) and, for scale, the X server's.

With --quarter it measures pixval alone, at actual size and at zoom 1/4 (two Ctrl+- steps), and
prints the one against the other: scrolling a reduced view should cost no more than at 1.

    python3 bench/wheel_cpu.py [--build build] [--clicks 200] [--delay-ms 40] [--quarter]
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e", "harness"))

import pixval_e2e  # noqa: E402
from pixval_e2e import E2eError, Session  # noqa: E402

WIDTH, HEIGHT = 8000, 6000
TICK = os.sysconf("SC_CLK_TCK")
BURST = 20  # clicks one way before turning back: both programs scroll that far and more


def write_picture(path):
    """An 8-bit bottom-up BMP with a grey ramp and a diagonal pattern."""
    stride = (WIDTH + 3) // 4 * 4
    pattern = bytes((i * 7) & 255 for i in range(WIDTH + 256))
    table = b"".join(bytes((i, i, i, 0)) for i in range(256))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, stride * HEIGHT, 0, 0, 256, 0)
    offset = 14 + len(info) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + stride * HEIGHT, 0, 0, offset) + info + table)
        pad = b"\0" * (stride - WIDTH)
        for y in reversed(range(HEIGHT)):
            k = (y * 3) % 256
            f.write(pattern[k:k + WIDTH] + pad)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def wheel(s, clicks, delay_ms):
    done = 0
    direction = 5  # button 5 scrolls down, 4 up
    while done < clicks:
        n = min(BURST, clicks - done)
        s.xdotool("click", "--repeat", n, "--delay", delay_ms, direction, timeout=60)
        done += n
        direction = 4 if direction == 5 else 5


def screen_bytes(s):
    res = subprocess.run(["import", "-display", s.display, "-window", "root", "ppm:-"], env=s.env,
                         capture_output=True, timeout=30)
    if res.returncode != 0:
        raise E2eError("screen grab failed")
    return res.stdout


def check_scrolls(s, delay_ms):
    """A few clicks down and back must change the screen: the clicks reach the picture."""
    before = screen_bytes(s)
    s.xdotool("click", "--repeat", 3, "--delay", delay_ms, 5)
    time.sleep(0.5)
    moved = screen_bytes(s) != before
    s.xdotool("click", "--repeat", 3, "--delay", delay_ms, 4)
    if not moved:
        raise E2eError("the wheel clicks did not scroll the picture")


def measure(s, pid, xpid, clicks, delay_ms):
    """(client CPU ms per click, server CPU ms per click)."""
    check_scrolls(s, delay_ms)
    time.sleep(1.0)
    idle_start, start = time.monotonic(), cpu_seconds(pid)
    time.sleep(clicks * delay_ms / 1000.0)
    idle = (cpu_seconds(pid) - start) / (time.monotonic() - idle_start)
    c0, x0, t0 = cpu_seconds(pid), cpu_seconds(xpid), time.monotonic()
    wheel(s, clicks, delay_ms)
    time.sleep(0.5)  # the last paints
    c1, x1, t1 = cpu_seconds(pid), cpu_seconds(xpid), time.monotonic()
    client = max(0.0, (c1 - c0) - idle * (t1 - t0))
    return 1000.0 * client / clicks, 1000.0 * (x1 - x0) / clicks


def window_of(s, proc, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ids = s.xdotool("search", "--onlyvisible", "--pid", proc.pid, check=False).split()
        # The biggest visible window of the process is its main window.
        best = None
        for w in ids:
            g = s.geometry(int(w))
            if best is None or g[2] * g[3] > best[1]:
                best = (int(w), g[2] * g[3])
        if best:
            return best[0]
        time.sleep(0.2)
    raise E2eError(f"no window of {proc.args[0]}")


def pixval_run(s, picture, clicks, delay_ms, xpid, zoom_out=0):
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    s.key("ctrl+o", window=win)
    s.file_dialog(picture)
    win = s.wait_window(f"^Pixval - {os.path.basename(picture).upper()}$", proc=app, timeout=60)
    # Menu, toolbar and status bar take about 80 pixels of the height.
    s.xdotool("windowsize", "--sync", win, 1600, 1080, check=False)
    s.focus(win)
    for _ in range(zoom_out):
        s.key("ctrl+minus", window=win)
        time.sleep(0.5)
    s.move(win, 800, 540)
    return measure(s, app.pid, xpid, clicks, delay_ms)


def pixval_quarter_run(s, picture, clicks, delay_ms, xpid):
    return pixval_run(s, picture, clicks, delay_ms, xpid, zoom_out=2)


def g3data_run(s, picture, clicks, delay_ms, xpid):
    app = s.start("/usr/bin/g3data", picture, name="g3data")
    win = window_of(s, app)
    time.sleep(2.0)
    # Its controls take a column of about 300 pixels beside the picture.
    s.xdotool("windowsize", "--sync", win, 1900, 1040, check=False)
    s.focus(win)
    g = s.geometry(win)
    s.move(win, g[2] // 2 + 150, g[3] // 2)
    return measure(s, app.pid, xpid, clicks, delay_ms)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--clicks", type=int, default=200)
    ap.add_argument("--delay-ms", type=int, default=40)
    ap.add_argument("--quarter", action="store_true", help="pixval at 1/4 against pixval at 1")
    args = ap.parse_args(argv)
    os.environ["PIXVAL_BIN_DIR"] = os.path.abspath(os.path.join(args.build, "bin"))
    pixval_e2e.SCREEN = "1920x1200x24"
    results = {}
    with tempfile.TemporaryDirectory(prefix="wheel-cpu-") as folder:
        picture = os.path.join(folder, "big.bmp")
        write_picture(picture)
        runs = ((("pixval", pixval_run), ("pixval at 1/4", pixval_quarter_run)) if args.quarter else
                (("pixval", pixval_run), ("g3data", g3data_run)))
        for name, run in runs:
            with Session(wm=True, timeout=600) as s:
                xpid = next(p.pid for n, p in s._procs if n == "Xvfb")
                results[name] = run(s, picture, args.clicks, args.delay_ms, xpid)
    for name, (client, server) in results.items():
        print(f"{name}: {client:.2f} ms client CPU per wheel click ({server:.2f} ms X server), "
              f"{args.clicks} clicks")
    if args.quarter:
        ours, reference, goal = "pixval at 1/4", "pixval", "1.3"
    else:
        ours, reference, goal = "pixval", "g3data", "1.0"
    ratio = results[ours][0] / results[reference][0] if results[reference][0] > 0 else float("inf")
    print(f"ratio {ours} / {reference} = {ratio:.2f} (goal: at most {goal})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
