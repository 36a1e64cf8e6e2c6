# Helpers for the end-to-end tests, sourced into each test's own shell.
# E2E_OUT is the test's folder for logs and screenshots; E2E_BUILD the build.

e2e_failures=0
e2e_pids=()

e2e_stop_started() {
    local p
    for p in "${e2e_pids[@]}"; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
    done
    e2e_pids=()
}
trap e2e_stop_started EXIT
trap 'exit 143' TERM INT

fail() {
    echo "FAIL $*"
    e2e_failures=$((e2e_failures + 1))
}

# The test's outcome: 0 when every check held.
e2e_result() {
    echo "checks failed: $e2e_failures"
    [ "$e2e_failures" -eq 0 ]
}

skip() {
    echo "$*"
    exit 77
}

# start NAME COMMAND...: runs it in the background, output in NAME.log;
# its PID lands in START_PID.
start() {
    local name=$1
    shift
    "$@" >"$E2E_OUT/$name.log" 2>&1 &
    START_PID=$!
    e2e_pids+=("$START_PID")
}

# wait_window NAME [SECONDS]: prints the id of the first window with exactly
# that title; fails when none appears in time.
wait_window() {
    local id
    id=$(timeout "${2:-10}" xdotool search --sync --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] || { echo "timeout waiting for window \"$1\"" >&2; return 1; }
    echo "$id"
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, tried every
# 50 ms; false when it has not within SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# program_windows: the ids of the program's visible windows, one a line.
program_windows() { xdotool search --onlyvisible --classname '^kestravoln$' 2>/dev/null; }

# wait_new_window BEFORE [SECONDS]: prints the id of a visible window of the
# program that is not among BEFORE (ids one a line, as program_windows
# prints them) once one shows; fails when none does in time.
wait_new_window() {
    local id deadline=$((SECONDS + ${2:-5}))
    while id=$(program_windows | grep -vxF -f <(printf '%s\n' $1) | tail -1); [ -z "$id" ]; do
        [ $SECONDS -ge "$deadline" ] && { echo "timeout waiting for a new window" >&2; return 1; }
        sleep 0.05
    done
    echo "$id"
}

# wait_title WIN PATTERN [SECONDS]: true once the window's title, as the
# window manager reads it, matches the extended regular expression PATTERN.
wait_title() {
    wait_until "${3:-5}" title_matches "$1" "$2" && return 0
    echo "timeout waiting for the title /$2/ (it reads \"$(net_title "$1")\")" >&2
    return 1
}
title_matches() { net_title "$1" | grep -qE "$2"; }

# wait_focus WIN [SECONDS]: true once WIN has the keyboard focus, so that the
# keys sent next go to it. On a desktop of tests/e2e/desktops its own word
# (desk_focused) counts: XWayland's input focus reads wrongly under mutter.
wait_focus() {
    wait_until "${2:-5}" has_focus "$1" && return 0
    echo "timeout waiting for the focus on $1" >&2
    return 1
}
has_focus() {
    if declare -F desk_focused >/dev/null; then
        [ "$(desk_focused "$1")" = yes ]
    else
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
    fi
}

# wait_placed WIN [SECONDS]: true once the window lies wholly on the screen
# and stays where it is for a tenth of a second: the window manager's
# animation of a restore is over, and a screenshot shows the window.
wait_placed() { wait_until "${2:-5}" placed "$1"; }
placed() {
    local a b WINDOW X Y WIDTH HEIGHT SCREEN screen
    screen=$(xdotool getdisplaygeometry 2>/dev/null)
    a=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    sleep 0.1
    b=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)
    [ "$a" = "$b" ] || return 1
    eval "$a"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "${screen% *}" ] && [ $((Y + HEIGHT)) -le "${screen#* }" ]
}

# wait_gone WIN [SECONDS]: true once WIN is no longer shown (closed or unmapped).
wait_gone() { wait_until "${2:-5}" not_shown "$1"; }
not_shown() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_log FILE PATTERN [SECONDS]: true once a line of FILE matches.
wait_log() {
    local deadline=$((SECONDS + ${3:-5}))
    while ! grep -qE "$2" "$1" 2>/dev/null; do
        [ $SECONDS -ge "$deadline" ] && { echo "timeout waiting for /$2/ in $1"; return 1; }
        sleep 0.05
    done
}

