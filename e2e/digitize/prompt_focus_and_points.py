"""Under a window manager, in the real program: the step prompt leaves the focus with the main
window and Escape there cancels; a cancelled value dialog answered Cancel at the save question
asks for the same point again; Backspace and Delete take points back; the zoom has its pane; Copy
All Data fills the clipboard and Save As writes CSV; the magnifier and the help viewer lie inside
the screen."""
import os
import re
import subprocess
import time

from pixval_e2e import Session, expect, expect_eq, wait_for_file, wait_stable, wait_until
from digitize_lib import add_point, answer, bmp_file, load, marker_on_screen, right_click_screen, write

# Picture pixels, one graph unit a pixel: origin (40, 260) = (0, 0), X limit (240, 260) = 200,
# Y limit (40, 160) = 100. Low on the picture, away from the prompt at the screen's corner.
MARKERS = [
    {"at": (40, 260), "colour": (17, 201, 93)},
    {"at": (240, 260), "colour": (201, 93, 17)},
    {"at": (40, 160), "colour": (93, 17, 201)},
    {"at": (80, 220), "colour": (23, 151, 231)},   # 40, 40: deleted with Delete
    {"at": (120, 200), "colour": (231, 23, 151)},  # 80, 60: kept
    {"at": (160, 240), "colour": (151, 231, 23)},  # 120, 20: removed with Backspace
]
SCREEN = (1280, 1024)


def tool(s, *argv):
    return subprocess.run(argv, env=s.env, capture_output=True, text=True, timeout=10).stdout


def active(s):
    return int(s.xdotool("getactivewindow", check=False).strip() or 0)


def frame(s, window):
    """The window with the frame the window manager put around it: (x, y, width, height)."""
    info = tool(s, "xwininfo", "-id", str(window))
    x, y, w, h = (int(re.search(rf"{k}:\s+(-?\d+)", info).group(1))
                  for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    numbers = [int(n) for n in re.findall(r"\d+", tool(s, "xprop", "-id", str(window),
                                                         "_NET_FRAME_EXTENTS").split("=", 1)[-1])]
    left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)
    return x - left, y - top, w + left + right, h + top + bottom


def on_screen(rect):
    x, y, w, h = rect
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


def magnifier(s):
    """The magnifier's window on the screen, (x, y, width, height), or None while none is shown."""
    for line in tool(s, "xwininfo", "-root", "-tree").splitlines():
        m = re.search(r"\b248x268\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", line)
        if m:
            state = tool(s, "xwininfo", "-id", line.split()[0])
            if "IsViewable" in state:
                return int(m.group(1)), int(m.group(2)), 248, 268
    return None


def clipboard(s):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/plain"], env=s.env,
                          capture_output=True, timeout=5).stdout


def blue_at(s, pos):
    """Whether the pixel right of a data point's centre is its blue cross."""
    grab = subprocess.run(["import", "-display", s.display, "-window", "root", "-crop",
                           f"1x1+{pos[0] + 4}+{pos[1]}", "-depth", "8", "txt:-"],
                          env=s.env, capture_output=True, text=True, timeout=30).stdout
    return "#0000FF" in grab.upper()


