# The program starts out of the user's way: in its first seconds no window of
# it comes on the screen, takes the focus or asks for attention (GNOME's
# "... is ready"), and every key typed into the terminal in that time
# arrives there.
source "$E2E_HERE/$E2E_DESK.sh"

program_folder
export XDG_RUNTIME_DIR=$E2E_DESK_RUNTIME
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=158
eHour=1
eMin=0
eSec=0
INI

# The user types into a terminal: a Wayland one where the desktop takes
# typed keys from a client (sway), an X11 one elsewhere.
typed=$E2E_OUT/typed.txt
: >"$typed"
chmod 666 "$typed"
if [ "$E2E_DESK" = sway ]; then
    start terminal foot sh -c "cat >$typed"
    focused_terminal() { desk_wayland_focused foot; }
    # After a pause: the first key of a new virtual keyboard may come
    # before its keymap and be lost.
    type_keys() { desk_wtype -s 300 -d 150 "$1" -k Return; }
else
    start terminal xterm -T terminal -e sh -c "cat >$typed"
    terminal=$(wait_window terminal 10) || { fail "no terminal"; return; }
    focused_terminal() { desk_focused "$terminal"; }
    type_keys() { xdotool type --delay 150 "$1"; xdotool key Return; }
fi
deadline=$((SECONDS + 5))
until [ "$(focused_terminal)" = yes ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
expect "the terminal has the focus" "$(focused_terminal)" yes

# On the screen: mapped, and neither iconic nor hidden (mutter keeps an
# iconified window mapped).
on_screen() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable' && [ "$(wm_state "$1")" != Iconic ] && [ "$(hidden "$1")" = no ]
}

digits=0123456789012345678901
# How long to watch: sway's old trouble lasted 2.5 s, GNOME's notice came at once.
watch_for=4
[ "$E2E_DESK" = gnome ] && watch_for=10
start program env XDG_RUNTIME_DIR="$home" "$prog/kestravo.exe"
type_keys "$digits" &
typing=$!
looks=0 seen=0 focused=0 attention=0
end=$((SECONDS + watch_for))
while [ $SECONDS -lt $end ]; do
    for w in $(xdotool search --classname '^kestravoln$' 2>/dev/null); do
        on_screen "$w" && seen=$((seen + 1))
        [ "$(desk_focused "$w")" = yes ] && focused=$((focused + 1))
        xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && attention=$((attention + 1))
    done
    looks=$((looks + 1))
    # A picture of the screen two seconds in, to look at.
    [ $looks -eq 15 ] && desk_screenshot "$E2E_OUT/start.png"
    sleep 0.05
done
wait "$typing"
echo "looked $looks times in $watch_for s"
[ "$looks" -ge $((watch_for * 5)) ] || fail "too few looks: $looks"
[ -n "$(xdotool search --classname '^kestravoln$' 2>/dev/null)" ] || fail "the program made no window"
expect "looks with a window of the program on the screen" "$seen" 0
expect "looks with a window of the program focused" "$focused" 0
expect "looks with a window asking for attention" "$attention" 0
if declare -F desk_notices >/dev/null; then
    expect "notices that the program is ready" "$(desk_notices | grep -c 'is ready')" 0
fi
deadline=$((SECONDS + 3))
until [ "$(cat "$typed")" = "$digits" ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
expect "the keys typed into the terminal" "$(cat "$typed")" "$digits"