# count_log FILE PATTERN: how many lines match.
count_log() { grep -cE "$2" "$1" 2>/dev/null || true; }

# expect DESCRIPTION ACTUAL EXPECTED
expect() {
    if [ "$2" = "$3" ]; then
        echo "ok   $1"
    else
        fail "$1: got \"$2\", expected \"$3\""
    fi
}

# The window's title and icon text as the window manager reads them.
net_title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
icon_title() { xprop -id "$1" _NET_WM_ICON_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
# Normal, Iconic or Withdrawn, from the window manager's WM_STATE.
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/^[[:space:]]*window state: //p'; }
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && echo yes || echo no; }

# eventually SECONDS CHECK...: the check's answer once it is yes, or its
# last answer when time runs out (focus and state follow a map a little later).
eventually() {
    local deadline=$((SECONDS + $1)) answer
    shift
    until answer=$("$@"); [ "$answer" = yes ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
    echo "$answer"
}

# next_break [OFFSET]: the next break as the static caption of $win tells
# it, in seconds since the epoch, on a clock OFFSET seconds ahead of ours.
next_break() {
    local t at now=$(($(date +%s) + ${1:-0}))
    t=$(net_title "$win" | sed -n 's/^Next Break: //p')
    [ -n "$t" ] || return 1
    at=$(date -d "@$now" +%F)
    at=$(date -d "$at $t" +%s) || return 1
    [ "$at" -lt $((now - 60)) ] && at=$((at + 86400))
    echo "$at"
}

# wait_state WIN STATE [SECONDS]
wait_state() {
    local deadline=$((SECONDS + ${3:-5}))
    while [ "$(wm_state "$1")" != "$2" ]; do
        [ $SECONDS -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# screenshot WIN NAME: prints the path of NAME.png under the test's folder.
screenshot() {
    local png=$E2E_OUT/$2.png
    xwd -id "$1" | convert xwd:- "png:$png"
    echo "$png"
}

# pixel PNG X Y: srgb(r,g,b)
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# wait_pixel WIN X Y COLOUR [SECONDS]: true once the window's pixel at (X, Y)
# reads COLOUR, as pixel prints it: the window has been drawn.
wait_pixel() { wait_until "${5:-5}" pixel_is "$1" "$2" "$3" "$4"; }
pixel_is() { [ "$(pixel "$(screenshot "$1" wait-pixel)" "$2" "$3")" = "$4" ]; }

# program_folder: a copy of the built program in the test's own folder (so its
# settings file and report land there) and a fresh home for it; sets prog and
# home, or skips when the program is not built. The settings file is the
# caller's to write into $prog/kestravo.ini before program_start.
program_folder() {
    local exe=$E2E_BUILD/app/kestravo.exe
    [ -x "$exe" ] || skip "the program is not built"
    home=$E2E_OUT/home
    prog=$E2E_OUT/program
    mkdir -p "$home" "$prog"
    cp "$exe" "$E2E_BUILD"/app/*.dll "$E2E_BUILD"/app/kestravo.hlp "$prog/"
    cp -r "$E2E_BUILD"/app/backend "$prog/"
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home
}

# user_home DIR: a home at DIR/home for a user who cannot write where root
# can: run as root, nobody. Sets home, and as_user, the command that runs as
# that user (empty when not root).
user_home() {
    home=$1/home
    mkdir -p "$home"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$home"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
}

# open_dialog MNEMONIC: the File menu's item by keyboard, in the main window
# $win of program_start; prints the new window's id (the program's windows
# other than the main one).
open_dialog() {
    local before id
    before=$(program_windows)
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    wait_focus "$win" || return 1
    # The program reads its keys in order: the menu takes the second.
    xdotool key alt+f "$1"
    id=$(wait_new_window "$before") && wait_focus "$id" || return 1
    echo "$id"
}

# program_start: starts the program of program_folder; sets program_pid and
# win, the main window's id (empty when none appeared).
program_start() {
    start program "$prog/kestravo.exe"
    program_pid=$START_PID
    win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
}
