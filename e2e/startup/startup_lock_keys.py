"""The CAP and NUM panes of the status bar follow the X server's lock keys."""
import subprocess

from pixval_e2e import Session, expect


def indicator_strip(s, win, name):
    """The right end of the status bar, where the lock-key panes sit, as raw RGB bytes."""
    x, y, w, h = s.geometry(win)
    shot = s.screenshot(name)
    crop = subprocess.run(["convert", shot, "-crop", f"200x16+{x + w - 220}+{y + h - 19}", "rgb:-"],
                          capture_output=True, timeout=30, check=True).stdout
    expect(len(crop) == 200 * 16 * 3, f"crop of {len(crop)} bytes")
    return crop


def settled(s, win, name, previous=None):
    """The strip once it stopped changing (the panes update when the program is idle)."""
    for attempt in range(20):
        strip = indicator_strip(s, win, f"{name}-{attempt}")
        if strip == previous:
            return strip
        previous = strip
        s.xdotool("sleep", "0.2")
    return previous


with Session() as s:
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    s.focus(win)
    off = settled(s, win, "locks-off")
    s.key("Caps_Lock", window=win)
    caps = settled(s, win, "caps-on")
    expect(caps != off, "CAP appears when Caps Lock is on")
    s.key("Num_Lock", window=win)
    both = settled(s, win, "caps-num-on")
    expect(both != caps and both != off, "NUM appears beside CAP")
    s.key("Caps_Lock", "Num_Lock", window=win)
    again = settled(s, win, "locks-off-again")
    expect(again == off, "both panes empty again once the locks are off")
    s.close_window(win)
    s.wait_exit(app, 20)
