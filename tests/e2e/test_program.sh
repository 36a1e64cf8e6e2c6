# The real program on the desktop: minimized with a live "Next Break:"
# caption, restored when a break is due, playing its frames, minimized again
# by Escape; a second copy is refused.
program_folder
# A break 12 seconds from now, playing the face exercises.
due=$(date -d '+12 seconds' +%H:%M:%S)
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=160
TimeList=$due
SeqList0=100,103,111
animate=1
INI
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"
# The countdown caption is live from the first tick on.
wait_title "$win" '^Next Break: 00:00:[0-9]{2}$' 3
first=$(net_title "$win")
[[ $first =~ ^Next\ Break:\ 00:00:[0-9]{2}$ ]] || fail "caption: \"$first\""
# The two reads may straddle a tick: read again once the caption is steady.
icon=$(icon_title "$win")
[ "$icon" = "$first" ] || { first=$(net_title "$win"); icon=$(icon_title "$win"); }
expect "icon text follows the caption" "$icon" "$first"
title_moved() { [ "$(net_title "$win")" != "$first" ]; }
wait_until 3 title_moved || fail "the countdown caption did not change: \"$(net_title "$win")\""

wait_state "$win" Normal 20 || fail "not restored at break time: $(wm_state "$win")"
wait_placed "$win"
wait_pixel "$win" 2 40 "srgb(192,192,192)"
png=$(screenshot "$win" break)
expect "light-gray window" "$(pixel "$png" 2 40)" "srgb(192,192,192)"

# A click on the instruction text gives the window the keyboard.
xdotool mousemove --window "$win" 100 100 click 1
wait_focus "$win" || fail "the click did not give the window the keyboard"
xdotool key Escape
wait_state "$win" Iconic 5 || fail "Escape did not minimize: $(wm_state "$win")"
[[ $(net_title "$win") =~ ^Next\ Break: ]] || fail "caption after Escape: \"$(net_title "$win")\""

start second "$prog/kestravo.exe"
second_pid=$START_PID
box=$(wait_window Kestravoln 10) || fail "no message box from the second copy"
# A click on the message box gives it the keyboard; Enter answers it.
if [ -n "$box" ]; then
    wait_state "$box" Normal || fail "the message box is not shown"
    xdotool mousemove --window "$box" 10 10 click 1
    wait_focus "$box" || fail "the click did not give the message box the keyboard"
    xdotool key Return
fi
for _ in $(seq 50); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$second_pid" 2>/dev/null; then
    fail "the second copy did not end (active window $(xdotool getactivewindow 2>/dev/null), box $box)"
    xwd -root | convert xwd:- "png:$E2E_OUT/second-copy.png"
fi
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended too"

# Options are answered before the check for a running copy: no message box.
out=$(timeout 5 "$prog/kestravo.exe" --version)
expect "--version beside a running copy" "$?:$out" "0:Kestravoln 2.0"
