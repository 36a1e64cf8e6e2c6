# System-wide input: keys released and buttons pressed in another client's
# window reach the program as global events; motion does not.
log=$E2E_OUT/demo.log
start demo "$E2E_BUILD/tests/e2e/demo/backend_demo"
demo=$(wait_window "Kestravoln Demo") || { fail "no demo window"; return; }
start xlogo xlogo -geometry 200x200+600+100
other=$(wait_window xlogo) || { fail "no xlogo window"; return; }
wait_state "$other" Normal || fail "xlogo never managed"
xdotool windowactivate --sync "$other"
xdotool mousemove --window "$other" 100 100
sleep 0.2
: >"$log"

xdotool click 1
wait_log "$log" '^global button 1 up=0' || fail "left click elsewhere"
xdotool click 3
wait_log "$log" '^global button 3 up=0' || fail "right click elsewhere"
xdotool click 2
wait_log "$log" '^global button 2 up=0' || fail "middle click elsewhere"
xdotool key a
wait_log "$log" '^global key vk=0x41 up=1' || fail "key elsewhere"
expect "nothing local" "$(count_log "$log" '^(key|button) ')" 0

# Raw events carry no auto-repeat: a held key is one release. Key presses
# and button releases, which nothing counts, are not asked for.
xdotool keydown b
sleep 1.2
xdotool keyup b
wait_log "$log" '^global key vk=0x42 up=1' || fail "held key elsewhere"
expect "held key: one release" "$(count_log "$log" '^global key vk=0x42 up=1$')" 1
expect "no key presses, no button releases" "$(count_log "$log" '^global (key vk=0x[0-9A-F]+ up=0|button [0-9] up=1)$')" 0

# Relative XTest motion makes raw motion events: none reaches the hooks,
# and the first move alone tells that the pointer moved.
before=$(wc -l <"$log")
for _ in $(seq 50); do xdotool mousemove_relative -- 2 1; done
for _ in $(seq 50); do xdotool mousemove_relative -- -2 -1; done
sleep 2.2
expect "one line for all the motion" "$(wc -l <"$log")" $((before + 1))
expect "the line says the pointer moved" "$(tail -n 1 "$log")" "pointer moved"

# A key typed the moment the window manager has taken a new window on is
# seen: the watch goes out ahead of the map. A minimized start has no focus,
# so the key is another program's.
seen=0
for i in $(seq 10); do
    "$E2E_BUILD/tests/e2e/demo/key_when_managed" "$E2E_BUILD/tests/e2e/demo/backend_demo" --iconic \
        >"$E2E_OUT/start$i.log" 2>&1
    grep -q '^global key vk=0x43 up=1$' "$E2E_OUT/start$i.log" && seen=$((seen + 1))
done
expect "keys typed as the window was taken on, seen" "$seen" 10
