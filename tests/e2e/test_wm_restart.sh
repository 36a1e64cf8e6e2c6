# The window manager replaced twice while the main window shows: the program
# neither spins nor resets its player, and the window stays as it was.
source "$E2E_HERE/desktop.sh"
# A desktop of its own: the shared one's window manager must survive.
trap 'e2e_stop_started; desktop_stop' EXIT
desktop_start "$E2E_OUT" || { fail "no private desktop"; return; }
command -v strace >/dev/null || skip "strace is not installed"
program_folder
printf '[Kestravoln]\nstart=0\n' >"$prog/kestravo.ini"
start program strace -f -e trace=openat -o "$E2E_OUT/opens.txt" "$prog/kestravo.exe"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal || fail "not shown at start: $(wm_state "$win")"
pid=$(pgrep -n -f "^$prog/kestravo.exe")
xdotool windowactivate --sync "$win"
wait_until 5 grep -q begin.dll "$E2E_OUT/opens.txt" || fail "the player opened no module"
opens=$(grep -c 'begin.dll' "$E2E_OUT/opens.txt")
# The new window manager has taken over once its check window replaces the old one's.
wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*'; }
wm_replaced() { local now; now=$(wm_check); [ -n "$now" ] && [ "$now" != "$1" ]; }
for i in 1 2; do
    old=$(wm_check)
    start openbox$i openbox --replace --config-file "$E2E_HERE/openbox-rc.xml"
    desktop_pids+=("$START_PID")
    wait_until 10 wm_replaced "$old" || fail "openbox $i did not take over"
    wait_state "$win" Normal || fail "not managed again by openbox $i: $(wm_state "$win")"
done
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
a=$(ticks)
sleep 3
b=$(ticks)
# 5 % of a core over 3 s is 15 clock ticks of 10 ms.
[ $((b - a)) -lt 15 ] || fail "the program spins after the restarts: $((b - a)) ticks in 3 s"
expect "the player's module is not opened again" "$(grep -c 'begin.dll' "$E2E_OUT/opens.txt")" "$opens"
expect "still shown" "$(wm_state "$win")" Normal
# strace would leave the program running when it is stopped itself.
kill "$pid"
