# dunst on a bus of the test's own receives the notice about 30 seconds
# before the break; its Snooze action moves the break five minutes on and
# withdraws the notice.
command -v dunst >/dev/null || skip "dunst is not installed"
source "$E2E_HERE/bus.sh"
program_folder
due_s=$(($(date +%s) + 33))
printf '[Kestravoln]\nstart=1\ntime=160\nTimeList=%s\n' "$(date -d "@$due_s" +%H:%M:%S)" >"$prog/kestravo.ini"
bus_start
start monitor dbus-monitor --session "interface='org.freedesktop.Notifications'"
# dunst's action menu is a dmenu-like command: this one picks Snooze.
cat >"$E2E_OUT/dunstrc" <<RC
[global]
dmenu = $E2E_OUT/pick-snooze
RC
printf '#!/bin/sh\ngrep -m1 Snooze\n' >"$E2E_OUT/pick-snooze"
chmod +x "$E2E_OUT/pick-snooze"
start dunst dunst -config "$E2E_OUT/dunstrc"
for _ in $(seq 50); do bus_has org.freedesktop.Notifications && break; sleep 0.1; done
bus_has org.freedesktop.Notifications || { fail "dunst did not start"; return; }

program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_log "$E2E_OUT/monitor.log" 'string "Break at' 10 || fail "no notice"
lead=$((due_s - $(date +%s)))
[ "$lead" -ge 27 ] && [ "$lead" -le 31 ] || fail "the notice came $lead s before the break"
for _ in $(seq 30); do [ "$(dunstctl count displayed)" = 1 ] && break; sleep 0.1; done
expect "dunst shows the notice" "$(dunstctl count displayed)" 1
grep -q 'string "Snooze"' "$E2E_OUT/monitor.log" || fail "no Snooze action offered"

dunstctl context
for _ in $(seq 30); do [[ $(net_title "$win") =~ ^Next\ Break:\ 00:0[45]: ]] && break; sleep 0.1; done
[[ $(net_title "$win") =~ ^Next\ Break:\ 00:0[45]: ]] || fail "Snooze did not move the break: \"$(net_title "$win")\""
wait_log "$E2E_OUT/monitor.log" 'member=CloseNotification' 3 || fail "the notice was not withdrawn"
for _ in $(seq 30); do [ "$(dunstctl count displayed)" = 0 ] && break; sleep 0.1; done
expect "the notice is gone from dunst" "$(dunstctl count displayed)" 0
