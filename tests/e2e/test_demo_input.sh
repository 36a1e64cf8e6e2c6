# Input in the program's own window: buttons with client coordinates, keys
# with virtual key, character and modifiers, a held key's repeats.
log=$E2E_OUT/demo.log
start demo "$E2E_BUILD/tests/e2e/demo/backend_demo"
win=$(wait_window "Kestravoln Demo") || { fail "no demo window"; return; }
wait_state "$win" Normal || fail "window never managed"
xdotool windowactivate --sync "$win"

xdotool mousemove --window "$win" 30 40 click 1
wait_log "$log" '^button up 1 at 30,40' || fail "left click"
expect "left press at client point" "$(count_log "$log" '^button down 1 at 30,40$')" 1
xdotool mousemove --window "$win" 31 41 click 3
wait_log "$log" '^button up 3 at 31,41' || fail "right click"
xdotool click 4
wait_log "$log" '^wheel 1$' || fail "wheel up"
expect "no hover motion" "$(count_log "$log" '^motion')" 0

# vk, ch and flags per key, as the window procedures will see them (the
# modifier keys' own presses left out).
while read -r key expected; do
    before=$(wc -l <"$log")
    xdotool key "$key"
    wait_log "$log" "^key up" 2 >/dev/null
    got=$(tail -n +"$((before + 1))" "$log" | grep -v '^key down vk=0x1[012] ' | grep -m1 '^key down' | sed 's/^key down //')
    expect "key $key" "$got" "$expected"
done <<'KEYS'
a vk=0x41 ch=0x61 repeat=0 alt=0 shift=0 control=0
shift+a vk=0x41 ch=0x41 repeat=0 alt=0 shift=1 control=0
ctrl+b vk=0x42 ch=0x02 repeat=0 alt=0 shift=0 control=1
7 vk=0x37 ch=0x37 repeat=0 alt=0 shift=0 control=0
Return vk=0x0D ch=0x0D repeat=0 alt=0 shift=0 control=0
Escape vk=0x1B ch=0x1B repeat=0 alt=0 shift=0 control=0
Tab vk=0x09 ch=0x09 repeat=0 alt=0 shift=0 control=0
BackSpace vk=0x08 ch=0x08 repeat=0 alt=0 shift=0 control=0
space vk=0x20 ch=0x20 repeat=0 alt=0 shift=0 control=0
Delete vk=0x2E ch=0x00 repeat=0 alt=0 shift=0 control=0
F1 vk=0x70 ch=0x00 repeat=0 alt=0 shift=0 control=0
F12 vk=0x7B ch=0x00 repeat=0 alt=0 shift=0 control=0
Left vk=0x25 ch=0x00 repeat=0 alt=0 shift=0 control=0
Next vk=0x22 ch=0x00 repeat=0 alt=0 shift=0 control=0
Home vk=0x24 ch=0x00 repeat=0 alt=0 shift=0 control=0
alt+c vk=0x43 ch=0x63 repeat=0 alt=1 shift=0 control=0
KEYS

# A held key: one press, then only repeats, then one release.
: >"$log"
xdotool keydown h
sleep 1.2
xdotool keyup h
wait_log "$log" '^key up vk=0x48' || fail "held key never released"
expect "one first press" "$(count_log "$log" '^key down vk=0x48 .*repeat=0')" 1
expect "one release" "$(count_log "$log" '^key up vk=0x48')" 1
repeats=$(count_log "$log" '^key down vk=0x48 .*repeat=1')
[ "$repeats" -ge 1 ] || fail "no auto-repeat seen while held ($repeats)"
echo "repeats while held: $repeats"
