# Under a file-size limit smaller than its files, the program lives on: Save
# as and Settings' OK each tell in a message box what could not be saved and
# where, the dialog stays open, and no file or temporary is left behind.
program_folder
{
    printf '[Kestravoln]\nnew=0\nversion=1.1\nstart=0\nanimate=0\nsound=1\n'
    printf '; %s\n' "$(head -c 3000 /dev/zero | tr '\0' 'x')"
} >"$prog/kestravo.ini"
ini_before=$(md5sum <"$prog/kestravo.ini")
# What a copy killed in the middle of a save left behind goes at start.
dead=$(sh -c 'echo $$')
echo half >"$prog/.active01.txt.tmp-$dead-0"
# 2 KiB: below both the report (about 6 KiB) and the settings file (3 KiB).
start program bash -c 'ulimit -f 2 && exec "$0"' "$prog/kestravo.exe"
program_pid=$START_PID
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal || { fail "not shown at start: $(wm_state "$win")"; return; }

# expect_box BEFORE NAME WHAT: a message box (title "Kestravoln") shows that
# was not among the windows BEFORE; its id lands in box, its screenshot in
# NAME.png.
expect_box() {
    if box=$(wait_new_window "$1") && [ "$(net_title "$box")" = Kestravoln ] && wait_focus "$box"; then
        screenshot "$box" "$2" >/dev/null
        echo "ok   a message box followed $3"
    else
        fail "no message after $3"
        return 1
    fi
}

dlg=$(open_dialog d) || { fail "Alt+F, D opened no dialog"; return; }
before=$(program_windows)
xdotool mousemove --window "$dlg" 203 335 click 1  # Save as...
question=$(wait_new_window "$before") && wait_focus "$question" || { fail "no question on Save as"; return; }
before=$(program_windows)
xdotool key Return
expect_box "$before" report_not_saved "the failed save" || return
kill -0 "$program_pid" 2>/dev/null || fail "the program died: $(wait "$program_pid"; echo "exit $?")"
[ -e "$prog/active01.txt" ] && fail "a partial report was left"
xdotool key Return
wait_gone "$box" && wait_focus "$dlg" || fail "the message did not give the dialog back"
expect "the Keyboard Activity dialog stays open" "$(net_title "$dlg")" "Keyboard Activity"
xdotool key Escape
wait_gone "$dlg" || fail "Escape left the Keyboard Activity dialog open"

dlg=$(open_dialog e) || { fail "Alt+F, E opened no dialog"; return; }
before=$(program_windows)
# Sound off, then OK: the dialog takes its keys in order.
xdotool key alt+n Return
expect_box "$before" settings_not_saved "the failed settings save" || return
xdotool key Return
wait_gone "$box" && wait_focus "$dlg" || fail "the message did not give the dialog back"
expect "the Settings dialog stays open" "$(net_title "$dlg")" "Kestravoln Settings"
screenshot "$dlg" settings_kept >/dev/null
xdotool key Escape
wait_gone "$dlg" || fail "Escape left the Settings dialog open"
kill -0 "$program_pid" 2>/dev/null || fail "the program died after the settings save"
expect "the settings file is as it was" "$(md5sum <"$prog/kestravo.ini")" "$ini_before"
left=$(ls -A "$prog" | grep -c '\.tmp' || true)
expect "no temporary left behind" "$left" 0
