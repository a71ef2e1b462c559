"""Started with no display at all, the program says so plainly instead of a toolkit failure."""
import os
import subprocess
import sys

program = os.path.join(os.environ["PIXVAL_BIN_DIR"], "pixval")
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
res = subprocess.run([program], env=env, capture_output=True, text=True, timeout=30)
if res.returncode != 1 or "needs an X display" not in res.stderr or "xvfb-run" not in res.stderr:
    print(f"exit {res.returncode}, stderr: {res.stderr!r}")
    sys.exit(1)
print("ok:", res.stderr.splitlines()[0])
