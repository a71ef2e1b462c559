"""Peak resident memory (VmHWM) of the real program opening each hostile file of make_bombs.py
through File > Load Bitmap on an Xvfb display, the memory question answered No (its default,
Return) or Yes. Not part of the suite; run it with the end-to-end harness on the path:

    PIXVAL_BIN_DIR=build/bin PYTHONPATH=e2e/harness python3 bench/bomb_memory/bomb_memory_real.py [yes]
"""
import os
import subprocess
import sys
import tempfile
import time

from pixval_e2e import Session

QUESTION = "^PIXVAL Windows Application$"


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def settled(pid, quiet=2.0, limit=120.0):
    """The peak once it has not grown for `quiet` seconds."""
    start = time.monotonic()
    last, since = peak_kb(pid), time.monotonic()
    while time.monotonic() - since < quiet and time.monotonic() - start < limit:
        time.sleep(0.2)
        now = peak_kb(pid)
        if now != last:
            last, since = now, time.monotonic()
    return last


def measure(path, answer):
    with Session(timeout=300) as s:
        app = s.start(s.program("pixval"))
        win = s.wait_window("^Pixval - Untitled$", proc=app)
        s.key("ctrl+o", window=win)
        s.file_dialog(path)
        settled(app.pid)
        asked = s.windows(QUESTION)
        if asked:
            s.key("y" if answer == "yes" else "Return", window=asked[0])
        peak = settled(app.pid)
        return peak, s.visible_titles()


def main():
    answers = ["no"] + (["yes"] if sys.argv[1:] == ["yes"] else [])
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(here, "make_bombs.py"), folder], check=True)
        for name in ("bomb.jpg", "bomb.png", "bomb.pdf"):
            path = os.path.join(folder, name)
            for answer in answers:
                peak, titles = measure(path, answer)
                print(f"{name} ({os.path.getsize(path)} bytes), {answer}: {peak} kB peak; windows {titles}",
                      flush=True)


main()
