"""The harness itself: a session comes up, finds and drives a window, and leaves nothing behind."""
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

from pixval_e2e import E2eError, Session, expect, expect_eq, wait_for_file, wait_stable, wait_until


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie still answers kill 0; it is gone for our purposes.
    with open(f"/proc/{pid}/stat") as f:
        return f.read().split(")")[-1].split()[0] != "Z"


def test_window_keys_and_cleanup(wm):
    with Session(wm=wm, timeout=60) as s:
        expect(s.display.startswith(":"), f"display {s.display}")
        expect(s.env["HOME"].startswith(s.root), "HOME is the session's own")
        expect(s.env["DBUS_SESSION_BUS_ADDRESS"], "bus address set")
        app = s.start("xmessage", "-name", "probe", "-title", "harness probe", "-buttons",
                      "okay:7", "-default", "okay", "hello")
        win = s.wait_window("^harness probe$", proc=app)
        expect_eq(s.title(win), "harness probe", "title")
        x, y, w, h = s.geometry(win)
        expect(w > 0 and h > 0, f"geometry {w}x{h}")
        shot = s.screenshot("probe")
        expect(os.path.getsize(shot) > 0, "screenshot written")
        s.key("Return", window=win)   # the default button
        expect_eq(s.wait_exit(app, 10), 7, "exit status of the button pressed")
        pids = [p.pid for _, p in s._procs]
        root = s.root
    expect(not any(alive(p) for p in pids), "every process of the session is gone")
    expect(not os.path.exists(root), "temporary directories removed")


def test_close_window_asks_the_client():
    with Session(wm=False, timeout=60) as s:
        app = s.start("xmessage", "-title", "close probe", "hello")
        win = s.wait_window("^close probe$", proc=app)
        s.close_window(win)
        s.wait_exit(app, 10)
        s.wait_gone("^close probe$", timeout=5)


def test_waits_follow_the_screen():
    with Session(wm=False, timeout=60) as s:
        corner = (0, 0, 120, 60)
        behind = s.grab(corner)
        app = s.start("xmessage", "-geometry", "+0+0", "-title", "wait probe", "hello")
        win = s.wait_window("^wait probe$", proc=app)
        s.wait_changed(corner, behind, what="the probe drawn over the corner")
        s.wait_ready(win)
        expect_eq(s.focused(), win, "the focus once the probe is ready")
        i = (10 * corner[2] + 10) * 3
        root_colour = tuple(behind[i:i + 3])
        expect(s.colour_at(10, 10) != root_colour, f"the probe's colour at (10, 10), not {root_colour}")
        s.close_window(win)
        s.wait_closed(win)
        s.wait_colour(10, 10, root_colour, what="the screen behind the closed probe")
        s.wait_exit(app, 10)
    expect_eq(wait_stable(iter([1, 2, 2, 3]).__next__, timeout=5, poll=0.01), 2, "the first value read twice")
    start = time.monotonic()
    try:
        wait_until(lambda: False, 0.3, "a condition that never holds", poll=0.05)
    except E2eError as err:
        expect("never holds" in str(err), f"message names what was awaited: {err}")
    else:
        raise AssertionError("a wait for what never happens must fail")
    expect(time.monotonic() - start < 5, "the failed wait is bounded")


def test_missing_window_fails_bounded():
    start = time.monotonic()
    try:
        with Session(wm=False, timeout=60) as s:
            s.wait_window("^never shown$", timeout=1.0)
    except E2eError as err:
        expect("never shown" in str(err), f"message names the window: {err}")
    else:
        raise AssertionError("waiting for a window that never comes must fail")
    expect(time.monotonic() - start < 20, "the failed wait is bounded")


def test_watchdog_kills_a_hanging_session():
    pids = []
    try:
        with Session(wm=False, timeout=2) as s:
            hang = s.start("sleep", "600")
            pids = [p.pid for _, p in s._procs]
            hang.wait()
    except E2eError as err:
        expect("longer than" in str(err), f"watchdog message: {err}")
    else:
        raise AssertionError("the watchdog must end the session")
    expect(pids and not any(alive(p) for p in pids), "watchdog left nothing running")


def test_wait_for_file_returns_it_once_written():
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "growing.txt")

        def writer():
            with open(path, "wb") as f:
                for chunk in (b"1  2\r\n", b"3  4\r\n", b"5  6\r\n"):
                    f.write(chunk)
                    f.flush()
                    time.sleep(0.1)

        thread = threading.Thread(target=writer)
        thread.start()
        try:
            expect_eq(wait_for_file(path, timeout=10, settle=0.3), b"1  2\r\n3  4\r\n5  6\r\n",
                      "the file once its size settled")
        finally:
            thread.join()
        try:
            wait_for_file(os.path.join(d, "never.txt"), timeout=0.5)
        except E2eError as err:
            expect("never.txt" in str(err), f"message names the file: {err}")
        else:
            raise AssertionError("waiting for a file that never comes must fail")


def test_shell_run_mode():
    here = os.path.dirname(os.path.abspath(__file__))
    harness = os.path.join(os.path.dirname(here), "pixval_e2e.py")
    script = os.path.join(here, "shell_probe.sh")
    res = subprocess.run([sys.executable, harness, "run", "--timeout", "60", "--", "sh", script],
                         capture_output=True, text=True, timeout=90)
    expect_eq(res.returncode, 0, f"shell probe status (stderr: {res.stderr})")
    expect("probe ok" in res.stdout, f"shell probe output: {res.stdout}")
    res = subprocess.run([sys.executable, harness, "run", "--timeout", "60", "--", "sh", "-c",
                          "exit 3"], capture_output=True, text=True, timeout=90)
    expect_eq(res.returncode, 3, "the command's status is the run's status")


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    cases = [("window, keys and clean-up without a window manager", lambda: test_window_keys_and_cleanup(False)),
             ("window, keys and clean-up under openbox", lambda: test_window_keys_and_cleanup(True)),
             ("closing a window asks its client", test_close_window_asks_the_client),
             ("waits follow the screen, the focus and the window's life", test_waits_follow_the_screen),
             ("missing window fails in bounded time", test_missing_window_fails_bounded),
             ("watchdog ends a hanging session", test_watchdog_kills_a_hanging_session),
             ("waiting for a file gives it once written", test_wait_for_file_returns_it_once_written),
             ("shell run mode", test_shell_run_mode)]
    failed = 0
    for name, case in cases:
        start = time.monotonic()
        try:
            case()
            print(f"ok   {name} ({time.monotonic() - start:.1f} s)")
        except Exception as err:
            failed += 1
            print(f"FAIL {name} ({time.monotonic() - start:.1f} s): {err}")
    sys.exit(1 if failed else 0)
