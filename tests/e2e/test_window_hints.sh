# What the window manager is told: the main window minimizes but never
# maximizes, a dialog is a dialog that neither minimizes nor maximizes, the
# About box without a caption has no title bar, and the icon comes at the
# launcher's large sizes with a transparent background.
program_folder
printf '[Kestravoln]\nstart=0\nanimate=0\n' >"$prog/kestravo.ini"
program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Normal || fail "not shown: $(wm_state "$win")"

actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
has_action() { actions "$1" | grep -q "_NET_WM_ACTION_$2\b" && echo yes || echo no; }
# The functions and decorations of _MOTIF_WM_HINTS, in hexadecimal.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^.*= 0x3, \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*$/\1 \2/p'; }
# Functions: move 4, minimize 8, close 32; decorations: border 2, title 8,
# menu 16, minimize button 32.

expect "main window's functions and decorations" "$(motif "$win")" "0x2c 0x3a"
expect "main window minimizes" "$(has_action "$win" MINIMIZE)" yes
expect "main window does not maximize" "$(has_action "$win" MAXIMIZE_HORZ)" no
# Width, height, then the pixels of each size in turn: the launcher sizes
# follow the small one once the window manager has the window.
icon_words() { xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/,//g'; }
icon_sizes() { icon_words | awk '{ i = 1; s = ""; while (i < NF) { s = s (s ? " " : "") $i; i += 2 + $i * $(i + 1) } print s }'; }
all_sizes() { [ "$(icon_sizes)" = "32 48 64 128 256" ] && echo yes || icon_sizes; }
expect "icon sizes" "$(eventually 5 all_sizes)" yes
icon=$(icon_words)
corner=$(echo "$icon" | awk '{ printf "%08x", $3 }')
expect "the small icon's corner is transparent" "${corner:0:2}" "00"

xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers alt+e
dlg=$(wait_window "Kestravoln Settings" 10) || fail "the Settings dialog did not open"
if [ -n "$dlg" ]; then
    wait_state "$dlg" Normal || fail "the dialog is not shown"
    expect "dialog type" "$(xprop -id "$dlg" _NET_WM_WINDOW_TYPE | sed 's/^.*= //')" "_NET_WM_WINDOW_TYPE_DIALOG"
    expect "dialog's functions and decorations" "$(motif "$dlg")" "0x24 0x1a"
    expect "dialog does not maximize" "$(has_action "$dlg" MAXIMIZE_HORZ)" no
    expect "dialog closes" "$(has_action "$dlg" CLOSE)" yes
    screenshot "$dlg" settings-dialog >/dev/null
    xwd -root | convert xwd:- "png:$E2E_OUT/desktop-with-dialog.png"
    xdotool key Escape
    wait_gone "$dlg" || fail "Escape left the Settings dialog open"
fi

# The About box has no caption: a border and no title bar.
about=$(open_dialog a) || fail "the About dialog did not open"
if [ -n "$about" ]; then
    expect "About's functions and decorations" "$(motif "$about")" "0x24 0x2"
    xwd -root | convert xwd:- "png:$E2E_OUT/desktop-with-about.png"
    xdotool key Escape
fi
