"""Without grid.vbx anywhere on the search path the program shows only its message and ends."""
import os
import shutil
import time

from pixval_e2e import E2eError, Session, expect, expect_eq

MESSAGE_TITLE = "^PIXVAL Windows Application$"
MAIN_WINDOW = "^Pixval - "   # xdotool matches titles without regard to case: keep the " - "

with Session() as s:
    # The program alone in a directory of its own, with a PATH that holds no grid control either.
    lonely = os.path.join(s.work, "lonely")
    os.mkdir(lonely)
    program = shutil.copy2(s.program("pixval"), os.path.join(lonely, "pixval"))
    path = "/usr/bin:/bin"
    searched = [os.environ.get("PIXVAL_INSTALLED_LIBDIR", "/usr/local/lib/pixval")]
    for base in ("/usr/local/lib", "/usr/lib", "/lib"):
        searched += [base, os.path.join(base, "x86_64-linux-gnu"), os.path.join(base, "aarch64-linux-gnu")]
    for folder in searched + path.split(":"):
        if os.path.exists(os.path.join(folder, "grid.vbx")):
            raise E2eError(f"a grid.vbx is installed in {folder}; this test needs it absent")
    app = s.start(program, env={"PATH": path, "LD_LIBRARY_PATH": ""}, cwd=lonely)
    box = s.wait_window(MESSAGE_TITLE, proc=app)
    s.screenshot("grid-missing")
    expect_eq(s.windows(MAIN_WINDOW), [], "no main window next to the message")
    s.key("Return", window=box)
    status = s.wait_exit(app, 20)
    expect(status != 0, f"the program reports the failed start, exit status {status}")
    expect_eq(s.windows(MAIN_WINDOW), [], "no main window after the message")
