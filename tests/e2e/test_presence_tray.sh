# The program's status item in xfce4-panel's status tray on a bus of the
# test's own: registered when the tray comes after the program, shown with
# the program's icon, its menu and a click acting on the program, and no
# trouble when the tray or the whole bus goes away.
command -v xfce4-panel >/dev/null || skip "xfce4-panel is not installed"
# A panel is heavy: one build is enough (the bus code runs under the
# sanitizers in its unit tests).
grep -q '^KV_SANITIZE:BOOL=ON' "$E2E_BUILD/CMakeCache.txt" 2>/dev/null && skip "runs with the build without sanitizers"
source "$E2E_HERE/bus.sh"
program_folder
printf '[Kestravoln]\nstart=1\n' >"$prog/kestravo.ini"
bus_start
# The icon in the tray's first place, on the panel along the top.
icon_x=12 icon_y=16
has_name() { [ -n "$(item_name)" ]; }
# tile_pixels PNG: how many pixels of the tray's first place are the
# program's icon, a light blue tile.
tile_pixels() {
    convert "$1" -crop 32x32+0+0 -fx '(abs(r-0.81)<0.06&&abs(g-0.89)<0.06&&abs(b-0.95)<0.05)?1:0' \
        -format '%[fx:round(mean*w*h)]' info:
}
icon_shown() {
    xwd -root | convert xwd:- -crop 64x32+0+0 "png:$E2E_OUT/tray.png"
    [ "$(tile_pixels "$E2E_OUT/tray.png")" -ge 100 ]
}

# No watcher yet: the program starts as it always did.
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"
wait_until 5 has_name
name=$(item_name)
[ -n "$name" ] || fail "no status item on the bus"

panel_start || { fail "no status tray"; return; }
for _ in $(seq 50); do registered | grep -q "$name" && break; sleep 0.1; done
registered | grep -q "$name/StatusNotifierItem" || fail "not registered with the tray that came later: $(registered)"
# The tray shows the icon where nothing else is.
wait_until 5 icon_shown || fail "no icon in the tray ($(tile_pixels "$E2E_OUT/tray.png") pixels of its tile, see $E2E_OUT/tray.png)"

# The tooltip says when the next break comes, from the first answer on.
tip=$(gdbus call --session --dest "$name" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip)
[[ $tip =~ \'Next\ break\ at\ [0-9]{1,2}:[0-9]{2}[^\']*\ \(in\ (2\ h|1\ h\ 5[89]\ min)\)\' ]] || fail "tooltip: $tip"
# Hovering shows it: the heading and the line under it (a heading alone is
# one line, 45 pixels high with its margins, two lines 62).
xdotool mousemove $((icon_x - 2)) $((icon_y - 2)) sleep 0.2 mousemove $icon_x $icon_y
tipsize=0x0
for _ in $(seq 30); do
    tipsize=$(xwininfo -root -tree | sed -n 's/.*"wrapper-2.0": ("wrapper-2.0" "Wrapper-2.0")  *\([0-9]*x[0-9]*\)+.*/\1/p' |
        sort -t x -k 2 -n | tail -1)
    [ "${tipsize#*x}" -ge 55 ] 2>/dev/null && break
    sleep 0.1
done
sleep 0.3
xwd -root | convert xwd:- -crop 400x100+0+0 "png:$E2E_OUT/tooltip.png"
echo "tooltip $tipsize"
[ "${tipsize#*x}" -ge 55 ] 2>/dev/null || fail "no tooltip with a line under its heading (${tipsize:-none}, see $E2E_OUT/tooltip.png)"
xdotool mousemove 500 400

# The tray's menu, by its mnemonics: Snooze moves the break five minutes on.
# A menu that was not up yet when the key came is opened again.
snoozed() { [[ $(net_title "$win") =~ ^Next\ Break:\ 00:0[45]: ]]; }
for try in 1 2 3; do
    xdotool mousemove $icon_x $icon_y click 3
    sleep $((try))
    [ "$try" = 1 ] && xwd -root | convert xwd:- -crop 260x260+0+0 "png:$E2E_OUT/menu.png"
    xdotool key s
    for _ in $(seq 20); do snoozed && break; sleep 0.1; done
    snoozed && break
    xdotool key Escape
done
snoozed || fail "Snooze from the tray's menu: \"$(net_title "$win")\""
wait_state "$win" Iconic 2 || fail "not minimized after Snooze"

# A click on the item opens the window, a second one minimizes it.
xdotool mousemove $icon_x $icon_y click 1
wait_state "$win" Normal 5 || fail "a click on the item did not open the window: $(wm_state "$win")"
xdotool mousemove $icon_x $icon_y click 1
wait_state "$win" Iconic 5 || fail "a second click did not minimize: $(wm_state "$win")"

# The tray goes away: the program carries on, without spinning, and a new
# tray gets the item again.
kill "$panel_pid"
wait "$panel_pid" 2>/dev/null
still_calm "a tray"
panel_start || fail "the tray did not come back"
for _ in $(seq 50); do registered | grep -q "$name" && break; sleep 0.1; done
registered | grep -q "$name" || fail "not registered with the new tray"
wait_until 5 icon_shown || fail "no icon in the new tray"

# Exit from the tray's menu ends the program.
for try in 1 2 3; do
    xdotool mousemove $icon_x $icon_y click 3
    sleep $((try))
    xdotool key x
    for _ in $(seq 30); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null || break
    xdotool key Escape
done
kill -0 "$program_pid" 2>/dev/null && fail "Exit from the tray's menu did not end the program"

# The whole bus goes away under a running program: it carries on, caption
# and all, without spinning.
program_start
[ -n "$win" ] || { fail "no program window the second time"; return; }
in_tray() { local n; n=$(item_name); [ -n "$n" ] && registered | grep -q "$n"; }
wait_until 5 in_tray || fail "not registered the second time"
kill "$panel_pid" "$bus_pid"
wait "$bus_pid" 2>/dev/null
first=$(net_title "$win")
still_calm "a bus"
[ "$(net_title "$win")" != "$first" ] || fail "the caption stopped with the bus"
