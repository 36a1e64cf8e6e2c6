# Time away counts as a break: with AwayMinutes=1, a minute without input
# starts the interval again from the first key after it, and the caption
# shows the new break at once. The keys go to foot, a native Wayland program
# whose keys only the compositor sees, typed by the desktop's own means (wtype
# on sway, the shell's virtual keyboard on GNOME).
source "$E2E_HERE/$E2E_DESK.sh"
interval=300

program_folder
export XDG_RUNTIME_DIR=$E2E_DESK_RUNTIME
printf '[Kestravoln]\neHour=0\neMin=5\nIconText=114\nanimate=0\nAwayMinutes=1\n' >"$prog/kestravo.ini"

start foot foot cat
focus_foot() {
    desk_focus_wayland foot 2>/dev/null
    desk_wayland_focused foot
}
key() { desk_type 1 50; }

start program env XDG_RUNTIME_DIR="$home" "$prog/kestravo.exe"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
expect "foot has the focus" "$(eventually 5 focus_foot)" yes
key
due=$(next_break) || { fail "caption: \"$(net_title "$win")\""; return; }

sleep 62
expect "the break stays while the user is away" "$(next_break)" "$due"
key
back=$(date +%s)
for _ in $(seq 30); do [ "$(next_break)" != "$due" ] && break; sleep 0.1; done
next=$(next_break)
echo "back at $back; the next break $((next - back)) s later"
[ $((next - back)) -ge $((interval - 1)) ] && [ $((next - back)) -le $((interval + 1)) ] ||
    fail "the interval did not start again at the return: next break $((next - back)) s after it"
