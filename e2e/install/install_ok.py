#!/usr/bin/env python3
"""The real installer, started from an installation set. Cancel ends it and changes nothing.
Then text is typed and dropped again by New, a destination is typed, the editing keys the window takes are pressed in the field (they
must not reach it), OK is pressed, the outcome shown, and the six files are in the directory that
was typed (C: is the home directory). A link planted there beforehand at one of the names is
replaced by the copy; the file it named is left as it was."""

import os
import shutil

from pixval_e2e import Session, expect, expect_eq

FILES = ["pixval.exe", "pixval.hlp", "pixval.wri", "readme.txt", "license.wri", "register.txt"]
TITLE = "^Pixval Install -  $"


def button_centre(x, y, w=50, h=14):
    """A control's centre in pixels from its dialog units (1.5 px across, 13/8 px down)."""
    return int((x + w / 2) * 1.5), int((y + h / 2) * 13 / 8)


with Session() as s:
    setup = os.path.join(s.work, "Setup")
    os.mkdir(setup)
    shutil.copy2(s.program("install"), os.path.join(setup, "install"))
    for i, name in enumerate(FILES):
        with open(os.path.join(setup, name), "wb") as f:
            f.write(bytes((i * 37 + k) % 256 for k in range(1000 * i + 17)))
    home_before = sorted(os.listdir(s.home))
    target = os.path.join(s.home, "pixval", "Apps")
    victim = os.path.join(s.work, "victim.txt")

    app = s.start(os.path.join(setup, "install"), cwd=s.work)
    win = s.wait_window(TITLE, proc=app)
    s.click(win, *button_centre(131, 161))
    expect_eq(s.wait_exit(app), 0, "Cancel ends the installer")
    expect_eq(sorted(os.listdir(s.home)), home_before, "Cancel changes nothing")

    with open(victim, "w") as f:
        f.write("someone else's file")
    os.chmod(victim, 0o600)
    os.makedirs(target)
    os.symlink(victim, os.path.join(target, "readme.txt"))

    app = s.start(os.path.join(setup, "install"), cwd=s.work)
    win = s.wait_window(TITLE, proc=app)
    s.screenshot("form")
    # The destination field has the focus. New (Ctrl+N) reloads the form from the document's
    # fields, dropping what was typed; then the destination becomes c:\pixval\Apps.
    s.key("End", window=win)
    s.type("junk", window=win)
    s.key("ctrl+n", window=win)
    s.key("End", window=win)
    s.type(r"\Apps", window=win)
    # Undo, cut and paste keys belong to the window's accelerator table, also in an edit field:
    # had they reached it, the typed text would be undone or cut.
    s.key("ctrl+z", "alt+BackSpace", "shift+Home", "shift+Delete", "ctrl+x", "End", window=win)
    s.screenshot("typed")
    s.click(win, *button_centre(56, 160))

    box = s.wait_window("^Vektorum Install$", proc=app)
    s.screenshot("outcome")
    s.key("Return", window=box)
    expect_eq(s.wait_exit(app), 0, "the installer ends after its message")

    expect(os.path.isdir(target), f"{target} was not made; home holds {os.listdir(s.home)}")
    for name in FILES:
        with open(os.path.join(setup, name), "rb") as a, open(os.path.join(target, name), "rb") as b:
            expect(a.read() == b.read(), f"{name} differs from its source")
    expect_eq(sorted(os.listdir(target)), sorted(FILES), "only the six files are copied")
    expect(not os.path.islink(os.path.join(target, "readme.txt")), "the planted link is replaced by the copy")
    with open(victim) as f:
        expect_eq(f.read(), "someone else's file", "the file the link named")
    expect_eq(os.stat(victim).st_mode & 0o777, 0o600, "the mode of the file the link named")
