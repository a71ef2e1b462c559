#!/usr/bin/env python3
"""End-to-end sessions: a private X server, D-Bus session and home for driving the built programs.

Used as a module from Python tests:

    from pixval_e2e import Session
    with Session() as s:
        app = s.start(s.program("pixval"))
        win = s.wait_window("^Pixval - Untitled$")
        s.key("ctrl+o", window=win)
        s.file_dialog("/some/picture.bmp")
        s.screenshot("loaded")

or from the command line, running any command inside such a session (shell tests):

    pixval_e2e.py run [--wm] [--timeout S] -- sh my-test.sh

Everything the session starts is killed when it ends, whatever happens: children get SIGKILL
when the harness dies (parent-death signal), every wait is bounded, and a watchdog ends a
session that runs past its time.
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"
_PR_SET_PDEATHSIG = 1


class E2eError(AssertionError):
    """A failed expectation or a step that did not happen in time."""


def _die_with_parent():
    # Runs in the child between fork and exec: own process group, killed when the harness goes.
    os.setsid()
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    except OSError:
        pass


def _need(tool):
    path = shutil.which(tool)
    if not path:
        raise E2eError(f"{tool} is not installed; run `make deps`")
    return path


class Session:
    """A private X server (optionally with openbox), D-Bus session bus and temporary home."""

    def __init__(self, wm=None, timeout=None, artifacts=None, keep=False):
        # Defaults come from the test's registration (pixval_add_e2e ... WM TIMEOUT).
        self.wm = os.environ.get("PIXVAL_E2E_WM") == "1" if wm is None else wm
        self.timeout = float(os.environ.get("PIXVAL_E2E_TIMEOUT", 240)) if timeout is None else timeout
        self.keep = keep
        self.artifacts = artifacts or os.environ.get("PIXVAL_E2E_ARTIFACTS") or None
        self.display = None
        self.env = None
        self.root = None
        self._procs = []          # (name, Popen), started in order, stopped in reverse
        self._old_alarm = None

    # ---- life cycle -------------------------------------------------------------------------
    def __enter__(self):
        try:
            self.open()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc is not None and self.artifacts:
            try:
                self.screenshot("failure")
            except Exception as err:   # the original failure matters more
                print(f"e2e: no failure screenshot: {err}", file=sys.stderr)
        self.close()
        return False

    def open(self):
        for tool in ("Xvfb", "xdotool", "dbus-daemon"):
            _need(tool)
        self._arm_watchdog()
        self.root = tempfile.mkdtemp(prefix="pixval-e2e-")
        dirs = {}
        for name in ("home", "config", "data", "cache", "runtime", "work"):
            dirs[name] = os.path.join(self.root, name)
            os.mkdir(dirs[name], 0o700)
        self.home, self.work = dirs["home"], dirs["work"]
        self.config_home = dirs["config"]
        self.data_home = dirs["data"]
        self.runtime_dir = dirs["runtime"]

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "WAYLAND_", "QT_", "SESSION_MANAGER"))}
        env.pop("DISPLAY", None)
        env.update(HOME=dirs["home"], XDG_CONFIG_HOME=dirs["config"], XDG_DATA_HOME=dirs["data"],
                   XDG_CACHE_HOME=dirs["cache"], XDG_RUNTIME_DIR=dirs["runtime"],
                   XDG_DATA_DIRS="/usr/local/share:/usr/share", XDG_CONFIG_DIRS="/etc/xdg",
                   LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1",
                   QT_ACCESSIBILITY="0")
        self.env = env
        self._start_x()
        self._start_bus()
        if self.wm:
            self._start_wm()
        return self

    def close(self):
        for name, proc in reversed(self._procs):
            self._stop(proc)
        self._procs.clear()
        self._disarm_watchdog()
        if self.root and not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)
        self.root = None

    def _arm_watchdog(self):
        if not self.timeout:
            return

        def expired(signum, frame):
            raise E2eError(f"e2e session ran longer than {self.timeout} s")
        try:
            self._old_alarm = signal.signal(signal.SIGALRM, expired)
            signal.alarm(int(self.timeout))
        except ValueError:   # not the main thread: rely on the bounded waits
            self._old_alarm = None

    def _disarm_watchdog(self):
        if self._old_alarm is not None:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, self._old_alarm)
            self._old_alarm = None

    @staticmethod
    def _stop(proc, grace=3.0):
        if proc.poll() is not None:
            return
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout=wait)
                return
            except subprocess.TimeoutExpired:
                continue

    def _spawn(self, name, argv, env=None, cwd=None, stdout=None, stderr=None, pass_fds=()):
        proc = subprocess.Popen(argv, env=env or self.env, cwd=cwd or self.work,
                                stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                                pass_fds=pass_fds, preexec_fn=_die_with_parent)
        self._procs.append((name, proc))
        return proc

    def _start_x(self):
        rfd, wfd = os.pipe()
        try:
            xlog = open(os.path.join(self.root, "xvfb.log"), "wb")
            proc = self._spawn("Xvfb", ["Xvfb", "-displayfd", str(wfd), "-screen", "0", SCREEN,
                                        "-nolisten", "tcp", "-noreset"],
                               stdout=xlog, stderr=xlog, pass_fds=(wfd,))
            xlog.close()
            os.close(wfd)
            wfd = -1
            number = self._read_line(rfd, 20.0, proc, "Xvfb")
        finally:
            if wfd >= 0:
                os.close(wfd)
            os.close(rfd)
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def _start_bus(self):
        rfd, wfd = os.pipe()
        try:
            proc = self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                               f"--print-address={wfd}"],
                               stderr=subprocess.DEVNULL, pass_fds=(wfd,))
            os.close(wfd)
            wfd = -1
            address = self._read_line(rfd, 10.0, proc, "dbus-daemon")
        finally:
            if wfd >= 0:
                os.close(wfd)
            os.close(rfd)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_wm(self):
        _need("openbox")
        log = open(os.path.join(self.root, "openbox.log"), "wb")
        self._wm_proc = self._spawn("openbox", ["openbox", "--sm-disable"], stdout=log, stderr=log)
        log.close()
        _need("xprop")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            # openbox is done starting once its desktops and work area are on the root window;
            # a window mapped earlier may be put on a desktop that is not shown.
            props = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CURRENT_DESKTOP",
                                    "_NET_WORKAREA"], env=self.env, capture_output=True, text=True,
                                   timeout=5).stdout
            if "window id" in props and "_NET_CURRENT_DESKTOP(CARDINAL)" in props \
                    and "_NET_WORKAREA(CARDINAL)" in props:
                return
            time.sleep(0.05)
        raise E2eError("openbox did not come up within 10 s")

    @staticmethod
    def _read_line(fd, timeout, proc, what):
        import select
        data = b""
        deadline = time.monotonic() + timeout
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or proc.poll() is not None:
                raise E2eError(f"{what} did not start (exit status {proc.poll()})")
            ready, _, _ = select.select([fd], [], [], min(left, 0.2))
            if ready:
                chunk = os.read(fd, 256)
                if not chunk:
                    if proc.poll() is None:
                        time.sleep(0.05)
                        continue
                    raise E2eError(f"{what} did not start (exit status {proc.poll()})")
                data += chunk
        return data.decode().strip()

    # ---- programs ---------------------------------------------------------------------------
    @staticmethod
    def program(name):
        """Path of a built program in the build's bin directory (PIXVAL_BIN_DIR)."""
        bindir = os.environ.get("PIXVAL_BIN_DIR")
        if not bindir:
            raise E2eError("PIXVAL_BIN_DIR is not set (run through ctest)")
        path = os.path.join(bindir, name)
        if not os.access(path, os.X_OK):
            raise E2eError(f"{path} is not built")
        return path

    def start(self, program, *args, env=None, cwd=None, name=None):
        """Start a program in the session; its output goes to <root>/<name>.log."""
        full_env = dict(self.env)
        full_env.update(env or {})
        name = name or os.path.basename(program)
        log = open(os.path.join(self.root, f"{name}.{len(self._procs)}.log"), "wb")
        proc = self._spawn(name, [program, *map(str, args)], env=full_env, cwd=cwd,
                           stdout=log, stderr=subprocess.STDOUT)
        proc.log_path = log.name
        log.close()
        return proc

    @staticmethod
    def output(proc):
        """What a started program has written so far (stdout and stderr)."""
        with open(proc.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, proc, timeout=20.0):
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            focus = self.xdotool("getwindowfocus", check=False, timeout=5).strip()
            raise E2eError(f"{proc.args[0]} did not exit within {timeout} s; focus on window {focus}, "
                           f"visible: {self.visible_titles()}") from None

    # ---- X ----------------------------------------------------------------------------------
    def xdotool(self, *args, check=True, timeout=15.0):
        try:
            res = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                 text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2eError(f"xdotool {' '.join(map(str, args))} hung") from None
        if check and res.returncode != 0:
            raise E2eError(f"xdotool {' '.join(map(str, args))} failed: {res.stderr.strip()}")
        return res.stdout

    def windows(self, title_regex, visible=True):
        """Ids of the windows whose title matches (a regular expression as xdotool takes it)."""
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", title_regex]
        return [int(w) for w in self.xdotool(*args, check=False).split()]

    def wait_window(self, title_regex, timeout=20.0, proc=None):
        """The first visible window whose title matches; fails after `timeout` seconds, or at
        once when `proc` ends first."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.windows(title_regex)
            if found:
                return found[0]
            if proc is not None and proc.poll() is not None:
                raise E2eError(f"{proc.args[0]} exited ({proc.returncode}) before a window "
                               f"'{title_regex}' appeared:\n{self.output(proc)}")
            if time.monotonic() > deadline:
                raise E2eError(f"no window '{title_regex}' within {timeout} s; visible: "
                               f"{self.visible_titles()}{self._wm_state()}")
            time.sleep(0.1)

    def _wm_state(self):
        proc = getattr(self, "_wm_proc", None)
        if proc is None:
            return ""
        with open(os.path.join(self.root, "openbox.log"), "rb") as f:
            log = f.read().decode(errors="replace").strip()
        state = "running" if proc.poll() is None else f"exited ({proc.returncode})"
        return f"; openbox {state}" + (f": {log}" if log else "")

    def wait_gone(self, title_regex, timeout=20.0):
        deadline = time.monotonic() + timeout
        while self.windows(title_regex):
            if time.monotonic() > deadline:
                raise E2eError(f"window '{title_regex}' still there after {timeout} s")
            time.sleep(0.1)

    def title(self, window):
        return self.xdotool("getwindowname", window).rstrip("\n")

    def visible_titles(self):
        return [self.title(w) for w in self.windows(".", visible=True)
                if self.xdotool("getwindowname", w, check=False).strip()]

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def focus(self, window):
        if self.wm:
            self.xdotool("windowactivate", "--sync", window, check=False, timeout=5)
        self.xdotool("windowfocus", "--sync", window, timeout=5)

    def key(self, *keys, window=None, delay_ms=30):
        """Key strokes as xdotool names them ("ctrl+o", "Return", "alt+f")."""
        if window is not None:
            self.focus(window)
        self.xdotool("key", "--delay", delay_ms, *keys)

    def type(self, text, window=None, delay_ms=12):
        if window is not None:
            self.focus(window)
        self.xdotool("type", "--delay", delay_ms, "--", text)

    def click(self, window, x, y, button=1, repeat=1):
        """Click at (x, y) relative to the window's top-left corner."""
        self.xdotool("mousemove", "--sync", "--window", window, x, y)
        self.xdotool("click", "--repeat", repeat, button)

    def move(self, window, x, y):
        self.xdotool("mousemove", "--sync", "--window", window, x, y)

    def close_window(self, window):
        """Ask the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
        _send_delete_window(self.display, window)

    def file_dialog(self, path, title_regex="Open|Save|Load|Browse", timeout=20.0):
        """Type a full path into the file dialog that is (or is about to be) shown and accept."""
        win = self.wait_window(title_regex, timeout=timeout)
        self.wait_ready(win)
        # The file name field has the focus when a file dialog opens: replace its text.
        self.xdotool("key", "ctrl+a", "BackSpace")
        self.type(path)
        self.xdotool("key", "Return")
        return win

    def focused(self):
        """The window that has the keyboard focus (0 for none)."""
        return int(self.xdotool("getwindowfocus", check=False, timeout=5).strip() or 0)

    def wait_focus(self, window, timeout=10.0):
        """Until `window` has the keyboard focus."""
        wait_until(lambda: self.focused() == int(window), timeout,
                   lambda: f"window {window} ({self._name(window)}) has no focus; focus on "
                           f"{self.focused()} ({self._name(self.focused())})")

    def _name(self, window):
        return self.xdotool("getwindowname", window, check=False, timeout=5).strip()

    def viewable(self, window):
        """Whether the window exists and is mapped."""
        res = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True,
                             text=True, timeout=10)
        return res.returncode == 0 and "IsViewable" in res.stdout

    def wait_closed(self, window, timeout=10.0):
        """Until that window (by id, whatever its title) is destroyed or unmapped."""
        _need("xwininfo")
        wait_until(lambda: not self.viewable(window), timeout,
                   f"window {window} ({self._name(window)}) still shown after {timeout} s")

    def grab(self, rect):
        """The RGB bytes of a screen rectangle (x, y, width, height), 3 bytes a pixel."""
        x, y, w, h = rect
        _need("import")
        res = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                              f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True, timeout=30)
        if res.returncode != 0 or len(res.stdout) != w * h * 3:
            raise E2eError(f"grab of {rect} failed: {res.stderr.decode(errors='replace')}")
        return res.stdout

    def colour_at(self, x, y):
        """The (r, g, b) of one screen pixel."""
        return tuple(self.grab((x, y, 1, 1)))

    def wait_colour(self, x, y, colour, timeout=10.0, what=None):
        """Until the screen pixel (x, y) has that colour (or, with `colour` a function of the
        (r, g, b), until it gives true)."""
        test = colour if callable(colour) else (lambda seen: seen == tuple(colour))
        seen = []

        def check():
            seen[:] = [self.colour_at(x, y)]
            return test(seen[0])
        wait_until(check, timeout, lambda: f"{what or f'colour {colour}'} at ({x}, {y}) not within "
                                           f"{timeout} s: {seen[0] if seen else None}")

    def wait_changed(self, rect, before, timeout=10.0, what="a repaint"):
        """The pixels of `rect` once they differ from `before` (an earlier grab of it)."""
        def changed():
            now = self.grab(rect)
            return now if now != before else None
        return wait_until(changed, timeout, f"{what}: the screen at {rect} unchanged after {timeout} s")

    def screen_rect(self, window):
        """The part of the window on the screen, (x, y, width, height), for grab."""
        x, y, w, h = self.geometry(window)
        width, height = (int(n) for n in SCREEN.split("x")[:2])
        left, top = max(x, 0), max(y, 0)
        rect = (left, top, min(x + w, width) - left, min(y + h, height) - top)
        expect(rect[2] > 0 and rect[3] > 0, f"window {window} at {(x, y, w, h)} lies off the screen")
        return rect

    def wait_drawn(self, window, timeout=10.0):
        """The window's pixels (of its screen_rect) once it is drawn (not of one colour) and two
        grabs agree."""
        rect = self.screen_rect(window)

        def drawn(pixels):
            return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 1
        return wait_stable(lambda: self.grab(rect), timeout, f"window {window} drawn", accept=drawn)

    def wait_ready(self, window, timeout=10.0):
        """Focus the window, then wait until it has the focus and is drawn: keys typed next reach
        the field a dialog focuses when it opens."""
        self.focus(window)
        self.wait_focus(window, timeout)
        self.wait_drawn(window, timeout)

    def clipboard(self, target="text/plain"):
        """What another program reads from the clipboard as `target` (b"" when nothing)."""
        _need("xclip")
        return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], env=self.env,
                              capture_output=True, timeout=10).stdout

    def wait_clipboard(self, accept, target="text/plain", timeout=10.0, what="the clipboard"):
        """The clipboard's bytes as `target` once `accept` gives true for them."""
        seen = []

        def check():
            seen[:] = [self.clipboard(target)]
            return seen[0] if accept(seen[0]) else None
        return wait_until(check, timeout, lambda: f"{what} not within {timeout} s; it holds "
                                                  f"{seen[0][:200] if seen else None!r}")

    def screenshot(self, name):
        """A PNG of the whole screen in the artifacts directory (or the session root)."""
        folder = self.artifacts or self.root
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"{name}.png")
        _need("import")
        res = subprocess.run(["import", "-display", self.display, "-window", "root", path],
                             env=self.env, capture_output=True, timeout=30)
        if res.returncode != 0:
            raise E2eError(f"screenshot failed: {res.stderr.decode(errors='replace')}")
        return path


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