with Session() as s:
    picture = write(os.path.join(s.work, "plot.bmp"), bmp_file(300, 300, MARKERS))
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    expect_eq(tool(s, "xprop", "-id", str(win), "WM_CLASS").split("=", 1)[-1].split(",")[-1].strip(),
              '"pixval"', "the window class the desktop entry's StartupWMClass names")

    # The prompt appears without taking the focus; Escape in the main window cancels.
    win = load(s, win, picture, app)
    prompt = s.wait_window("^Pixval$", proc=app)
    # Nothing marks the end of the window manager's focus changes for a new window, and what is
    # checked is that the focus stays: a pause, then the check.
    time.sleep(0.5)
    expect_eq(active(s), win, "the active window while the prompt is shown")
    s.screenshot("prompt-without-focus")
    s.xdotool("key", "Escape")   # to the focused window, not to the prompt
    s.wait_gone("^Pixval$")
    s.wait_window("^Pixval - Untitled$", proc=app)

    # Cancel in a value dialog, then Cancel at the save question: the same point is asked again.
    win = load(s, win, picture, app)
    where = [marker_on_screen(s, m) for m in MARKERS]
    s.key("ctrl+c", window=win)
    s.key("ctrl+v", window=win)   # a pasted picture is a change to save
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, where[0])
    answer(s, "Origin X and Y", ["0", "0"], app)
    s.wait_window("^Pixval$", proc=app)
    wait_until(lambda: active(s) == win, 10, lambda: f"active after the value dialog: {s.title(active(s))}")
    right_click_screen(s, where[1])
    dialog = s.wait_window("^X Axis Limit$", proc=app)
    s.key("Escape", window=dialog)
    box = s.wait_window("^PIXVAL Windows Application$", proc=app)   # "Save Changes to ...?"
    s.wait_focus(box)
    s.xdotool("key", "Escape")   # Cancel: the box has the focus
    s.wait_gone("^PIXVAL Windows Application$")
    prompt = s.wait_window("^Pixval$", proc=app)
    s.screenshot("prompt-again-after-cancel")
    s.xdotool("mousemove", "--sync", where[1][0] + 40, where[1][1] - 40)  # --sync waits for a move
    right_click_screen(s, where[1])
    answer(s, "X Axis Limit", ["200"], app)
    s.wait_window("^Pixval$", proc=app)
    right_click_screen(s, where[2])
    answer(s, "Y Axis Limit", ["100"], app)
    settings = s.wait_window("^Plot Axes Settings$", proc=app)
    s.key("Return", window=settings)
    s.wait_gone("^Plot Axes Settings$")
    wait_until(lambda: not s.windows("^Pixval$"), 10, lambda: "the prompt is still shown")

    # Three points; Backspace takes the newest back, Delete the one under the pointer.
    for pos in where[3:]:
        add_point(s, pos)
    wait_until(lambda: all(blue_at(s, p) for p in where[3:]), 10, lambda: "three blue crosses")
    s.focus(win)
    s.xdotool("key", "BackSpace")
    wait_until(lambda: not blue_at(s, where[5]), 10, lambda: "the newest cross is still there")
    s.xdotool("mousemove", "--sync", where[3][0] + 3, where[3][1] - 2)
    s.xdotool("key", "Delete")
    wait_until(lambda: not blue_at(s, where[3]), 10, lambda: "the cross under the pointer is still there")
    expect(blue_at(s, where[4]), "the point in between stays")
    s.screenshot("points-removed")

    # The zoom's pane after Ctrl+=.
    s.xdotool("mousemove", "--sync", where[4][0], where[4][1])
    view = s.screen_rect(win)
    before = s.grab(view)
    s.xdotool("key", "ctrl+equal")
    s.wait_changed(view, before, what="the window redrawn at 200 %")
    s.screenshot("zoom-pane-200")

    # The magnifier beside the pointer, clear of it and inside the screen, also where the main
    # window reaches past the screen's right and bottom edges.
    s.xdotool("key", "F9")
    placed = None
    for move_to, pointer in ((None, (where[4][0] + 20, where[4][1] + 10)), ((700, 100), (1200, 500)),
                             ((700, 400), (1200, 1000))):
        if move_to is not None:
            s.xdotool("windowmove", "--sync", win, *move_to, check=False)
            wait_stable(lambda: frame(s, win), what="the window manager moving the main window")
        s.xdotool("mousemove", pointer[0] - 5, pointer[1] - 5)
        s.xdotool("mousemove", "--sync", *pointer)
        # The magnifier of the pointer's last place may still be shown: wait for it to move.
        before = placed
        wait_until(lambda: magnifier(s) not in (None, before), 10, lambda: f"no magnifier moved for {pointer}")
        placed = wait_stable(lambda: magnifier(s), what=f"the magnifier for {pointer}")
        expect(on_screen(placed), f"the magnifier at {pointer} lies on the screen: {placed}")
        dx = max(placed[0] - pointer[0], 0, pointer[0] - (placed[0] + placed[2]))
        dy = max(placed[1] - pointer[1], 0, pointer[1] - (placed[1] + placed[3]))
        expect(dx * dx + dy * dy >= 248 * 248, f"the magnifier at {placed} clear of the pointer at {pointer}")
        s.screenshot(f"magnifier-{pointer[0]}-{pointer[1]}")
    s.xdotool("key", "F9")

    # Save As the data file: the one point left.
    out = os.path.join(s.work, "left.txt")
    s.key("alt+f", window=win)
    s.key("a")
    s.file_dialog(out)
    expect_eq(wait_for_file(out), b"80  60\r\n", "the data file after Backspace and Delete")

    # Copy All Data, as another program reads the clipboard; Save As the CSV type, chosen in the
    # dialog's type list (Tab from the name, Down), gives the typed name its extension.
    win = s.wait_window("^Pixval - LEFT.TXT$", proc=app)
    s.key("ctrl+shift+c", window=win)
    wait_until(lambda: clipboard(s) == b"X\tY\r\n80\t60\r\n", 10, lambda: f"the clipboard holds {clipboard(s)!r}")
    s.key("alt+f", window=win)
    s.key("a")
    dialog = s.wait_window("^File Save As$", proc=app)
    s.wait_ready(dialog)
    s.xdotool("key", "ctrl+a", "BackSpace")
    s.type(os.path.join(s.work, "left"))
    s.xdotool("key", "--delay", "100", "Tab", "Down")
    s.screenshot("save-as-csv")
    s.xdotool("key", "Return")
    expect_eq(wait_for_file(os.path.join(s.work, "left.CSV")), b"X,Y\r\n80,60\r\n", "the CSV file")

    # The help viewer opens whole on the screen.
    win = s.wait_window("^Pixval - LEFT.CSV$", proc=app)
    s.key("F1", window=win)
    viewer = s.wait_window("^Pixval Help$", proc=app)
    wait_until(lambda: frame(s, viewer)[2] > 100, 10, lambda: "the viewer is not framed")
    wait_stable(lambda: frame(s, viewer), what="the window manager placing the help viewer")
    expect(on_screen(frame(s, viewer)), f"the help viewer lies on the screen: {frame(s, viewer)}")
    s.screenshot("help-viewer")
    s.close_window(viewer)
    s.wait_gone("^Pixval Help$")
    s.close_window(win)
    expect_eq(s.wait_exit(app, 20), 0, "exit status after closing the window")
