# A second start during a break: whatever a launcher put on its command line
# is ignored with one line on stderr, its "Kestravoln already running." box
# comes above the break with the focus, and once it is answered the break has
# the focus again.
program_folder
due=$(date -d '+4 seconds' +%H:%M:%S)
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=160
TimeList=$due
SeqList0=100,103,111
animate=0
INI
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal 15 || { fail "the break did not come: $(wm_state "$win")"; return; }
active() { printf '0x%x' "$(xdotool getactivewindow 2>/dev/null)"; }
# eventually_active WIN: true once WIN has the focus, within 3 s.
eventually_active() {
    local deadline=$((SECONDS + 3))
    until [ "$(active)" = "$(printf '0x%x' "$1")" ]; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}
eventually_active "$win" || fail "the break has not the focus: $(active)"

start second "$prog/kestravo.exe" %U --old
second_pid=$START_PID
box=$(wait_window Kestravoln 10) || { fail "no message box from the second copy"; return; }
wait_state "$box" Normal || fail "the message box is not shown"
eventually_active "$box" || fail "the message box has not the focus: $(active)"
expect "what the second copy ignored" "$(head -1 "$E2E_OUT/second.log")" 'kestravoln: ignored: "%U" "--old"'
# Above the break in the stacking order, and seen on the screen.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^.*# //; s/,//g')
over=no
for w in $stacking; do
    [ $((w)) -eq $((win)) ] && over=no
    [ $((w)) -eq $((box)) ] && over=yes
done
expect "the box is stacked above the break" "$over" yes
xwd -root | convert xwd:- -alpha off "png:$E2E_OUT/box-over-break.png"
# shows WIN COLOR: how many pixels of that colour the screen shows where WIN is.
shows() {
    local x y width height
    read -r x y width height < <(xwininfo -id "$1" | awk '/Absolute upper-left [XY]|Width|Height/ { printf "%s ", $NF }')
    convert "$E2E_OUT/box-over-break.png" -crop "${width}x${height}+$x+$y" +repage -fuzz 8% \
        -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h)]' info:
}
# The box's exclamation mark is yellow; most of the break is light gray.
[ "$(shows "$box" yellow)" -gt 50 ] || fail "the box is not seen: $(shows "$box" yellow) yellow pixels"
[ "$(shows "$win" 'rgb(192,192,192)')" -gt 100000 ] ||
    fail "the break is not seen beside the box: $(shows "$win" 'rgb(192,192,192)') gray pixels"

xdotool key Return
for _ in $(seq 50); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second_pid" 2>/dev/null && fail "the second copy did not end"
eventually_active "$win" || fail "the focus did not go back to the break: $(active)"
expect "the break is still on" "$(wm_state "$win")" Normal
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended too"