def _send_delete_window(display, window):
    """The WM_DELETE_WINDOW client message, through libX11 (xdotool only destroys windows)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise E2eError(f"cannot open display {display}")
    try:
        event = _XEvent()
        event.xclient.type = 33   # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0   # CurrentTime
        if not x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event)):
            raise E2eError("XSendEvent failed")
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


def wait_for_file(path, timeout=10.0, settle=0.25, poll=0.05):
    """The bytes of `path` once it exists and its size and modification time have stayed the same
    for `settle` seconds; E2eError when that does not happen within `timeout`."""
    deadline = time.monotonic() + timeout
    last = None
    since = None
    while time.monotonic() < deadline:
        try:
            st = os.stat(path)
            now = (st.st_size, st.st_mtime_ns, st.st_ino)
        except FileNotFoundError:
            now = None
        if now is not None and now == last:
            if time.monotonic() - since >= settle:
                with open(path, "rb") as f:
                    return f.read()
        else:
            last, since = now, time.monotonic()
        time.sleep(poll)
    if last is None:
        raise E2eError(f"{path} was not written within {timeout} s")
    raise E2eError(f"{path} kept changing for {timeout} s")


def wait_until(predicate, timeout=10.0, what="the condition", poll=0.1):
    """The first true value `predicate` gives; E2eError when none comes within `timeout` seconds.
    `what` says what was awaited: a string, or a function giving one (called at the deadline, so
    it can tell the state last seen)."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2eError(what() if callable(what) else f"{what}: not within {timeout} s")
        time.sleep(poll)


