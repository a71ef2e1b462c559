# Runs under `pixval_e2e.py run`: the shell helpers find, drive and wait for a window.
. "$PIXVAL_E2E_HARNESS/e2e-lib.sh"
[ -n "$DISPLAY" ] || e2e_fail "DISPLAY not set"
case "$HOME" in "$PIXVAL_E2E_ROOT"/*) ;; *) e2e_fail "HOME is not the session's own: $HOME" ;; esac
xmessage -title "shell probe" -buttons "okay:5" -default okay hello &
pid=$!
win=$(e2e_wait_window '^shell probe$') || e2e_fail "no probe window"
[ "$(e2e_title "$win")" = "shell probe" ] || e2e_fail "title"
e2e_ready "$win" || e2e_fail "the probe is not focused and drawn"
[ "$(xdotool getwindowfocus)" = "$win" ] || e2e_fail "focus after e2e_ready"
e2e_key "$win" Return
e2e_wait_exit "$pid" 10
status=$?
[ "$status" -eq 5 ] || e2e_fail "xmessage exit status $status"
e2e_wait_gone '^shell probe$' 5 || e2e_fail "window still shown"
xmessage -title "close probe" hello &
pid=$!
win=$(e2e_wait_window '^close probe$') || e2e_fail "no close probe window"
e2e_close "$win" || e2e_fail "e2e_close failed"
e2e_wait_exit "$pid" 10 >/dev/null 2>&1
e2e_wait_gone '^close probe$' 5 || e2e_fail "closed window still shown"
echo "probe ok"
