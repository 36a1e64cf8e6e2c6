# A break comes forward over a large window the user types in: it waits for
# a pause in the typing, comes on top (above) with the focus and a real time
# for the window manager, and the keys that follow it do not move the
# player until the user has paused. A minimize by the desktop is noticed and
# the next break comes forward again.
program_folder
first=$(date -d '+14 seconds' +%H:%M:%S)
second=$(date -d '+50 seconds' +%H:%M:%S)
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=160
TimeList=$first,$second
SeqList0=100,103,111
SeqList1=100,103,111
animate=0
INI
start xlogo xlogo -geometry 1000x740+0+0
other=$(wait_window xlogo) || { fail "no xlogo window"; return; }
wait_state "$other" Normal || fail "xlogo never managed"
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"
xdotool windowactivate --sync "$other"

net_state() { xprop -id "$1" _NET_WM_STATE; }
user_time() { xprop -id "$1" _NET_WM_USER_TIME | sed -n 's/.* = //p'; }
active() { printf '0x%x' "$(xdotool getactivewindow 2>/dev/null)"; }
is_active() { [ "$(active)" = "$(printf '0x%x' "$1")" ]; }
# Pixels that differ in the frame's text and picture (not the status line,
# which counts down by itself).
frame_changes() {
    convert "$1" -crop 680x290+0+0 "$E2E_OUT/a.png"
    convert "$2" -crop 680x290+0+0 "$E2E_OUT/b.png"
    compare -metric AE "$E2E_OUT/a.png" "$E2E_OUT/b.png" null: 2>&1
}

# Typing in the other window from before the break until 4 s after it.
until [[ $(date +%s) -ge $(($(date -d "$first" +%s) - 1)) ]]; do sleep 0.1; done
xdotool key --delay 150 --repeat 33 e
expect "still minimized while the user types" "$(wm_state "$win")" Iconic
wait_state "$win" Normal 4 || fail "not restored after the typing stopped: $(wm_state "$win")"
wait_placed "$win"
wait_until 3 is_active "$win"
expect "the break has the focus" "$(active)" "$(printf '0x%x' "$win")"
[[ $(net_state "$win") == *_NET_WM_STATE_ABOVE* ]] || fail "not above: $(net_state "$win")"
t=$(user_time "$win")
[[ $t =~ ^[0-9]+$ && $t -gt 0 ]] || fail "no user time from the server: \"$t\""

# The user types on into the break: the picture stays as it was.
before=$(screenshot "$win" before-keys)
xdotool key --delay 120 Right Right space Right Return Right
sleep 0.3
after=$(screenshot "$win" after-keys)
expect "keys typed on leave the frame" "$(frame_changes "$before" "$after")" 0
sleep 1.5
xdotool key Right
stepped() { [ "$(frame_changes "$before" "$(screenshot "$win" stepped)")" != 0 ]; }
wait_until 3 stepped || fail "a key after a pause did not step the player"

# A minimize by the desktop ends the break like the program's own.
xdotool windowminimize "$win"
wait_state "$win" Iconic 5 || fail "the desktop's minimize did not take: $(wm_state "$win")"
wait_title "$win" '^Next Break:' || fail "caption after the desktop's minimize: \"$(net_title "$win")\""
[[ $(net_state "$win") != *_NET_WM_STATE_ABOVE* ]] || fail "still above while minimized: $(net_state "$win")"
xdotool windowactivate --sync "$other"
wait_state "$win" Normal 45 || fail "the next break did not come: $(wm_state "$win")"
wait_placed "$win"
wait_until 3 is_active "$win"
expect "the next break has the focus" "$(active)" "$(printf '0x%x' "$win")"
xdotool key Escape
wait_state "$win" Iconic 5 || fail "Escape did not minimize: $(wm_state "$win")"
