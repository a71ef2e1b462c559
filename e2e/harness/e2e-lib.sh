# Shell helpers for end-to-end tests run by `pixval_e2e.py run` (DISPLAY, the D-Bus session and a
# temporary HOME are already set). Source it:  . "$PIXVAL_E2E_HARNESS/e2e-lib.sh"
# Every wait is bounded; a failed step prints why and exits 1 (the harness then cleans up).

E2E_WORK=${PIXVAL_E2E_WORK:-$PWD}

e2e_fail() {
    echo "e2e: FAIL: $*" >&2
    e2e_shot failure >/dev/null 2>&1 || true
    exit 1
}

# e2e_wait_window REGEX [SECONDS]  -> prints the id of the first visible window whose title matches
e2e_wait_window() {
    _re=$1; _limit=${2:-20}
    _end=$(( $(date +%s) + _limit ))
    while :; do
        _id=$(xdotool search --onlyvisible --name "$_re" 2>/dev/null | head -n 1)
        [ -n "$_id" ] && { echo "$_id"; return 0; }
        [ "$(date +%s)" -ge "$_end" ] && { echo "e2e: no window '$_re' within ${_limit}s" >&2; return 1; }
        sleep 0.1
    done
}

# e2e_wait_gone REGEX [SECONDS]
e2e_wait_gone() {
    _re=$1; _limit=${2:-20}
    _end=$(( $(date +%s) + _limit ))
    while xdotool search --onlyvisible --name "$_re" >/dev/null 2>&1; do
        [ "$(date +%s)" -ge "$_end" ] && { echo "e2e: window '$_re' still there after ${_limit}s" >&2; return 1; }
        sleep 0.1
    done
}

# e2e_wait_exit PID [SECONDS]  -> returns the program's exit status, 124 when it does not end in time
e2e_wait_exit() {
    _pid=$1; _limit=${2:-20}
    _end=$(( $(date +%s) + _limit ))
    while kill -0 "$_pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$_end" ]; then
            kill -9 "$_pid" 2>/dev/null
            echo "e2e: process $_pid did not exit within ${_limit}s" >&2
            return 124
        fi
        sleep 0.1
    done
    wait "$_pid"
}

e2e_title() { xdotool getwindowname "$1"; }

e2e_focus() {
    [ "${PIXVAL_E2E_WM:-0}" = 1 ] && timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null
    timeout 5 xdotool windowfocus --sync "$1"
}

# e2e_key WINDOW KEY...   (xdotool key names: ctrl+o Return alt+f)
e2e_key() { _w=$1; shift; e2e_focus "$_w" && timeout 15 xdotool key --delay 30 "$@"; }

# e2e_type WINDOW TEXT
e2e_type() { e2e_focus "$1" && timeout 30 xdotool type --delay 12 -- "$2"; }

# e2e_click WINDOW X Y [BUTTON]   (relative to the window's top-left corner)
e2e_click() {
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" && timeout 5 xdotool click "${4:-1}"
}

# e2e_close WINDOW  asks the window to close, as a window manager's close button does
e2e_close() { timeout 10 python3 "$PIXVAL_E2E_HARNESS/pixval_e2e.py" close "$1"; }

# e2e_ready WINDOW [SECONDS]  focuses the window and waits until it has the focus and is drawn
e2e_ready() { timeout $(( ${2:-10} + 20 )) python3 "$PIXVAL_E2E_HARNESS/pixval_e2e.py" ready --timeout "${2:-10}" "$1"; }

# e2e_file_dialog PATH [TITLE-REGEX]  types a full path into the file dialog and accepts it
e2e_file_dialog() {
    _w=$(e2e_wait_window "${2:-Open|Save|Load|Browse}") || return 1
    e2e_ready "$_w" || return 1
    timeout 5 xdotool key ctrl+a BackSpace && timeout 30 xdotool type --delay 12 -- "$1" \
        && timeout 5 xdotool key Return
}

# e2e_shot NAME  -> a PNG of the screen in $PIXVAL_E2E_ARTIFACTS (or the work directory)
e2e_shot() {
    _dir=${PIXVAL_E2E_ARTIFACTS:-$E2E_WORK}
    mkdir -p "$_dir" && timeout 30 import -display "$DISPLAY" -window root "$_dir/$1.png" && echo "$_dir/$1.png"
}