def wait_stable(read, timeout=10.0, what="a steady value", accept=lambda value: True, poll=0.1):
    """A value `read` gives twice in a row (`poll` seconds apart) that `accept` takes: a window
    that has stopped moving, a repaint that has finished."""
    last = []

    def steady():
        now = read()
        hit = bool(last) and now == last[0] and accept(now)
        last[:] = [now]
        return hit
    wait_until(steady, timeout, lambda: f"{what}: not steady within {timeout} s; last "
                                        f"{repr(last[0])[:200] if last else None}", poll)
    return last[0]


def expect(condition, message):
    if not condition:
        raise E2eError(message)


def expect_eq(actual, expected, what="value"):
    if actual != expected:
        raise E2eError(f"{what}: expected {expected!r}, got {actual!r}")


def _ready_in_display(window, timeout):
    """wait_ready for a shell test, on the display and bus its session already set."""
    s = Session(wm=os.environ.get("PIXVAL_E2E_WM") == "1", timeout=0)
    s.display, s.env = os.environ.get("DISPLAY", ""), dict(os.environ)
    try:
        s.wait_ready(window, timeout)
        return 0
    except E2eError as err:
        print(f"e2e: {err}", file=sys.stderr)
        return 1


def _main(argv):
    parser = argparse.ArgumentParser(description="run a command in a private X and D-Bus session")
    sub = parser.add_subparsers(dest="cmd", required=True)
    run = sub.add_parser("run", help="run COMMAND with DISPLAY, D-Bus and a temporary home set")
    run.add_argument("--wm", action="store_true", help="start openbox as window manager")
    run.add_argument("--timeout", type=float, default=240, help="seconds before the session ends")
    run.add_argument("--keep", action="store_true", help="keep the temporary directories")
    run.add_argument("command", nargs=argparse.REMAINDER)
    close = sub.add_parser("close", help="ask a window of $DISPLAY to close (WM_DELETE_WINDOW)")
    close.add_argument("window", type=int)
    ready = sub.add_parser("ready", help="focus a window of $DISPLAY, wait until focused and drawn")
    ready.add_argument("window", type=int)
    ready.add_argument("--timeout", type=float, default=10)
    opts = parser.parse_args(argv)
    if opts.cmd == "ready":
        return _ready_in_display(opts.window, opts.timeout)
    if opts.cmd == "close":
        try:
            _send_delete_window(os.environ.get("DISPLAY", ""), opts.window)
            return 0
        except E2eError as err:
            print(f"e2e: {err}", file=sys.stderr)
            return 1
    command = opts.command[1:] if opts.command[:1] == ["--"] else opts.command
    if not command:
        parser.error("no command given")
    try:
        with Session(wm=opts.wm, timeout=opts.timeout, keep=opts.keep) as s:
            env = dict(s.env)
            env.update(PIXVAL_E2E_ROOT=s.root, PIXVAL_E2E_WORK=s.work,
                       PIXVAL_E2E_HARNESS=os.path.dirname(os.path.abspath(__file__)),
                       PIXVAL_E2E_WM="1" if opts.wm else "0")
            proc = s._spawn("test", command, env=env)
            return proc.wait()
    except E2eError as err:
        print(f"e2e: {err}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(_main(sys.argv[1:]))
