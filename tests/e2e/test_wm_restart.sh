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
sleep 0.5
opens=$(grep -c 'begin.dll' "$E2E_OUT/opens.txt")
for i in 1 2; do
    start openbox$i openbox --replace --config-file "$E2E_HERE/openbox-rc.xml"
    desktop_pids+=("$START_PID")
    sleep 2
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
