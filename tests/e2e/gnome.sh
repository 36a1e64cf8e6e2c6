# GNOME Shell on Wayland, headless, with the program through XWayland: a
# private session and system bus, settings in a keyfile, and a small
# extension in the session's own HOME that hides the overview at start (as
# after a login) and opens the shell's screenshot and Eval interfaces.
# Sourced by the e2e runner. desk_start LOGDIR exports DISPLAY, XAUTHORITY,
# WAYLAND_DISPLAY and the buses; desk_stop ends what it started.

desk_name=gnome
desk_command=gnome-shell
desk_pids=()
desk_minimizes=yes

desk_stop() {
    local i
    for ((i = ${#desk_pids[@]} - 1; i >= 0; i--)); do
        kill "${desk_pids[i]}" 2>/dev/null && wait "${desk_pids[i]}" 2>/dev/null
    done
    desk_pids=()
}

# desk_bus PATH: a private bus listening there. The shell wants a system bus
# as well as a session bus; a session-type daemon serves as both.
desk_bus() {
    local pid
    pid=$(dbus-daemon --session --address="unix:path=$1" --fork --print-pid=1) || return 1
    # Forked: not our child, so desk_stop kills it without waiting.
    desk_pids+=("$pid")
}

desk_extension() {
    local ext=$HOME/.local/share/gnome-shell/extensions/e2e@kestravoln
    mkdir -p "$ext" "$HOME/.config/glib-2.0/settings"
    cat >"$ext/metadata.json" <<'JSON'
{ "uuid": "e2e@kestravoln", "name": "e2e", "description": "test session",
  "shell-version": ["43"] }
JSON
    cat >"$ext/extension.js" <<'JS'
const Main = imports.ui.main;
function init() {}
function enable() {
    global.context.unsafe_mode = true;
    if (Main.layoutManager._startingUp)
        Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
    else
        Main.overview.hide();
}
function disable() {}
JS
    cat >"$HOME/.config/glib-2.0/settings/keyfile" <<'INI'
[org/gnome/shell]
enabled-extensions=['e2e@kestravoln']
disable-user-extensions=false
welcome-dialog-last-shown-version='99'
INI
}

# desk_eval JS: runs JS in the shell and prints its result.
desk_eval() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1"
}

desk_start() {
    local logs=$1 rt shell _ xw
    rt=$logs/runtime
    mkdir -p "$rt" "$logs/home"
    chmod 700 "$rt"
    export E2E_DESK_RUNTIME=$rt HOME=$logs/home XDG_CONFIG_HOME=$logs/home/.config XDG_DATA_HOME=$logs/home/.local/share \
        XDG_CACHE_HOME=$logs/home/.cache XDG_RUNTIME_DIR=$rt \
        GSETTINGS_BACKEND=keyfile XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
        NO_AT_BRIDGE=1
    desk_extension
    desk_bus "$rt/bus" || { echo "no session bus"; return 1; }
    desk_bus "$rt/sysbus" || { echo "no system bus"; return 1; }
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$rt/bus DBUS_SYSTEM_BUS_ADDRESS=unix:path=$rt/sysbus
    export WAYLAND_DISPLAY=e2e-wayland
    # mutter creates the X socket folder under our umask and then refuses it
    # as not writable for all; on a fresh machine make it as X servers do.
    if [ ! -d /tmp/.X11-unix ]; then
        mkdir -m 1777 /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
    fi
    gnome-shell --wayland --headless --virtual-monitor 1280x800 --wayland-display "$WAYLAND_DISPLAY" \
        >"$logs/gnome-shell.log" 2>&1 &
    shell=$!
    desk_pids+=("$shell")
    for _ in $(seq 300); do
        grep -q 'Using public X11 display' "$logs/gnome-shell.log" && break
        kill -0 "$shell" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$logs/gnome-shell.log" | head -1)
    if [ -z "$DISPLAY" ]; then
        echo "gnome-shell did not start XWayland$(x_displays_why 0 49) (see $logs/gnome-shell.log)"
        return 1
    fi
    xw=$(ps -o args= --ppid "$shell" | grep -m1 Xwayland)
    export DISPLAY XAUTHORITY=$(sed -n 's/.* -auth \([^ ]*\).*/\1/p' <<<"$xw")
    # By its full path, so clients find it whatever their runtime folder.
    export WAYLAND_DISPLAY=$rt/$WAYLAND_DISPLAY
    # Ready once the start-up animation is over and the overview has gone.
    for _ in $(seq 300); do
        if [ "$(desk_eval 'Main.layoutManager._startingUp || Main.overview.visible' 2>/dev/null)" = "(true, 'false')" ]; then
            # The banner about unsafe mode would cover the top of the screen.
            desk_eval 'Main.messageTray.getSources().forEach(s => s.destroy())' >/dev/null
            return 0
        fi
        kill -0 "$shell" 2>/dev/null || break
        sleep 0.1
    done
    echo "gnome-shell did not come up with the overview hidden (see $logs/gnome-shell.log)"
    return 1
}

# desk_screenshot PNG: the whole stage, X11 and Wayland windows alike.
desk_screenshot() {
    gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}

# desk_focused WIN: yes when the window manager says the X11 window has the
# focus (XWayland's own input focus reads wrongly under mutter).
desk_focused() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FOCUSED && echo yes || echo no
}

# desk_focus_wayland APP_ID: gives the focus to a native Wayland window.
desk_focus_wayland() {
    desk_eval "global.get_window_actors().map(a => a.meta_window)
        .find(w => w.get_wm_class() == '$1').activate(global.get_current_time())" >/dev/null
}

# desk_wayland_focused APP_ID: yes when that Wayland window has the focus.
desk_wayland_focused() {
    [ "$(desk_eval "global.display.focus_window != null && global.display.focus_window.get_wm_class() == '$1'")" \
        = "(true, 'true')" ] && echo yes || echo no
}

# desk_watch_frames: from now on the shell notes, for each showing of a
# window of the program (a new one, or one unminimized), whether the first
# frame it drew of it came from pixels the program sent since: "fresh", or
# from what it held from before: "stale".
desk_watch_frames() {
    desk_eval '
if (global._kvFrames) { global.stage.disconnect(global._kvFrames[0]); global.display.disconnect(global._kvFrames[1]); }
global._kvFirstFrames = [];
global._kvFrames = [global.stage.connect("after-paint", () => {
    for (const a of global.get_window_actors()) {
        const w = a.meta_window, t = a.get_texture();
        if (a._kvFresh === undefined || a._kvTold || !a.visible || w.minimized || !t || !t.get_texture()) continue;
        a._kvTold = true;
        global._kvFirstFrames.push(a._kvFresh ? "fresh" : "stale");
    }
}), global.display.connect("window-created", (d, w) => {
    const a = w.get_compositor_private();
    if (!a || w.get_wm_class() != "Kestravoln") return;
    a._kvFresh = false;
    a.connect("damaged", () => { a._kvFresh = true; });
    w.connect("notify::minimized", () => { a._kvFresh = false; a._kvTold = false; });
})];' >/dev/null
}

# desk_first_frames: what desk_watch_frames noted, one word a showing.
desk_first_frames() {
    desk_eval 'global._kvFirstFrames.join(" ")' | sed -n "s/^(true, '\"\(.*\)\"')$/\1/p"
}

# desk_notices: the shell's notifications, title and text, one a line.
desk_notices() {
    desk_eval 'Main.messageTray.getSources().flatMap(s => s.notifications.map(n => n.title + ": " + n.bannerBodyText)).join("\n")' |
        sed -n "s/^(true, '\"\(.*\)\"')$/\1/p" | sed 's/\\n/\n/g'
}

# desk_type KEYS DELAY_MS: that many keys typed into the focused window by
# the shell's own virtual keyboard, one every DELAY_MS, on the shell's clock;
# returns once they are typed.
desk_type() {
    desk_eval "const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
        const kb = Clutter.get_default_backend().get_default_seat()
            .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        let left = $1;
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, $2, () => {
            const t = GLib.get_monotonic_time();
            kb.notify_keyval(t, Clutter.KEY_e, Clutter.KeyState.PRESSED);
            kb.notify_keyval(t + 50, Clutter.KEY_e, Clutter.KeyState.RELEASED);
            return --left > 0;
        });" >/dev/null
    sleep "$(awk "BEGIN { print $1 * $2 / 1000 + 0.2 }")"
}
