"""Other roads of a graph in the real program: a calibration cancelled at the origin dialog ends
in an empty untitled document; a malformed file is answered with its message while the program
goes on; a picture larger than the window is digitized after scrolling it."""
import os
import subprocess
import time

from pixval_e2e import E2eError, Session, expect, expect_eq
from digitize_lib import (add_point, bmp_file, calibrate, find_colour, load, marker_on_screen, right_click_screen,
                          save_as, screen, write)

SMALL = [{"at": (100, 200), "colour": (17, 201, 93)}]

# A tall picture: the reference points near its top, the last data point far below the window.
TALL = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
    {"at": (210, 1850), "colour": (23, 151, 231)},  # x = 5, y = -1600
]


def program_windows(s):
    """The program's visible windows, titled or not."""
    out = s.xdotool("search", "--onlyvisible", "--class", "pixval", check=False)
    return [int(w) for w in out.split()]


def is_dialog(s, window):
    """True for a dialog window; the file dialog's completer and other passing popups are not."""
    res = subprocess.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], env=s.env,
                         capture_output=True, text=True, timeout=10)
    return "_NET_WM_WINDOW_TYPE_DIALOG" in res.stdout


def dismiss_new_dialog(s, known, timeout=30.0):
    """Waits for a dialog of the program that was not there before (a message box), presses
    Enter in it and gives True once it is gone."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for w in [w for w in program_windows(s) if w not in known]:
            if not is_dialog(s, w):
                continue
            try:
                s.key("Return", window=w)
            except E2eError:
                continue
            gone = time.monotonic() + 10
            while w in program_windows(s) and time.monotonic() < gone:
                time.sleep(0.1)
            return w not in program_windows(s)
        time.sleep(0.1)
    return False


with Session() as s:
    small = write(os.path.join(s.work, "small.bmp"), bmp_file(300, 260, SMALL))
    tall = write(os.path.join(s.work, "tall.bmp"), bmp_file(400, 2000, TALL))
    junk = write(os.path.join(s.work, "junk.bmp"), b"BM3456789ABCD")
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)

    # Cancelled at the origin dialog: the document is new and empty, no prompt is left.
    win = load(s, win, small, app)
    right_click_screen(s, marker_on_screen(s, SMALL[0]))
    dialog = s.wait_window("^Origin X and Y$", proc=app)
    s.key("Escape", window=dialog)
    s.wait_gone("^Origin X and Y$", timeout=10)
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    s.wait_gone("^Pixval$", timeout=10)   # no step prompt after the cancelled calibration
    deadline = time.monotonic() + 20      # the emptied view repaints a moment later
    while find_colour(screen(s), SMALL[0]["colour"]) is not None and time.monotonic() < deadline:
        time.sleep(0.2)
    expect(find_colour(screen(s), SMALL[0]["colour"]) is None, "the picture is gone")

    # A malformed file: its message, then the program goes on with the next picture.
    known = set(program_windows(s))
    s.key("ctrl+o", window=win)
    known.add(s.file_dialog(junk))
    s.wait_gone("Open|Load", timeout=10)
    s.screenshot("malformed")
    expect(dismiss_new_dialog(s, known), "a message box for the malformed file, closed with Enter")
    # The box went away at the program's hand; the next load fails at once should it end after.
    expect(app.poll() is None, "the program still runs after the malformed file")
    expect_eq(s.title(win), "Pixval - Untitled", "title after the refused file")

    # The tall picture: calibrate at its top, scroll down with the wheel, digitize far below.
    win = load(s, win, tall, app)
    where = [marker_on_screen(s, m) for m in TALL[:3]]
    calibrate(s, app, where[0], where[1], where[2], ["0", "0", "10", "100"])
    expect(find_colour(screen(s), TALL[3]["colour"]) is None, "the last marker starts below the window")
    s.move(win, where[0][0], where[0][1])
    for _ in range(60):
        if find_colour(screen(s), TALL[3]["colour"]):
            break
        s.xdotool("click", "--repeat", "5", "5")
        time.sleep(0.1)
    add_point(s, marker_on_screen(s, TALL[3]))
    s.screenshot("scrolled")
    data = save_as(s, win, os.path.join(s.work, "tall.txt"), app)
    expect_eq(data, b"5  -1600\r\n", "the point digitized after scrolling")

    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
