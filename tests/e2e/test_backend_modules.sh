# The backend's modules come only from the program's own folder, at need: on
# X11 with a session bus the bus's module is loaded and the Wayland and
# input-device ones with their libraries are not. Without the bus's file the
# program runs with the bus off and says so once, and a copy of the module
# in the current directory or on LD_LIBRARY_PATH is never taken instead.
source "$E2E_HERE/bus.sh"
program_folder
printf '[Kestravoln]\nstart=1\n' >"$prog/kestravo.ini"
bus_start

mapped() { grep -qE "$2" "/proc/$1/maps"; }
on_bus() { [ -n "$(item_name)" ]; }
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_until 5 mapped "$program_pid" "$prog/backend/backend-bus\.so\$" || fail "the bus's module is not loaded"
! mapped "$program_pid" 'backend-(wayland|devices)\.so|libwayland|libevdev|libudev' ||
    fail "an X11 session loaded the Wayland or input-device parts"
wait_until 5 on_bus || fail "the program is not on the bus"
kill "$program_pid" && wait "$program_pid" 2>/dev/null

decoy=$E2E_OUT/decoy
mkdir -p "$decoy"
mv "$prog/backend/backend-bus.so" "$decoy/"
start program bash -c 'cd "$1" && LD_LIBRARY_PATH=$1 exec "$0"' "$prog/kestravo.exe" "$decoy"
program_pid=$START_PID
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window without the bus's module"; return; }
wait_title "$win" '^Next Break: ' || fail "no countdown without the bus's module"
first=$(net_title "$win")
wait_until 5 bash -c '[ "$(xprop -id "$1" _NET_WM_NAME)" != "$2" ]' _ "$win" "$(xprop -id "$win" _NET_WM_NAME)" ||
    fail "the countdown stands at \"$first\""
! mapped "$program_pid" 'backend-bus\.so' || fail "a module was taken from outside the program's folder"
expect "what it says of the missing module" "$(grep -c 'cannot load' "$E2E_OUT/program.log")" 1
grep -q "cannot load $prog/backend/backend-bus.so (No such file or directory): its service is off" "$E2E_OUT/program.log" ||
    fail "stderr: $(cat "$E2E_OUT/program.log")"
