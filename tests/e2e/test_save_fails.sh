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
sleep 0.5

# newest_box: the id of the newest message box (title "Kestravoln").
newest_box() { xdotool search --onlyvisible --name '^Kestravoln$' 2>/dev/null | grep -vx "$win" | tail -1; }

# expect_box BEFORE NAME WHAT: a message box newer than window BEFORE is open;
# its screenshot is NAME.png.
expect_box() {
    local box
    box=$(newest_box)
    if [ -n "$box" ] && [ "$box" != "$1" ]; then
        screenshot "$box" "$2" >/dev/null
        echo "ok   a message box followed $3"
    else
        fail "no message after $3"
    fi
}

dlg=$(open_dialog d) || { fail "Alt+F, D opened no dialog"; return; }
xdotool mousemove --window "$dlg" 203 335 click 1  # Save as...
sleep 0.7
question=$(newest_box)
[ -n "$question" ] || { fail "no question on Save as"; return; }
xdotool key Return
sleep 0.7
expect_box "$question" report_not_saved "the failed save"
kill -0 "$program_pid" 2>/dev/null || fail "the program died: $(wait "$program_pid"; echo "exit $?")"
[ -e "$prog/active01.txt" ] && fail "a partial report was left"
xdotool key Return
sleep 0.4
expect "the Keyboard Activity dialog stays open" "$(net_title "$(xdotool search --onlyvisible --classname '^kestravoln$' | grep -vx "$win" | tail -1)")" "Keyboard Activity"
xdotool key Escape
sleep 0.5

dlg=$(open_dialog e) || { fail "Alt+F, E opened no dialog"; return; }
xdotool key alt+n  # Sound off
sleep 0.2
xdotool key Return  # OK
sleep 0.8
expect_box "$dlg" settings_not_saved "the failed settings save"
xdotool key Return
sleep 0.5
expect "the Settings dialog stays open" "$(net_title "$(xdotool search --onlyvisible --classname '^kestravoln$' | grep -vx "$win" | tail -1)")" "Kestravoln Settings"
screenshot "$dlg" settings_kept >/dev/null
xdotool key Escape
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program died after the settings save"
expect "the settings file is as it was" "$(md5sum <"$prog/kestravo.ini")" "$ini_before"
left=$(ls -A "$prog" | grep -c '\.tmp' || true)
expect "no temporary left behind" "$left" 0
