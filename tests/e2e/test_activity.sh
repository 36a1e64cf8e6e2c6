# The Keyboard Activity dialog counts what is typed and clicked in another
# client's window: its saved report grows by exactly those events. Then a
# screenshot of each dialog of the File menu.
program_folder
# Shown at start, no break for hours.
cat >"$prog/kestravo.ini" <<INI
[Kestravoln]
TimeList=$(date -d '+3 hours' +%H:%M:%S)
start=0
animate=0
sound=0
INI
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal || { fail "not shown at start: $(wm_state "$win")"; return; }

# click_in WIN X Y [BUTTON]: the press and release come after the move, in
# the order sent.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# rgb PNG X Y: "r,g,b" whether the picture was stored as gray or colour.
rgb() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:; }

report=$prog/active01.txt
total() { sed -n 's/^Total keystrokes: //p' "$report" | tr -d '\r'; }

# save_report DIALOG: Save as, then OK in the question, both by clicks whose
# presses count before the report is written.
save_report() {
    rm -f "$report"
    local box before
    before=$(program_windows)
    click_in "$1" 203 335  # "Save as...", bottom row of the dialog
    box=$(wait_new_window "$before") && wait_focus "$box" || { fail "no question before saving"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$box")"
    click_in "$box" $(((WIDTH - 158) / 2 + 37)) $((HEIGHT - 24))  # OK, left of Cancel
    wait_until 5 test -s "$report" || { fail "no report after OK"; return 1; }
    wait_focus "$1" || fail "the dialog did not get the focus back"
}

dlg=$(open_dialog d) || { fail "Alt+F, D opened no dialog"; return; }
expect "the Keyboard Activity dialog" "$(net_title "$dlg")" "Keyboard Activity"
screenshot "$dlg" activity_open >/dev/null

# The question's Cancel writes nothing.
rm -f "$report"
before=$(program_windows)
click_in "$dlg" 203 335
box=$(wait_new_window "$before") && wait_focus "$box" || fail "no question on Save as"
xdotool key Escape
wait_gone "$box" && wait_focus "$dlg" || fail "Escape did not close the question"
[ -e "$report" ] && fail "Cancel in the question wrote a report"

save_report "$dlg" || return
before=$(total)
expect "the first report has 615 lines" "$(wc -l <"$report")" 615

# In another client: five key releases, two left and one right press; the
# middle button counts nothing.
start xlogo xlogo -geometry 200x200+700+400
other=$(wait_window xlogo) || { fail "no xlogo window"; return; }
wait_state "$other" Normal || fail "xlogo never managed"
xdotool windowactivate --sync "$other" >/dev/null 2>&1
wait_focus "$other" || fail "xlogo has not the focus"
xdotool type --delay 60 hello
click_in "$other" 100 100 1
click_in "$other" 100 100 1
click_in "$other" 100 100 3
click_in "$other" 100 100 2

xdotool windowactivate --sync "$dlg" >/dev/null 2>&1
wait_focus "$dlg" || fail "the dialog has not the focus back"
click_in "$dlg" 42 335  # Refresh: one more press
save_report "$dlg" || return
after=$(total)
# 5 keys + 3 presses in xlogo + Refresh + Save as + OK.
expect "the total grew by the events sent" "$((after - before))" 11
png=$(screenshot "$dlg" activity)
expect "light-gray dialog" "$(rgb "$png" 3 3)" "192,192,192"
# The line starts at the chart's bottom left, inside the black frame (50,6)-(512,287).
expect "the chart's frame" "$(rgb "$png" 50 150)" "0,0,0"
xdotool key Escape
wait_gone "$dlg" || fail "Escape left the dialog open"

# The other dialogs, to look at.
for item in r:ergonomics a:about e:settings; do
    key=${item%%:*}
    name=${item#*:}
    d=$(open_dialog "$key") || { fail "no $name dialog"; continue; }
    png=$(screenshot "$d" "$name")
    expect "$name: light gray" "$(rgb "$png" 2 2)" "192,192,192"
    xdotool key Escape
    wait_gone "$d" || fail "Escape left the $name dialog open"
done
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
