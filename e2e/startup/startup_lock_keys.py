"""The CAP and NUM panes of the status bar follow the X server's lock keys."""
import subprocess
import time

from pixval_e2e import Session, expect


def indicator_strip(s, win, name):
    """The right end of the status bar, where the lock-key panes sit, as raw RGB bytes."""
    x, y, w, h = s.geometry(win)
    shot = s.screenshot(name)
    crop = subprocess.run(["convert", shot, "-crop", f"200x16+{x + w - 220}+{y + h - 19}", "rgb:-"],
                          capture_output=True, timeout=30, check=True).stdout
    expect(len(crop) == 200 * 16 * 3, f"crop of {len(crop)} bytes")
    return crop


def settled(s, win, name, wanted=lambda strip: True, timeout=30.0):
    """The strip once it is `wanted` and stopped changing: the panes update when the program is
    idle, which on a busy machine may be well after the key. At the deadline, the last strip."""
    deadline = time.monotonic() + timeout
    previous = None
    attempt = 0
    while True:
        strip = indicator_strip(s, win, f"{name}-{attempt}")
        if strip == previous and wanted(strip):
            return strip
        if time.monotonic() > deadline:
            return strip
        previous = strip
        attempt += 1
        s.xdotool("sleep", "0.2")


def painted(strip):
    """More than one colour: the panes' edges are drawn, not a window still blank."""
    return len({strip[i:i + 3] for i in range(0, len(strip), 3)}) > 1


with Session() as s:
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    s.focus(win)
    off = settled(s, win, "locks-off", painted)
    s.key("Caps_Lock", window=win)
    caps = settled(s, win, "caps-on", lambda strip: strip != off)
    expect(caps != off, "CAP appears when Caps Lock is on")
    s.key("Num_Lock", window=win)
    both = settled(s, win, "caps-num-on", lambda strip: strip != caps and strip != off)
    expect(both != caps and both != off, "NUM appears beside CAP")
    s.key("Caps_Lock", "Num_Lock", window=win)
    again = settled(s, win, "locks-off-again", lambda strip: strip == off)
    expect(again == off, "both panes empty again once the locks are off")
    s.close_window(win)
    s.wait_exit(app, 20)
