# GNOME with the AppIndicator extension, as the README tells GNOME users to
# set it up: the program's item registers with it and its icon shows on the
# top bar, drawn for the size it is shown at.
[ "$E2E_DESK" = gnome ] || skip "the AppIndicator extension is GNOME's"
ext=ubuntu-appindicators@ubuntu.com
[ -d "/usr/share/gnome-shell/extensions/$ext" ] || skip "gnome-shell-extension-appindicator is not installed"
source "$E2E_HERE/$E2E_DESK.sh"
source "$E2E_HERE/bus.sh"

watcher_items() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems \
        2>/dev/null
}

# As at a login, the program and the extension's watcher come up together:
# here the watcher comes a moment after the program.
program_folder
printf '[Kestravoln]\nnew=0\nversion=1.1\nstart=1\n' >"$prog/kestravo.ini"
program_start
desk_eval "Main.extensionManager.enableExtension('$ext')" >/dev/null
for _ in $(seq 50); do bus_has org.kde.StatusNotifierWatcher && break; sleep 0.1; done
bus_has org.kde.StatusNotifierWatcher || fail "the extension's watcher did not come"
if [ -z "$win" ]; then
    fail "no program window"
else
    name=$(item_name)
    for _ in $(seq 50); do watcher_items | grep -q "$name" && break; sleep 0.1; done
    watcher_items | grep -q "$name" || fail "not registered with the extension: $(watcher_items), the program is $name"
    png=$E2E_OUT/top-bar.png
    # The icon is a light blue tile, a little dimmed by the extension: the
    # black bar has nothing else of that colour.
    tile_pixels() {
        desk_screenshot "$E2E_OUT/screen.png"
        convert "$E2E_OUT/screen.png" -crop 1280x32+0+0 "png:$png"
        tile=$(convert "$png" -fx '(b>0.8&&b-r>0.08&&b-r<0.2&&g>r&&b>g)?1:0' -format '%[fx:round(mean*w*h)]' info:)
        [ "$tile" -ge 60 ]
    }
    wait_until 5 tile_pixels
    convert "$png" -crop 300x32+980+0 -scale 400% "png:$E2E_OUT/status-area.png"
    echo "tile pixels on the top bar: $tile"
    [ "$tile" -ge 60 ] || fail "no icon on the top bar ($tile pixels of its tile, see $png)"
    grep -n 'StatusNotifierItem' "$E2E_DESK_RUNTIME/../gnome-shell.log" | grep -i error && fail "the shell logged an error for the item"
fi
desk_eval "Main.extensionManager.disableExtension('$ext')" >/dev/null
