# A system-wide style install: the program folder is read-only, so the
# settings of each user live in the user's data folder, and the autostart
# entry follows the settings through the system profile's run line.
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"; e2e_stop_started' EXIT
prefix=$tmp/prefix
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_OUT/install.log" 2>&1 || fail "cmake --install (see install.log)"
dir=$prefix/lib/kestravoln
modules=$(grep -E '^[a-z0-9]+$' "$E2E_HERE/../../modules/names.txt") || fail "no module names"
for m in $modules; do
    [ -f "$dir/$m.dll" ] || fail "module $m.dll not installed"
done
[ -f "$dir/kestravo.hlp" ] || fail "help file not installed"
entry=$prefix/share/applications/kestravoln.desktop
expect "menu entry's Exec" "$(grep '^Exec=' "$entry")" "Exec=$prefix/bin/kestravoln"
desktop-file-validate "$entry" || fail "installed menu entry does not validate"

[ -x "$dir/kestravo.exe" ] || skip "the program is not built yet: only the installed files checked"
expect "command link" "$(readlink "$prefix/bin/kestravoln")" "../lib/kestravoln/kestravo.exe"
chmod -R a-w "$dir"

# Root writes anywhere, so the program runs as a user who cannot.
user_home "$tmp"
ini=$home/data/kestravoln/kestravo.ini
autostart=$home/config/autostart

# run_program NAME UNTIL [KEYS...]: starts the installed command as the
# user, types KEYS into its window, waits until the command UNTIL succeeds,
# then ends it.
run_program() {
    local name=$1 until=$2 win
    shift 2
    start "kestravoln-$name" "${as_user[@]}" env -u XDG_RUNTIME_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" "$prefix/bin/kestravoln"
    local pid=$START_PID
    win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
    [ -n "$win" ] || fail "no window ($name)"
    if [ -n "$win" ] && [ $# -gt 0 ]; then
        xdotool windowactivate --sync "$win" 2>/dev/null
        wait_focus "$win" || fail "no focus ($name)"
        # The program reads its keys in order, menus included.
        xdotool key --clearmodifiers "$@"
    fi
    wait_until 5 eval "$until" || fail "$name: not done ($until)"
    kill "$pid" && wait "$pid" 2>/dev/null
}

run_program first 'test -f "$ini"'
[ -f "$ini" ] || fail "first run wrote no settings in the user's folder"
[ -e "$dir/kestravo.ini" ] && fail "settings written into the read-only program folder"
expect "first-run marker" "$(grep -c '^new=0$' "$ini")" 1

# Shown at start, so File > Icon Text > Static Time can be chosen by keys.
sed -i 's/^new=0$/new=0\nstart=0/' "$ini"
run_program menu 'grep -q "^IconText=114$" "$ini"' alt+f i t
expect "Icon Text stored per user" "$(grep -c '^IconText=114$' "$ini")" 1

# After a restart the setting is still there, and one set by hand in the
# user's file takes effect: autostart on.
sed -i 's/^start=0$/start=0\nnormautostart=1/' "$ini"
run_program autostart-on 'compgen -G "$autostart/kestravoln-*.desktop" >/dev/null'
expect "Icon Text kept" "$(grep -c '^IconText=114$' "$ini")" 1
entries=("$autostart"/kestravoln-*.desktop)
if [ -f "${entries[0]}" ]; then
    expect "autostart entry" "$(grep '^X-Kestravoln-Run=' "${entries[0]}")" "X-Kestravoln-Run=$dir/kestravo.exe"
    desktop-file-validate "${entries[0]}" || fail "autostart entry does not validate"
else
    fail "no autostart entry in $autostart"
fi
grep -q "^run=.*$dir/kestravo.exe" "$home/config/kestravoln/system.ini" || fail "run line lacks the program"

sed -i 's/^normautostart=1/normautostart=0/' "$ini"
run_program autostart-off '! compgen -G "$autostart/kestravoln-*.desktop" >/dev/null'
expect "autostart entries after turning it off" "$(ls "$autostart" | wc -l)" 0

# Save as on the Keyboard Activity dialog asks about the user's own copy
# and writes it there.
start kestravoln-save "${as_user[@]}" env -u XDG_RUNTIME_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" "$prefix/bin/kestravoln"
save_pid=$START_PID
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
if [ -n "$win" ]; then
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers alt+f d
    if dlg=$(wait_window "Keyboard Activity" 10) && wait_focus "$dlg"; then
        xdotool key --clearmodifiers alt+s
        if box=$(wait_window Kestravoln 10) && wait_focus "$box"; then
            screenshot "$box" save-as-question >/dev/null
            xdotool key Return
            wait_until 5 test -f "$home/data/kestravoln/active01.txt"
        else
            fail "no Save as question"
        fi
    else
        fail "no Keyboard Activity dialog"
    fi
fi
kill "$save_pid" && wait "$save_pid" 2>/dev/null
[ -f "$home/data/kestravoln/active01.txt" ] || fail "the report is not in the user's folder"
[ -e "$dir/active01.txt" ] && fail "the report was written into the read-only program folder"

# Root may write the folder, but one that belongs to someone else is still
# not written by running the program: root gets per-user files too.
if [ "$(id -u)" -eq 0 ]; then
    chmod -R u+w "$dir"
    chown nobody "$dir"
    roothome=$tmp/roothome
    mkdir -p "$roothome"
    start kestravoln-root env -u XDG_RUNTIME_DIR HOME="$roothome" XDG_CONFIG_HOME="$roothome/config" \
        XDG_DATA_HOME="$roothome/data" "$prefix/bin/kestravoln"
    root_pid=$START_PID
    timeout 10 xdotool search --sync --classname '^kestravoln$' >/dev/null 2>&1
    wait_until 5 test -f "$roothome/data/kestravoln/kestravo.ini"
    kill "$root_pid" && wait "$root_pid" 2>/dev/null
    [ -f "$roothome/data/kestravoln/kestravo.ini" ] || fail "root's settings are not in root's own folder"
    [ -e "$dir/kestravo.ini" ] && fail "running as root wrote into another user's program folder"
    chown root "$dir"
fi
