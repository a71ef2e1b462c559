"""Edit > Data in the real program: values typed into empty rows through Edit Value, one of them
edited again, a row deleted, OK, then Save As; the data file holds what the table showed."""
import os

from pixval_e2e import Session, expect, expect_eq, wait_for_file

# The OK button of the Edit Data dialog, in the dialog's pixels (template units 150, 222, 56 x 16).
OK_BUTTON = (225 + 42, 361 + 13)


def edit_current_cell(s, dialog, text, app):
    """Edit Value on the current cell: type the new value into Change Data and accept."""
    s.key("alt+e", window=dialog)
    change = s.wait_window("^Change Data$", proc=app)
    s.key("ctrl+a", "BackSpace", window=change)
    s.type(text)
    s.key("Return")
    s.wait_gone("^Change Data$", timeout=10)


def to_grid(s, dialog, *moves):
    """From the OK button (where Edit Value leaves the focus) to the grid, then arrow keys."""
    s.key("Tab", "Tab", *moves, window=dialog)


with Session() as s:
    app = s.start(s.program("pixval"))
    win = s.wait_window("^Pixval - Untitled$", proc=app)
    s.key("alt+e", window=win)
    s.key("d")
    dialog = s.wait_window("^Edit Data$", proc=app)
    s.wait_ready(dialog)

    # Five empty rows: fill (1, 2), (3, 4), (5, _) with the keyboard.
    to_grid(s, dialog)
    edit_current_cell(s, dialog, "1", app)
    to_grid(s, dialog, "Right")
    edit_current_cell(s, dialog, "2", app)
    to_grid(s, dialog, "Down", "Left")
    edit_current_cell(s, dialog, "3", app)
    to_grid(s, dialog, "Right")
    edit_current_cell(s, dialog, "4", app)
    to_grid(s, dialog, "Down", "Left")
    edit_current_cell(s, dialog, "5", app)
    # Edit the first value again, by double-click-free keyboard moves back up.
    to_grid(s, dialog, "Up", "Up")
    edit_current_cell(s, dialog, "1.23456789", app)
    s.screenshot("edited")

    # Delete the second row.
    to_grid(s, dialog, "Down")
    table = s.screen_rect(dialog)
    before = s.wait_drawn(dialog)
    s.key("alt+d", window=dialog)
    s.wait_changed(table, before, what="the table redrawn without the deleted row")
    s.screenshot("deleted")
    s.click(dialog, *OK_BUTTON)
    s.wait_gone("^Edit Data$", timeout=10)

    path = os.path.join(s.work, "points.txt")
    s.key("alt+f", window=win)
    s.key("a")
    s.file_dialog(path)
    expect_eq(wait_for_file(path), b"1.23457  2\r\n5  0\r\n", "the saved points")

    s.key("alt+f", window=win)
    s.key("x")
    expect_eq(s.wait_exit(app, 20), 0, "exit status after File > Exit")
