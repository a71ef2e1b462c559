"""The digitizer starts with an empty untitled document, shows its About box from the Help menu
and ends from File > Exit."""
import os

from pixval_e2e import Session, expect, expect_eq

with Session() as s:
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - ", proc=app)
    expect_eq(s.title(win), "Pixval - Untitled", "main window title")
    x, y, w, h = s.geometry(win)
    expect(w >= 200 and h >= 150, f"a usable window, got {w}x{h}")
    s.screenshot("started")
    s.key("alt+h", window=win)
    s.key("a")
    about = s.wait_window("^About PIXVAL$", proc=app)
    s.screenshot("about")
    s.key("Return", window=about)
    s.wait_gone("^About PIXVAL$", timeout=10)
    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
    # The recent-file list is written back on the way out.
    expect(os.path.exists(os.path.join(s.config_home, "PIXVAL.INI")), "PIXVAL.INI written on exit")
