"""Ctrl+S, Enter, Enter right after Load Bitmap and three points, under a window manager: the Save
As dialog proposes PLOT.TXT beside PLOT.BMP, the data goes there and the picture stays. Then Save
As onto the picture itself: Enter at the replace question answers No, and the picture stays."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "digitize"))

from pixval_e2e import E2eError, Session, expect, expect_eq, wait_for_file  # noqa: E402
from digitize_lib import add_point, bmp_file, calibrate, load, marker_on_screen, write  # noqa: E402

MARKERS = [
    {"at": (60, 250), "colour": (17, 201, 93)},
    {"at": (360, 250), "colour": (201, 93, 17)},
    {"at": (60, 150), "colour": (93, 17, 201)},
    {"at": (210, 200), "colour": (23, 151, 231)},
]
EXPECTED = b"5  50\r\n"


def wait_file(path, timeout=10.0):
    try:
        return wait_for_file(path, timeout=timeout)
    except E2eError as err:
        raise E2eError(f"{err}; the folder holds {os.listdir(os.path.dirname(path))}") from err


def wait_other_window(s, title, gone, app, timeout=10.0):
    """The window of that title shown after the window `gone` has closed."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = [w for w in s.windows(title) if w != gone]
        if found:
            return found[0]
        expect(app.poll() is None, "the program is still running")
        time.sleep(0.1)
    raise AssertionError(f"no other {title} window after {gone}")


with Session() as s:
    picture_bytes = bmp_file(400, 300, MARKERS)
    picture = write(os.path.join(s.work, "PLOT.BMP"), picture_bytes)
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    win = load(s, win, picture, app)
    where = [marker_on_screen(s, m) for m in MARKERS]
    calibrate(s, app, where[0], where[1], where[2], ["0", "0", "10", "100"])
    add_point(s, where[3])

    s.key("ctrl+s", window=win)
    dialog = s.wait_window("^File Save As$", proc=app)
    s.wait_ready(dialog)
    s.screenshot("proposal")
    s.xdotool("key", "Return")
    s.wait_closed(dialog)
    s.key("Return", window=win)
    expect_eq(wait_file(os.path.join(s.work, "PLOT.TXT")), EXPECTED, "the data file beside the picture")
    with open(picture, "rb") as f:
        expect(f.read() == picture_bytes, "the picture is unchanged")
    win = s.wait_window("^Pixval - PLOT.TXT$", proc=app)

    # Save As onto the picture: the question's default answer is No; the dialog comes back.
    s.key("alt+f", window=win)
    s.key("a")
    first = s.file_dialog(picture, title_regex="^File Save As$")
    question = wait_other_window(s, "^File Save As$", first, app)
    s.screenshot("replace-question")
    s.key("Return", window=question)
    dialog = wait_other_window(s, "^File Save As$", question, app)
    s.key("Escape", window=dialog)
    s.wait_gone("^File Save As$", timeout=10)
    with open(picture, "rb") as f:
        expect(f.read() == picture_bytes, "the picture is unchanged after Enter at the question")
    expect_eq(wait_file(os.path.join(s.work, "PLOT.TXT")), EXPECTED, "the data file as saved before")

    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
