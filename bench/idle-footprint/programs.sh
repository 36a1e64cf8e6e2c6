# How each measured program is started with its defaults. Sourced by measure.
# program_start NAME DIR starts it in the session of DIR and sets program_pid;
# program_settled NAME does what the program needs once its first window is up.

program_pid=

program_start() {
    local name=$1 dir=$2
    case $name in
    kestravoln | kestravoln-tray | kestravoln-gnome | kestravoln-sway)
        # Its settings file lives beside the executable: a fresh copy of the
        # program's folder is a fresh user.
        mkdir -p "$dir/bin"
        cp "$kestravoln_dir"/kestravo.exe "$kestravoln_dir"/*.dll "$kestravoln_dir"/kestravo.hlp "$dir/bin/"
        cp -r "$kestravoln_dir"/backend "$dir/bin/"
        "$dir/bin/kestravo.exe" ;;
    workrave) workrave ;;
    safeeyes)
        # It copies its default configuration into a folder it expects to exist.
        mkdir -p "$XDG_CONFIG_HOME/safeeyes/style"
        safeeyes ;;
    rsibreak) rsibreak ;;
    esac >"$dir/program.log" 2>&1 &
    program_pid=$!
}

program_settled() {
    local w
    case $1 in
    rsibreak)
        # The first run greets the user with a dialog; dismiss it as a user would.
        for w in $(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" 2>/dev/null); do
            xdotool windowactivate --sync "$w" key Return 2>/dev/null
        done ;;
    kestravoln | kestravoln-tray | kestravoln-gnome | kestravoln-sway)
        timeout 10 xdotool search --sync --class '^Kestravoln$' >/dev/null ;;
    esac
}

program_installed() {
    case $1 in
    kestravoln | kestravoln-gnome | kestravoln-sway) [ -x "$kestravoln_dir/kestravo.exe" ] ;;
    kestravoln-tray) [ -x "$kestravoln_dir/kestravo.exe" ] && command -v xfce4-panel >/dev/null ;;
    *) command -v "$1" >/dev/null ;;
    esac
}

# tray_start DIR: xfce4-panel with its status tray in the session of DIR,
# outside the measured tree.
tray_start() {
    local conf=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml _
    mkdir -p "$conf"
    cp "$root/tests/e2e/xfce4-panel.xml" "$conf/"
    xfce4-panel --disable-wm-check >"$1/panel.log" 2>&1 &
    extra_pids+=($!)
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
            grep -q 'boolean true' && return 0
        sleep 0.1
    done
    echo "the status tray did not start (see $1/panel.log)"
    return 1
}
