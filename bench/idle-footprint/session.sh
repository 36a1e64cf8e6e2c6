# A fresh user for each measured program: its own HOME and XDG folders under
# a temporary folder, and its own D-Bus session bus (and, for programs that
# want one, an empty system bus). Sourced by measure.
# session_start DIR [system] exports the environment; session_stop ends the buses.

session_pids=()

# A process and everything it started, the deepest first.
session_tree() {
    local c
    for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do session_tree "$c"; done
    echo "$1"
}

# Ends the buses and the services they started for the program.
session_stop() {
    local p
    for p in "${session_pids[@]}"; do kill $(session_tree "$p") 2>/dev/null; done
    session_pids=()
}

# Prints the bus's address; its PID lands in CONFIG.pid (this runs in a
# command substitution, so it cannot add to session_pids itself).
session_bus() {
    dbus-daemon --config-file="$1" --fork --print-address=1 --print-pid=3 3>"$1.pid"
}

session_start() {
    local dir=$1 system=${2:-} d
    mkdir -p "$dir"/{home,config,data,cache,state,runtime,bus}
    chmod 700 "$dir/runtime"
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data \
        XDG_CACHE_HOME=$dir/cache XDG_STATE_HOME=$dir/state XDG_RUNTIME_DIR=$dir/runtime
    # The session bus may start the services a program asks for; they are
    # then children of the bus and are counted with the program.
    cat >"$dir/bus/session.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir/bus</listen>
  <standard_session_servicedirs/>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    DBUS_SESSION_BUS_ADDRESS=$(session_bus "$dir/bus/session.conf") || return 1
    session_pids+=("$(cat "$dir/bus/session.conf.pid")")
    export DBUS_SESSION_BUS_ADDRESS
    if [ -n "$system" ]; then
        sed -e 's|<type>session</type>|<type>system</type>|' -e '/standard_session_servicedirs/d' \
            -e "s|unix:dir=$dir/bus|unix:path=$dir/bus/system_bus_socket|" \
            "$dir/bus/session.conf" >"$dir/bus/system.conf"
        DBUS_SYSTEM_BUS_ADDRESS=$(session_bus "$dir/bus/system.conf") || return 1
        session_pids+=("$(cat "$dir/bus/system.conf.pid")")
        export DBUS_SYSTEM_BUS_ADDRESS
    fi
}
