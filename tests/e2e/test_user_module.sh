# The tutorial's example as a user follows it, with the installed program:
# kestravoln-module builds it, the user puts it in their modules folder, and
# the next break plays it in place of the shipped neck.dll; without it the
# shipped frame is back. E2E_PREFIX names an installed tree (/usr for the
# Debian package); without it the build is installed into a folder here.
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"; e2e_stop_started' EXIT
prefix=${E2E_PREFIX:-}
if [ -z "$prefix" ]; then
    prefix=$tmp/prefix
    cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_OUT/install.log" 2>&1 || fail "cmake --install (see install.log)"
    # Read-only, as a system-wide install is: the settings are the user's own.
    chmod -R a-w "$prefix/lib/kestravoln"
fi
tool=$prefix/bin/kestravoln-module
example=$prefix/share/doc/kestravoln/examples/my-neck
[ -x "$tool" ] || skip "no $tool"
[ -x "$prefix/bin/kestravoln" ] || skip "the program is not built yet"

# A normal user: root runs everything as nobody, in a home of its own.
user_home "$tmp"
as_user+=(env -u XDG_RUNTIME_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data")
user() { "${as_user[@]}" "$@"; }
modules=$home/data/kestravoln/modules

user cp -r "$example" "$home/my-neck" || fail "cannot copy the example"
out=$(cd "$home" && user "$tool" build my-neck -o neck.dll 2>&1)
expect "build" "$out" "neck.dll: 4 frames, 3 exercises
Put it in $modules/ and it plays in place of Kestravoln's own neck.dll."
user mkdir -p "$modules"
user cp "$home/neck.dll" "$modules/" || fail "cannot put the module in place"

# A break 8 seconds after the start plays the opening set, then the neck.
due=$(date -d '+8 seconds' +%H:%M:%S)
user mkdir -p "$home/data/kestravoln"
user tee "$home/data/kestravoln/kestravo.ini" >/dev/null <<INI
[Kestravoln]
new=0
time=160
TimeList=$due
SeqList0=100,104,111
animate=1
INI
start kestravoln "${as_user[@]}" "$prefix/bin/kestravoln"
win=$(timeout 10 xdotool search --sync --classname '^kestravoln$' 2>/dev/null | head -1)
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"
wait_state "$win" Normal 15 || { fail "the break did not come: $(wm_state "$win")"; return; }

# The opening frame counts 1, 0, then the neck's first frame holds 15 seconds.
sleep 4
users=$(screenshot "$win" users-frame)
# The text and the picture, not the status line, which counts down.
frame_area() { convert "$1" -crop 680x270+0+0 +repage "$2"; }
frame_area "$users" "$E2E_OUT/users.png"
colours=$(convert "$E2E_OUT/users.png" -format %k info:)
[ "$colours" -gt 100 ] || fail "the user's frame looks empty ($colours colours)"

# Without the module the shipped neck.dll plays at the same place.
xdotool key Escape
wait_state "$win" Iconic 5 || fail "Escape did not minimize"
user rm "$modules/neck.dll"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null
wait_state "$win" Normal 5 || fail "not restored by hand"
sleep 4
shipped=$(screenshot "$win" shipped-frame)
frame_area "$shipped" "$E2E_OUT/shipped.png"
difference=$(compare -metric AE "$E2E_OUT/users.png" "$E2E_OUT/shipped.png" null: 2>&1)
[ "${difference%% *}" != 0 ] || fail "the user's frame is the shipped one"
