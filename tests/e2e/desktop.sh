# Starts a private desktop: Xvfb on a free display and openbox with the
# tests' configuration. Sourced by the e2e runner and the idle benchmark.
# desktop_start LOGDIR [WIDTHxHEIGHT] sets DISPLAY; desktop_stop ends what it
# started.

desktop_pids=()

# x_displays_why FIRST LAST: a word on why a desktop that looks for a free X
# display in that range only found none, when that is so: every number has
# an X server's socket or lock file in /tmp.
x_displays_why() {
    local n stale=0 pid
    for ((n = $1; n <= $2; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || return 0
        pid=$(tr -dc '0-9' <"/tmp/.X$n-lock" 2>/dev/null)
        [ -n "$pid" ] && [ ! -d "/proc/$pid" ] && stale=$((stale + 1))
    done
    echo "; it looks for an X display among :$1 to :$2 only, and every one is taken" \
        "($stale of them by lock files in /tmp of X servers that are gone)"
}

desktop_stop() {
    local i p
    for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
        p=${desktop_pids[i]}
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
    done
    desktop_pids=()
}

desktop_start() {
    local logs=$1 size=${2:-1024x768} wm="" _
    # Xvfb picks a free display itself and writes its number to descriptor 1.
    Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp >"$logs/display" 2>"$logs/xvfb.log" &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$logs/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$logs/display" ]; then
        echo "Xvfb did not start (see $logs/xvfb.log)"
        return 1
    fi
    export DISPLAY=":$(head -1 "$logs/display")"
    # Nothing may start a session bus on our behalf.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

    openbox --config-file "$(dirname "${BASH_SOURCE[0]}")/openbox-rc.xml" >"$logs/openbox.log" 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        wm=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')
        [ -n "$wm" ] && return 0
        sleep 0.05
    done
    echo "openbox did not start (see $logs/openbox.log)"
    return 1
}
