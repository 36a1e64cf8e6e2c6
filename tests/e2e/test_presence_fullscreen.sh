# A fullscreen xterm holds a due break back; leaving fullscreen lets it come.
program_folder
due=$(date -d '+6 seconds' +%H:%M:%S)
printf '[Kestravoln]\nstart=1\ntime=160\nTimeList=%s\n' "$due" >"$prog/kestravo.ini"
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"

# F11 in the xterm (it has the focus) leaves fullscreen.
start xterm xterm -fullscreen -title fullscreen-call -xrm 'XTerm*VT100.translations: #override <Key>F11: fullscreen(off)' \
    -e sleep 60
term=$(wait_window fullscreen-call 10) || { fail "no xterm"; return; }
for _ in $(seq 50); do xprop -id "$term" _NET_WM_STATE | grep -q FULLSCREEN && break; sleep 0.1; done
xprop -id "$term" _NET_WM_STATE | grep -q FULLSCREEN || fail "the xterm is not fullscreen"

sleep 9  # three seconds past the break
expect "the break waits for the fullscreen window" "$(wm_state "$win")" Iconic
xdotool key F11
wait_state "$win" Normal 4 || fail "the break did not come after fullscreen ended: $(wm_state "$win")"
