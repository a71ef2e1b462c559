#!/usr/bin/env python3
"""A help viewer already running with one help file, behind another program's window or
minimized, is asked for another help file as the help entry of a menu asks: the same window turns
to that file's contents and comes to the front as the active window."""

import os
import shutil
import subprocess
import time

from pixval_e2e import Session, expect, expect_eq

SOURCE = os.environ["PIXVAL_SOURCE_DIR"]


def shown_topic(s):
    res = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.pixval.WinHelp",
                          "/org/pixval/WinHelp", "org.pixval.WinHelp.ShownTopic"],
                         env=s.env, capture_output=True, text=True, timeout=5)
    expect(res.returncode == 0, f"the viewer answers on the bus: {res.stderr.strip()}")
    return res.stdout.split('string "', 1)[1].rsplit('"', 1)[0]


def active(s):
    return int(s.xdotool("getactivewindow").strip() or 0)


def wm_state(s, window):
    return subprocess.run(["xprop", "-id", str(window), "WM_STATE"], env=s.env, capture_output=True,
                          text=True, timeout=5).stdout


def wait_active(s, window, timeout=10.0):
    deadline = time.monotonic() + timeout
    while active(s) != window:
        if time.monotonic() > deadline:
            raise AssertionError(f"window {window} is not active; active: {s.title(active(s))}, "
                                 f"state: {wm_state(s, window).strip()}")
        time.sleep(0.1)


def wait_state(s, window, state, timeout=10.0):
    """The window manager sets WM_STATE a moment after the change it follows."""
    deadline = time.monotonic() + timeout
    while state not in wm_state(s, window):
        if time.monotonic() > deadline:
            raise AssertionError(f"window {window} is not {state}: {wm_state(s, window).strip()}")
        time.sleep(0.05)


def ask(s, *args):
    """The request a menu entry or a program makes: a second winhelp that hands it over and ends."""
    proc = s.start(s.program("winhelp"), *args)
    expect_eq(s.wait_exit(proc, 20), 0, f"winhelp {' '.join(args)} hands over and ends")


with Session() as s:
    sample = os.path.join(s.work, "sample.hlp")
    pixval_help = os.path.join(s.work, "pixval.hlp")
    shutil.copy(os.path.join(SOURCE, "platform", "help", "tests", "data", "sample.hlp"), sample)
    shutil.copy(os.path.join(SOURCE, "docs", "pixval.hlp"), pixval_help)

    viewer_proc = s.start(s.program("winhelp"), "--command", "1", "--data", "0x1e100", sample)
    viewer = s.wait_window("^Sample Help$", proc=viewer_proc)
    expect_eq(shown_topic(s), "0x1e100", "the first file's topic")

    # Another program's window in front of it.
    app = s.start(s.program("pixval"))
    main = s.wait_window("^Pixval - Untitled$", proc=app)
    s.focus(main)
    wait_active(s, main)

    ask(s, pixval_help)
    wait_active(s, viewer)
    expect_eq(s.title(viewer), "Pixval Help", "the same window shows the other file")
    expect_eq(shown_topic(s), "contents", "the topic shown for the other file")
    expect_eq(len(s.windows("Help$")), 1, "one help window")
    s.screenshot("other-file-in-front")

    # Minimized, it comes back for the next request.
    s.xdotool("windowminimize", "--sync", viewer)
    wait_state(s, viewer, "Iconic")
    s.focus(main)
    ask(s, sample)
    wait_active(s, viewer)
    wait_state(s, viewer, "Normal")
    expect_eq(s.title(viewer), "Sample Help", "the viewer turned back to the first file")
    expect_eq(shown_topic(s), "contents", "the first file's contents")
    expect_eq(s.wait_window("^Sample Help$"), viewer, "the restored window is visible")
    s.wait_drawn(viewer)   # the window manager's restore animation over: two grabs agree
    s.screenshot("restored")

    ask(s, "--command", "2")
    expect_eq(s.wait_exit(viewer_proc, 20), 0, "the viewer quits when asked")
    s.close_window(main)
    expect_eq(s.wait_exit(app, 20), 0, "the digitizer ends when its window closes")
