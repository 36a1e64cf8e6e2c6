# SIGTERM ends the program within a second, even when whatever started it
# left the signal ignored, and with a dialog open.
program_folder
printf '[Kestravoln]\nstart=0\nanimate=0\n' >"$prog/kestravo.ini"
start program bash -c 'trap "" TERM; exec "$0"' "$prog/kestravo.exe"
program_pid=$START_PID
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
open_dialog a >/dev/null || fail "the About dialog did not open"
kill -TERM "$program_pid"
for _ in $(seq 10); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "still running a second after SIGTERM"
    kill -KILL "$program_pid"
fi
