# The backend's window: title, class, fixed size, pixels, iconify and
# restore by the window manager and by the program, close.
demo=$E2E_BUILD/tests/e2e/demo/backend_demo
log=$E2E_OUT/demo.log
start demo "$demo"
demo_pid=$START_PID
win=$(wait_window "Kestravoln Demo") || { fail "no demo window"; return; }
wait_log "$log" '^ready' || fail "demo not ready"
wait_state "$win" Normal || fail "window never managed"

expect "title" "$(net_title "$win")" "Kestravoln Demo"
expect "icon text" "$(icon_title "$win")" "Kestravoln Demo"
expect "class" "$(xprop -id "$win" WM_CLASS | sed 's/^[^=]*= //')" '"kestravoln", "Kestravoln"'
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
expect "fixed size" "$(echo "$hints" | grep -cE '(minimum|maximum) size: 320 by 240')" 2
expect "icon set" "$(xprop -id "$win" _NET_WM_ICON | grep -c 'Icon (32 x 32)')" 1

png=$(screenshot "$win" start)
expect "red band" "$(pixel "$png" 10 10)" "srgb(192,0,0)"
expect "blue square" "$(pixel "$png" 160 120)" "srgb(0,0,192)"
expect "gray ground" "$(pixel "$png" 10 100)" "srgb(192,192,192)"

# A key typed into the window changes the title, caption and icon text both.
xdotool windowactivate --sync "$win"
xdotool key t
wait_log "$log" 'key down vk=0x54 ch=0x74 repeat=0' || fail "key t not seen"
wait_title "$win" '^Kestravoln Demo changed$'
expect "changed title" "$(net_title "$win")" "Kestravoln Demo changed"
expect "changed icon text" "$(icon_title "$win")" "Kestravoln Demo changed"
expect "legacy title" "$(xprop -id "$win" WM_NAME | sed 's/^[^=]*= //')" '"Kestravoln Demo changed"'

# The window manager minimizes and restores: the program hears of both.
xdotool windowminimize --sync "$win"
wait_state "$win" Iconic || fail "not iconic after windowminimize"
wait_log "$log" '^iconified' || fail "no iconified event"
expect "hidden while iconic" "$(hidden "$win")" yes
xdotool windowactivate --sync "$win"
wait_state "$win" Normal || fail "not normal after windowactivate"
wait_log "$log" '^restored' || fail "no restored event"
expect "shown after restore" "$(hidden "$win")" no
wait_pixel "$win" 160 120 "srgb(0,0,192)"
png=$(screenshot "$win" restored)
expect "pixels again after restore" "$(pixel "$png" 160 120)" "srgb(0,0,192)"

# The program minimizes itself and restores 1.5 s later, activated; its own
# requests are not echoed back as events.
xdotool key m
wait_state "$win" Iconic 3 || fail "program did not iconify"
expect "hidden after own minimize" "$(hidden "$win")" yes
wait_log "$log" '^restoring' 4 || fail "program did not restore"
wait_state "$win" Normal 3 || fail "not normal after own restore"
expect "active after restore" "$(xdotool getactivewindow)" "$win"
expect "no echo of own requests" "$(count_log "$log" '^(iconified|restored)$')" 2

# A dialog is transient for its owner, modal, of the dialog type.
xdotool key d
dialog=$(wait_window "Demo Dialog") || fail "no dialog"
wait_state "$dialog" Normal || fail "dialog never managed"
expect "dialog owner" "$(xprop -id "$dialog" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" "$(printf '0x%x' "$win")"
expect "dialog modal" "$(xprop -id "$dialog" _NET_WM_STATE | grep -c _NET_WM_STATE_MODAL)" 1
expect "dialog type" "$(xprop -id "$dialog" _NET_WM_WINDOW_TYPE | sed 's/^[^=]*= //')" _NET_WM_WINDOW_TYPE_DIALOG
expect "dialog active" "$(xdotool getactivewindow)" "$dialog"
xdotool key alt+F4
for _ in $(seq 40); do xwininfo -id "$dialog" >/dev/null 2>&1 || break; sleep 0.05; done
xwininfo -id "$dialog" >/dev/null 2>&1 && fail "dialog not destroyed after close"
xdotool windowactivate --sync "$win"

# The window manager's close button asks; the program decides and ends.
xdotool key alt+F4
wait_log "$log" '^close' || fail "no close event"
for _ in $(seq 40); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$demo_pid" 2>/dev/null && fail "demo still running after close"
wait "$demo_pid"
expect "exit status after close" "$?" 0
