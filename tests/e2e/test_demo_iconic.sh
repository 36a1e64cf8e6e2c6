# Started minimized, as the program spends its day: iconic from the start
# with its caption as icon text, then restored by the window manager with
# its pixels drawn afresh.
log=$E2E_OUT/demo.log
start demo "$E2E_BUILD/tests/e2e/demo/backend_demo" --iconic
win=$(wait_window "Kestravoln Demo") || { fail "no demo window"; return; }
wait_state "$win" Iconic || fail "not iconic at start: $(wm_state "$win")"
expect "hidden at start" "$(hidden "$win")" yes
expect "icon text" "$(icon_title "$win")" "Kestravoln Demo"
# Shown within its first seconds, an iconic start counts as a hint the window
# manager ignored (mutter takes it, then shows the window all the same).
sleep 3.5
expect "no state event for its own request" "$(count_log "$log" '^(iconified|restored)$')" 0

xdotool windowactivate --sync "$win"
wait_state "$win" Normal || fail "not normal after windowactivate"
wait_log "$log" '^restored' || fail "no restored event"
wait_pixel "$win" 10 10 "srgb(192,0,0)"
png=$(screenshot "$win" restored)
expect "red band" "$(pixel "$png" 10 10)" "srgb(192,0,0)"
expect "blue square" "$(pixel "$png" 160 120)" "srgb(0,0,192)"
