#!/usr/bin/env python3
"""The staged installation set installed on a desktop: progman serves PROGMAN while the real
installer runs with its default destination c:\\pixval (the home directory's pixval folder). The
application menu then holds a Pixval group whose entries start the installed programs on the
installed files. The digitizer started from its entry's command with nothing of the build on PATH
shows its window: the installer copied the grid module beside it. F1 there opens the main window's
topic of the installed help file in the viewer the installer copied beside it too, and the help
entry turns the open viewer to the contents."""

import os
import shutil
import subprocess
import time

from pixval_e2e import Session, expect, expect_eq

SET = ["install", "pixval.exe", "pixval.hlp", "pixval.wri", "readme.txt", "license.wri", "register.txt", "grid.vbx",
       "winhelp"]
TITLE = "^Pixval Install -  $"


def button_centre(x, y, w=50, h=14):
    """A control's centre in pixels from its dialog units (1.5 px across, 13/8 px down)."""
    return int((x + w / 2) * 1.5), int((y + h / 2) * 13 / 8)


def entry_keys(path):
    keys, main = {}, False
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("["):
                main = line == "[Desktop Entry]"
            elif main and "=" in line:
                key, value = line.split("=", 1)
                keys[key] = value
    return keys


def exec_argv(value):
    """An Exec value as the desktop-entry rules read it: string escapes, then quoted arguments."""
    line, i = "", 0
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\":
            line += escapes[value[i + 1]]
            i += 2
        else:
            line += value[i]
            i += 1
    argv, i = [], 0
    while i < len(line):
        if line[i] == " ":
            i += 1
            continue
        arg = ""
        if line[i] == '"':
            i += 1
            while line[i] != '"':
                if line[i] == "\\":
                    i += 1
                arg += line[i]
                i += 1
            i += 1
        else:
            while i < len(line) and line[i] != " ":
                arg += line[i]
                i += 1
        argv.append(arg.replace("%%", "%"))
    return argv


def wait_owner(s, name, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                             env=s.env, capture_output=True, text=True, timeout=5).stdout
        if "boolean true" in out:
            return
        time.sleep(0.1)
    raise AssertionError(f"{name} has no owner on the session bus")


def shown_topic(s):
    """The topic the running help viewer shows, as it answers on the session bus."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        res = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.pixval.WinHelp",
                              "/org/pixval/WinHelp", "org.pixval.WinHelp.ShownTopic"],
                             env=s.env, capture_output=True, text=True, timeout=5)
        if res.returncode == 0 and "string" in res.stdout:
            return res.stdout.split('string "', 1)[1].rsplit('"', 1)[0]
        time.sleep(0.1)
    raise AssertionError("no help viewer answers on the session bus")


with Session() as s:
    stage = os.environ["PIXVAL_STAGE_DIR"]
    setup = os.path.join(s.work, "Setup")
    os.mkdir(setup)
    for name in SET:
        shutil.copy2(os.path.join(stage, name), os.path.join(setup, name))

    progman = s.start(s.program("progman"))
    wait_owner(s, "org.pixval.Dde.PROGMAN")

    installer = s.start(os.path.join(setup, "install"), cwd=s.work)
    win = s.wait_window(TITLE, proc=installer)
    s.click(win, *button_centre(56, 160))
    box = s.wait_window("^Vektorum Install$", proc=installer)
    s.screenshot("outcome")
    s.key("Return", window=box)
    expect_eq(s.wait_exit(installer), 0, "the installer ends after its message")

    target = os.path.join(s.home, "pixval")
    expect(os.path.isfile(os.path.join(target, "pixval.exe")), f"home holds {os.listdir(s.home)}")
    expect_eq(sorted(os.listdir(target)), sorted(SET[1:]), "the six files, the grid module and the viewer")
    with open(os.path.join(stage, "grid.vbx"), "rb") as a, open(os.path.join(target, "grid.vbx"), "rb") as b:
        expect(a.read() == b.read(), "grid.vbx is copied exactly")

    apps = os.path.join(s.data_home, "applications")
    directory = os.path.join(s.data_home, "desktop-directories", "progman-pixval.directory")
    menu = os.path.join(s.config_home, "menus", "applications-merged", "progman-pixval.menu")
    expect(os.path.isfile(directory), "the group's directory entry")
    expect_eq(entry_keys(directory).get("Name"), "Pixval", "the group's name")
    with open(menu, encoding="utf-8") as f:
        menu_text = f.read()
    expected = {
        "progman-pixval-pixval.desktop": ("Pixval", [os.path.join(target, "pixval.exe")]),
        "progman-pixval-pixval_20help.desktop": ("Pixval Help", [s.program("winhelp"), os.path.join(target, "pixval.hlp")]),
        "progman-pixval-pixval_2ewri.desktop": ("pixval.wri", ["xdg-open", os.path.join(target, "pixval.wri")]),
        "progman-pixval-register_2etxt.desktop": ("register.txt", ["xdg-open", os.path.join(target, "register.txt")]),
        "progman-pixval-readme_2etxt.desktop": ("readme.txt", ["xdg-open", os.path.join(target, "readme.txt")]),
        "progman-pixval-license_2ewri.desktop": ("license.wri", ["xdg-open", os.path.join(target, "license.wri")]),
    }
    expect_eq(sorted(f for f in os.listdir(apps) if f.startswith("progman-pixval-")), sorted(expected),
              "the group's entries")
    entries = {}
    for file, (name, argv) in expected.items():
        keys = entry_keys(os.path.join(apps, file))
        entries[file] = keys
        expect_eq(keys.get("Name"), name, f"Name of {file}")
        expect_eq(exec_argv(keys.get("Exec", "")), argv, f"Exec of {file}")
        expect(f"<Filename>{file}</Filename>" in menu_text, f"{file} is in the group's menu")

    # The digitizer from its entry, nothing of the build on PATH: it finds the grid module the
    # installer put beside it and starts.
    keys = entries["progman-pixval-pixval.desktop"]
    app = s.start(*exec_argv(keys["Exec"]), cwd=keys.get("Path"), env={"PATH": "/usr/bin:/bin"}, name="pixval")
    main = s.wait_window("^Pixval - Untitled$", proc=app)
    s.screenshot("installed-pixval-bare-path")

    # F1 in the main window opens its topic of the installed help file in the viewer beside it.
    s.key("F1", window=main)
    viewer = s.wait_window("^Pixval Help$", proc=app)
    pid = s.xdotool("getwindowpid", viewer).strip()
    expect_eq(os.readlink(f"/proc/{pid}/exe"), os.path.join(target, "winhelp"), "the viewer F1 started")
    expect_eq(shown_topic(s), "0x20002", "the topic F1 shows for the main window")
    s.screenshot("help-main-window")
    s.close_window(main)
    expect_eq(s.wait_exit(app, 20), 0, "the installed digitizer ends when its window closes")
    s.wait_gone("^Pixval Help$")

    # The help entry's viewer shows the contents of the installed help file.
    help_viewer = s.start(*exec_argv(entries["progman-pixval-pixval_20help.desktop"]["Exec"]), name="winhelp")
    viewer = s.wait_window("^Pixval Help$", proc=help_viewer)
    expect_eq(shown_topic(s), "contents", "the topic the help entry shows")
    expect_eq(len(s.windows("^Pixval Help$")), 1, "one help window")
    s.screenshot("help")
    s.close_window(viewer)
    s.wait_gone("^Pixval Help$")
    expect_eq(s.wait_exit(help_viewer, 20), 0, "the help viewer ends when its window closes")

    progman.terminate()
    s.wait_exit(progman)
