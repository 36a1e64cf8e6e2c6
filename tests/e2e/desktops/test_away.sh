# Time away counts as a break: with AwayMinutes=1, a minute without input
# starts the interval again from the first key after it, and the caption
# shows the new break at once. On sway the keys go to foot, a native Wayland
# program that only the compositor's idle notices see; on GNOME to an X11
# terminal.
source "$E2E_HERE/$E2E_DESK.sh"
interval=300

program_folder
export XDG_RUNTIME_DIR=$E2E_DESK_RUNTIME
printf '[Kestravoln]\neHour=0\neMin=5\nIconText=114\nanimate=0\nAwayMinutes=1\n' >"$prog/kestravo.ini"

if [ "$E2E_DESK" = sway ]; then
    start foot foot cat
    focus_foot() {
        desk_focus_wayland foot 2>/dev/null
        desk_wayland_focused foot
    }
    expect "foot has the focus" "$(eventually 5 focus_foot)" yes
    key() { wtype "$1"; }
else
    start xterm xterm -T xterm -e cat
    xterm=$(wait_window xterm 10) || { fail "no xterm"; return; }
    expect "xterm has the focus" "$(eventually 5 desk_focused "$xterm")" yes
    key() { xdotool key "$1"; }
fi

start program env XDG_RUNTIME_DIR="$home" "$prog/kestravo.exe"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
key a
due=$(next_break) || { fail "caption: \"$(net_title "$win")\""; return; }

sleep 62
expect "the break stays while the user is away" "$(next_break)" "$due"
key b
back=$(date +%s)
for _ in $(seq 30); do [ "$(next_break)" != "$due" ] && break; sleep 0.1; done
next=$(next_break)
echo "back at $back; the next break $((next - back)) s later"
[ $((next - back)) -ge $((interval - 1)) ] && [ $((next - back)) -le $((interval + 1)) ] ||
    fail "the interval did not start again at the return: next break $((next - back)) s after it"
