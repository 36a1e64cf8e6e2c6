# A day's road on a full desktop: the program is out of the way from its
# start (minimized, or withdrawn where the desktop has no minimize); each
# break comes over the application the user works in, an X11 one and then a
# native Wayland one, on top and with the focus; typing that runs into the
# break's first second does not move the player; Escape sends it away; a
# minimize done by the desktop is noticed, and the next break comes again.
source "$E2E_HERE/$E2E_DESK.sh"
interval=15

# Normal, Iconic or Withdrawn, whatever the desktop does with the mapping:
# mutter keeps an iconified window mapped, openbox unmaps it.
shown() {
    local s
    s=$(wm_state "$1")
    if [ "$s" != Iconic ] && xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'; then
        s=Withdrawn
    fi
    echo "${s:-Withdrawn}"
}

# wait_shown WIN STATE SECONDS
wait_shown() {
    local deadline=$((SECONDS + $3))
    until [ "$(shown "$1")" = "$2" ]; do
        [ $SECONDS -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes || echo no; }
# sway's XWayland has no "above": there the picture of the screen must do.
xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_ABOVE && has_above=yes || has_above=no

# seconds_to SECONDS: how long until that many seconds after the break is due.
seconds_to() {
    local left=$((due + $1 - $(date +%s)))
    echo $((left > 0 ? left : 0))
}

# The player's picture and instruction text, without the status line that
# counts down: unchanged while the player stays on its frame.
player_view() {
    xwd -id "$win" | convert xwd:- -crop 100%x240+0+30 +repage rgb:- | md5sum | cut -d' ' -f1
}

# check_break NAME OTHER: the break is shown over OTHER, on top and with
# the keyboard. The picture of the whole screen, NAME.png, must show the
# window as the window itself draws it, all but a few pixels, at the first
# look once the desktop has put it up. On GNOME the shell tells when it first
# drew the window, and whether from pixels sent for this showing: a
# compositor that shows what it kept from before shows a blank break.
check_break() {
    local png=$E2E_OUT/$1.png differ X Y WIDTH HEIGHT
    [ $has_above = no ] || expect "$1: above others" "$(eventually 2 above "$win")" yes
    expect "$1: has the focus" "$(eventually 2 desk_focused "$win")" yes
    if declare -F desk_first_frames >/dev/null; then
        expect "$1: the first frame drawn is the break's own" "$(first_frame)" fresh
    fi
    # xwininfo, as xdotool counts a reparenting frame's offset twice.
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$win" | awk '/Absolute upper-left [XY]|Width|Height/ { printf "%s ", $NF }')
    xwd -id "$win" | convert xwd:- -alpha off "png:$E2E_OUT/$1-window.png"
    desk_screenshot "$png"
    differ=$(compare -metric AE -fuzz 8% "$E2E_OUT/$1-window.png" \
        \( "$png" -alpha off -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage \) null: 2>&1)
    [ "${differ%%.*}" -lt $((WIDTH * HEIGHT / 50)) ] 2>/dev/null ||
        fail "$1: not on screen over $2: $differ of ${WIDTH}x$HEIGHT+$X+$Y pixels differ"
}

# first_frame: the shell's word on the window's next showing, once it has
# drawn it.
showings=0
first_frame() {
    local words deadline=$((SECONDS + 2))
    until words=$(desk_first_frames); [ "$(wc -w <<<"$words")" -gt "$showings" ] || [ $SECONDS -ge $deadline ]; do
        sleep 0.05
    done
    [ "$(wc -w <<<"$words")" -gt "$showings" ] || { echo "not drawn"; return; }
    showings=$(wc -w <<<"$words")
    echo "${words##* }"
}

# away STATE WHAT: the window went away as the desktop allows.
away=Iconic
[ "$desk_minimizes" = yes ] || away=Withdrawn

program_folder
export XDG_RUNTIME_DIR=$E2E_DESK_RUNTIME
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=158
eHour=0
eMin=0
eSec=$interval
IconText=114
animate=0
sound=0
SeqList0=100,103,111
INI

# The user works in a large X11 window.
start xterm xterm -T xterm -maximized -geometry 120x50 -e cat
xterm_pid=$START_PID
xterm=$(wait_window xterm 10) || { fail "no xterm"; return; }
expect "xterm has the focus" "$(eventually 5 desk_focused "$xterm")" yes

declare -F desk_watch_frames >/dev/null && desk_watch_frames
start program env XDG_RUNTIME_DIR="$home" "$prog/kestravo.exe"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
wait_shown "$win" "$away" 5 || fail "not $away at start: $(shown "$win")"
expect "xterm keeps the focus at start" "$(desk_focused "$xterm")" yes
due=$(next_break) || { fail "caption: \"$(net_title "$win")\""; return; }

# Break 1, while the user types into xterm up to the moment it is due and
# again in the second it appears.
sleep "$(seconds_to -2)"
xdotool type --delay 150 "typing on into the break"
wait_shown "$win" Normal "$(seconds_to 10)" || { fail "break 1 did not come: $(shown "$win")"; return; }
xdotool type --delay 100 "still typing"
check_break break-over-x11 xterm
sleep 1.5
typed=$(player_view)
xdotool key Right
player_moved() { [ "$(player_view)" != "$typed" ]; }
wait_until 3 player_moved || fail "after a pause a key does not move the player"
xdotool key Escape
wait_shown "$win" "$away" 5 || fail "Escape did not send the break away: $(shown "$win")"
expect "not above others when away" "$(above "$win")" no
kill "$xterm_pid"

# Break 2 comes over a native Wayland window with the focus.
start foot foot --maximized cat
focus_foot() {
    desk_focus_wayland foot 2>/dev/null
    desk_wayland_focused foot
}
expect "foot has the focus" "$(eventually 5 focus_foot)" yes
due=$(next_break) || { fail "caption after Escape: \"$(net_title "$win")\""; return; }
wait_shown "$win" Normal "$(seconds_to 10)" || { fail "break 2 did not come: $(shown "$win")"; return; }
check_break break-over-wayland foot
sleep 1.5
expect "typing in the first second left the player alone" "$(player_view)" "$typed"

if [ "$desk_minimizes" = yes ]; then
    # The desktop minimizes the break; the program notices and schedules
    # the next one from now.
    xdotool windowminimize "$win"
    wait_shown "$win" Iconic 5 || fail "windowminimize: $(shown "$win")"
    moved_on() { local d; d=$(next_break) && [ "$d" != "$due" ]; }
    wait_until 3 moved_on || fail "the caption still names break 2: \"$(net_title "$win")\""
    due=$(next_break)
    left=$((due - $(date +%s)))
    [ "$left" -gt $((interval - 4)) ] && [ "$left" -le "$interval" ] ||
        fail "the desktop's minimize did not compute the next break: due in $left s"
else
    xdotool key Escape
    wait_shown "$win" "$away" 5 || fail "Escape did not send break 2 away: $(shown "$win")"
    due=$(next_break)
fi

# Break 3 comes forward again, and Escape works at once, even among keys
# that the player leaves alone.
wait_shown "$win" Normal "$(seconds_to 10)" || { fail "break 3 did not come: $(shown "$win")"; return; }
[ $has_above = no ] || expect "break 3: above others" "$(eventually 2 above "$win")" yes
expect "break 3: has the focus" "$(eventually 2 desk_focused "$win")" yes
xdotool type --delay 50 "abc"
xdotool key Escape
wait_shown "$win" "$away" 5 || fail "Escape in the first second did not send break 3 away: $(shown "$win")"
