# A fullscreen xterm holds a due break back while a notification server can
# say so, and leaving fullscreen lets it come; without one it holds nothing.
command -v dunst >/dev/null || skip "dunst is not installed"
source "$E2E_HERE/bus.sh"

# fullscreen_term: a fullscreen xterm with the focus, left by F11; sets term.
fullscreen_term() {
    start xterm xterm -fullscreen -title fullscreen-call -xrm 'XTerm*VT100.translations: #override <Key>F11: fullscreen(off)' \
        -e sleep 60
    term_pid=$START_PID
    term=$(wait_window fullscreen-call 10) || return 1
    for _ in $(seq 50); do xprop -id "$term" _NET_WM_STATE | grep -q FULLSCREEN && break; sleep 0.1; done
    xprop -id "$term" _NET_WM_STATE | grep -q FULLSCREEN
}

# A break six seconds away, the program minimized.
break_soon() {
    printf '[Kestravoln]\nstart=1\ntime=160\nTimeList=%s\n' "$(date -d '+6 seconds' +%H:%M:%S)" >"$prog/kestravo.ini"
    program_start
    [ -n "$win" ] && wait_state "$win" Iconic
}

program_folder
break_soon || { fail "not minimized at start"; return; }
fullscreen_term || { fail "no fullscreen xterm"; return; }
wait_state "$win" Normal 9 || fail "without notices the break waited: $(wm_state "$win")"
kill "$program_pid" "$term_pid"
wait "$program_pid" "$term_pid" 2>/dev/null

bus_start
start monitor dbus-monitor --session "interface='org.freedesktop.Notifications'"
start dunst dunst
for _ in $(seq 50); do bus_has org.freedesktop.Notifications && break; sleep 0.1; done
bus_has org.freedesktop.Notifications || { fail "dunst did not start"; return; }
break_soon || { fail "not minimized at start"; return; }
fullscreen_term || { fail "no fullscreen xterm"; return; }
sleep 9  # three seconds past the break
expect "the break waits for the fullscreen window" "$(wm_state "$win")" Iconic
grep -q 'string "Break waiting until your fullscreen window closes"' "$E2E_OUT/monitor.log" || fail "no notice that it waits"
xdotool key F11
wait_state "$win" Normal 4 || fail "the break did not come after fullscreen ended: $(wm_state "$win")"
