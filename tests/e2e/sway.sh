# sway on the headless wlroots backend, with XWayland for the program. sway
# refuses to run as root, so it runs as an unprivileged user in a runtime
# folder of its own; the tests talk to it as root, whom XWayland lets in
# by name. Sourced by the e2e runner.
# desk_start LOGDIR exports DISPLAY, WAYLAND_DISPLAY and SWAYSOCK; desk_stop
# ends what it started.

desk_name=sway
desk_command=sway
desk_pids=()
desk_minimizes=no
desk_user=nobody

desk_runtime=

# A process and everything below it.
desk_tree() {
    local c
    echo "$1"
    for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do desk_tree "$c"; done
}

# sway outlives a signal to the session runner: ask it to exit, then end
# whatever is left of the tree.
desk_stop() {
    local p tree _
    for p in "${desk_pids[@]}"; do
        tree=$(desk_tree "$p")
        SWAYSOCK=$desk_runtime/sway.sock swaymsg exit >/dev/null 2>&1
        for _ in $(seq 30); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill $tree 2>/dev/null
        wait "$p" 2>/dev/null
    done
    desk_pids=()
    [ -n "$desk_runtime" ] && rm -rf "$desk_runtime"
    desk_runtime=
}

desk_start() {
    local logs=$1 rt _ pid as=()
    # Under /tmp, which the desktop's user can reach whatever the build's path.
    rt=$(mktemp -d /tmp/kv-e2e-sway.XXXXXX) || return 1
    desk_runtime=$rt
    mkdir -p "$logs/home"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$desk_user" "$rt"
        as=(runuser -u "$desk_user" --)
    fi
    export E2E_DESK_RUNTIME=$rt HOME=$logs/home XDG_CONFIG_HOME=$logs/home/.config XDG_RUNTIME_DIR=$rt
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    cat >"$rt/config" <<CONF
output HEADLESS-1 resolution 1280x800 background #204060 solid_color
xwayland force
default_border normal
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null && echo "\$WAYLAND_DISPLAY \$DISPLAY" >$rt/env'
CONF
    # The environment is set afresh for the desktop's user.
    "${as[@]}" env -i PATH="$PATH" HOME="$rt" XDG_RUNTIME_DIR="$rt" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        SWAYSOCK="$rt/sway.sock" \
        dbus-run-session -- sway -c "$rt/config" >"$logs/sway.log" 2>&1 &
    pid=$!
    desk_pids+=("$pid")
    for _ in $(seq 200); do
        [ -s "$rt/env" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$rt/env" ]; then
        echo "sway did not start$(x_displays_why 0 32) (see $logs/sway.log)"
        return 1
    fi
    read -r WAYLAND_DISPLAY DISPLAY <"$rt/env"
    # By its full path, so clients find it whatever their runtime folder.
    export WAYLAND_DISPLAY=$rt/$WAYLAND_DISPLAY DISPLAY SWAYSOCK=$rt/sway.sock
    unset XAUTHORITY
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 0x && return 0
        sleep 0.1
    done
    echo "sway's XWayland did not come up${DISPLAY:+ on $DISPLAY}$(x_displays_why 0 32) (see $logs/sway.log)"
    return 1
}

desk_screenshot() { grim "$1"; }

# The compositor's own word on which window has the focus: the focused
# node of its tree, an X11 window by id or a Wayland one by app_id.
desk_focus_node() {
    swaymsg -t get_tree | jq -r '.. | objects | select(.focused? == true) | "\(.window // "") \(.app_id // "")"'
}

desk_focused() {
    [ "$(desk_focus_node | cut -d' ' -f1)" = "$(($1))" ] && echo yes || echo no
}

desk_focus_wayland() { swaymsg "[app_id=$1] focus" >/dev/null; }

desk_wayland_focused() {
    [ "$(desk_focus_node | cut -d' ' -f2)" = "$1" ] && echo yes || echo no
}

# desk_wtype ARGS...: keys for the focused Wayland window. wtype leaves the
# seat with a keymap of only the keys it typed, which XWayland takes for its
# own: keys sent to X11 programs afterwards would go astray, so XWayland's
# keymap is put back.
desk_wtype() {
    local rc=0
    wtype "$@" || rc=$?
    setxkbmap -layout us >/dev/null 2>&1
    return $rc
}

# desk_type KEYS DELAY_MS: that many keys typed into the focused Wayland
# window, one every DELAY_MS; returns once they are typed.
desk_type() { desk_wtype -d "$2" "$(printf 'e%.0s' $(seq "$1"))"; }
