# A 4K screen at 200 % (Xft.dpi 192 in the X resources, as the desktop sets
# it): the program draws at twice the scale on its own desktop of 3840 x 2160.
# Its windows are twice their logical size, its icon 64 x 64; screenshots of
# a break, Settings, Keyboard Activity and the help viewer are kept to look at.
source "$E2E_HERE/desktop.sh"
main_display=$DISPLAY
trap 'e2e_stop_started; desktop_stop' EXIT
desktop_start "$E2E_OUT" 3840x2160 || { fail "no 3840 x 2160 desktop"; return; }
echo "Xft.dpi: 192" | xrdb -merge
expect "Xft.dpi in the resources" "$(xrdb -query | sed -n 's/^Xft.dpi:[[:space:]]*//p')" 192

program_folder
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=160
TimeList=$(date -d '+3 seconds' +%H:%M:%S)
SeqList0=100,105,111
animate=0
sound=0
INI
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal 15 || { fail "no break: $(wm_state "$win")"; return; }
wait_focus "$win" || fail "the break has not the focus"
# Keys that come as the break does are held until the user pauses a second:
# the pause, and the restore's animation is over too.
sleep 1

# The main window takes two thirds of the logical screen of 1920 x 1080.
eval "$(xdotool getwindowgeometry --shell "$win")"
expect "main window width" "$WIDTH" 2560
expect "fixed size in the hints" "$(xprop -id "$win" WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p')" "2560 by $HEIGHT"
expect "icon size" "$(xprop -id "$win" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]* x [0-9]*\)).*/\1/p' | head -1)" "64 x 64"
screenshot "$win" break >/dev/null

# shot_of KEYS NAME: the window that KEYS open, photographed, then closed.
shot_of() {
    local before id
    before=$(program_windows)
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    wait_focus "$win" || { fail "$2: the main window has not the focus"; return; }
    # The program reads its keys in order: the menu takes the second.
    xdotool key $1
    id=$(wait_new_window "$before") && wait_focus "$id" || { fail "$2: no window"; return; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$2: ${WIDTH}x$HEIGHT"
    [ $((WIDTH % 2)) -eq 0 ] && [ $((HEIGHT % 2)) -eq 0 ] || fail "$2: ${WIDTH}x$HEIGHT is not on the doubled grid"
    screenshot "$id" "$2" >/dev/null
    xdotool key Escape
    wait_gone "$id" || fail "$2: Escape left it open"
}
shot_of "alt+f e" settings
shot_of "alt+f d" activity
shot_of "alt+f r" ergonomics
# Help, at the right end of the menu bar.
before=$(program_windows)
xdotool mousemove --window "$win" $((2560 - 30)) 18 click 1
if help=$(wait_new_window "$before") && wait_focus "$help"; then
    screenshot "$help" help >/dev/null
else
    fail "no help viewer"
fi
kill "$program_pid"
export DISPLAY=$main_display
