"""The step prompt sits in the screen's top-left corner with its caption on the screen, under a
window manager that gives it a frame."""
import os
import re
import subprocess
import time

from pixval_e2e import Session, expect_eq
from digitize_lib import bmp_file, load, write


def tool(s, *argv):
    return subprocess.run(argv, env=s.env, capture_output=True, text=True, timeout=10).stdout


def frame_position(s, window):
    """The client area's place on the screen, less the frame the window manager put around it."""
    info = tool(s, "xwininfo", "-id", str(window))
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    extents = tool(s, "xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    numbers = re.findall(r"\d+", extents.split("=", 1)[-1])
    left, top = (int(numbers[0]), int(numbers[2])) if len(numbers) == 4 else (0, 0)
    return x - left, y - top


with Session() as s:
    picture = write(os.path.join(s.work, "plot.bmp"),
                    bmp_file(200, 100, [{"at": (50, 50), "colour": (17, 201, 93)}]))
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    prompt = s.wait_window("^Pixval$", proc=app)
    # The window manager may frame and move the window a little after it is shown.
    deadline = time.monotonic() + 5
    while frame_position(s, prompt) != (0, 0) and time.monotonic() < deadline:
        time.sleep(0.1)
    expect_eq(frame_position(s, prompt), (0, 0), "the prompt's frame position")
    s.key("Escape", window=prompt)
    s.wait_gone("^Pixval$")
    s.close_window(win)
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")
