# The Keyboard Activity caption says whose keys are counted; and typing in a
# native Wayland program, which XWayland does not see, holds a due break
# until the user pauses for a second, as typing in an X program does.
source "$E2E_HERE/$E2E_DESK.sh"
interval=20

# Normal once the break is shown; the window is withdrawn or iconic between.
shown() {
    [ "$(wm_state "$1")" = Normal ] && xwininfo -id "$1" | grep -q 'Map State: IsViewable' && echo Normal || echo away
}

program_folder
export XDG_RUNTIME_DIR=$E2E_DESK_RUNTIME
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
time=158
eHour=0
eMin=0
eSec=$interval
start=0
IconText=114
animate=0
sound=0
SeqList0=100,103,111
INI

start foot foot --maximized cat
start program env XDG_RUNTIME_DIR="$home" "$prog/kestravo.exe"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }

# Nobody here may read the input devices: only X11 programs' keys are
# counted. (Before any wtype: its keymap would then be the seat's, which
# XWayland's keys do not survive.)
grep -q "counted only in X11 programs" "$E2E_OUT/program.log" ||
    fail "no word that only X11 programs are counted: $(cat "$E2E_OUT/program.log")"
dlg=$(open_dialog d) || { fail "Alt+F, D opened no dialog"; return; }
expect "the activity dialog says whose keys it counts" "$(net_title "$dlg")" \
    "Keyboard Activity (only X11 programs counted)"
xdotool key Escape
wait_gone "$dlg" && wait_focus "$win" || fail "Escape did not give the main window back"
xdotool key Escape
for _ in $(seq 50); do [ "$(shown "$win")" = away ] && break; sleep 0.1; done
expect "out of the way after Escape" "$(shown "$win")" away
t=$(net_title "$win" | sed -n 's/^Next Break: //p')
due=$(date -d "$t" +%s) || { fail "caption: \"$(net_title "$win")\""; return; }
for _ in $(seq 50); do
    desk_focus_wayland foot 2>/dev/null
    [ "$(desk_wayland_focused foot)" = yes ] && break
    sleep 0.1
done
expect "foot has the focus" "$(desk_wayland_focused foot)" yes

# From two seconds before the break until five after it, a key every 150 ms.
sleep $((due - 2 - $(date +%s)))
desk_type 47 150
typed=$(date +%s.%N)
expect "held while the user types in foot" "$(shown "$win")" away
deadline=$((SECONDS + 4))
until [ "$(shown "$win")" = Normal ] || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
came=$(date +%s.%N)
expect "the break comes at the pause" "$(shown "$win")" Normal
wait_placed "$win"
desk_screenshot "$E2E_OUT/break-after-typing.png"
after=$(awk "BEGIN { print $came - $typed }")
echo "restored $after s after the last key"
awk "BEGIN { exit !($after >= 0.7 && $after <= 2.5) }" ||
    fail "restored $after s after the last key, not at a one-second pause"

