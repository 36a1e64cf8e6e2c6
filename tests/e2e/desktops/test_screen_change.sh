# The screen changes size during a break (a new resolution, a monitor
# unplugged): the break window is laid out for the new screen, its seven
# buttons on it. sway's XWayland follows its output's size through RandR;
# the other desktops here give no way to change it.
[ "$E2E_DESK" = sway ] || skip "the screen's size is changed through sway's output command"
source "$E2E_HERE/$E2E_DESK.sh"
program_folder
printf '[Kestravoln]\nnew=0\nversion=1.1\nstart=0\nanimate=0\n' >"$prog/kestravo.ini"
program_start
[ -n "$win" ] || { fail "no program window"; return; }

# The window's outer corners on the screen: "x y right bottom".
corners() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, x + w, y + h}'
}
# on_screen W H: the window lies on a screen of that size.
on_screen() {
    local x y r b
    read -r x y r b <<<"$(corners)"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$r" -le "$1" ] && [ "$b" -le "$2" ]
}

for size in 1024x768 640x480; do
    w=${size%x*} h=${size#*x}
    swaymsg output HEADLESS-1 resolution "$size" >/dev/null
    for _ in $(seq 50); do on_screen "$w" "$h" && break; sleep 0.1; done
    sleep 0.5
    desk_screenshot "$E2E_OUT/break-$size.png"
    echo "at $size the window is at $(corners)"
    on_screen "$w" "$h" || fail "the window is off a screen of $size: $(corners)"
done
swaymsg output HEADLESS-1 resolution 1280x800 >/dev/null
