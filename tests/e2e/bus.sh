# A private session bus, a status tray and a notification server for the
# tests of the program's presence on the desktop. Sourced after lib.sh;
# call program_folder first, so that what the bus starts sees the test's home.

# bus_start: the test's own session bus; sets bus_pid.
bus_start() {
    start dbus dbus-daemon --session --nofork --address="unix:path=$E2E_OUT/bus"
    bus_pid=$START_PID
    for _ in $(seq 100); do
        [ -S "$E2E_OUT/bus" ] && break
        sleep 0.05
    done
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_OUT/bus
}

# panel_start: xfce4-panel along the top with only its status tray; sets
# panel_pid and waits until the tray watches for items.
panel_start() {
    local dir=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$dir"
    cp "$E2E_HERE/xfce4-panel.xml" "$dir/"
    start panel xfce4-panel --disable-wm-check
    panel_pid=$START_PID
    for _ in $(seq 100); do
        bus_has org.kde.StatusNotifierWatcher && return 0
        sleep 0.1
    done
    echo "timeout waiting for the panel's status tray"
    return 1
}

# bus_has NAME: true while NAME has an owner on the bus.
bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# item_name: the program's name on the bus (its connection's unique name,
# under which its item registers), empty when it has none.
item_name() {
    local name pid
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -o '":[0-9.]*"' | tr -d '"'); do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}')
        [ "$pid" = "$program_pid" ] && { echo "$name"; return; }
    done
}

# registered: the items the watcher knows.
registered() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems \
        2>/dev/null
}

# menu_click ID: a click on entry ID of the item's menu, as a host sends it.
menu_click() {
    gdbus call --session --dest "$(item_name)" --object-path /MenuBar --method com.canonical.dbusmenu.Event \
        "$1" clicked '<int32 0>' 0 >/dev/null
}

# cpu_ticks PID: the user and system time the process has used, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# still_calm WHAT: the program lives on for 3 s after WHAT went away, using
# at most 30 clock ticks (0.3 s of CPU) in them: it neither ends nor spins.
still_calm() {
    local before used
    before=$(cpu_ticks "$program_pid")
    sleep 3
    used=$(($(cpu_ticks "$program_pid") - before))
    echo "without $1: $used clock ticks in 3 s"
    [ "$used" -le 30 ] || fail "busy without $1: $used ticks in 3 s"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended with $1"
}
