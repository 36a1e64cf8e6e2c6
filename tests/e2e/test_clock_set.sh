# The wall clock set 3 hours on, then 1 hour back, in the program alone
# (libfaketime; the monotonic clock runs on untouched): a 15-second interval
# keeps its time left, so its next break is never more than one interval
# away and comes when the interval has run, not hours later.
lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$lib" ] || skip "libfaketime is not installed"
interval=15
program_folder
printf '[Kestravoln]\nstart=1\nIconText=114\nanimate=0\neHour=0\neMin=0\neSec=%s\n' $interval >"$prog/kestravo.ini"
spec=$E2E_OUT/faketime
echo "+0" >"$spec"
# A sanitizer build wants its runtime first among the libraries; the
# preloaded one comes before it, which it is told to accept.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
    LD_PRELOAD=$lib FAKETIME_TIMESTAMP_FILE=$spec FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 program_start
[ -n "$win" ] || { fail "no program window"; return; }
wait_state "$win" Iconic || fail "not minimized at start: $(wm_state "$win")"

# set_clock HOURS: the program's clock that many hours from ours; waits
# until its caption has moved with it (the ticks come every 5 s after a Cancel).
set_clock() {
    local before
    before=$(net_title "$win")
    echo "${1}h" >"$spec"
    offset=$(($1 * 3600))
    for _ in $(seq 70); do [ "$(net_title "$win")" != "$before" ] && break; sleep 0.1; done
}

# within_one_interval WHAT: the caption's break is at most one interval
# ahead of the program's clock.
within_one_interval() {
    local left
    left=$(($(next_break "$offset") - $(date +%s) - offset))
    echo "$1: the next break in $left s"
    [ "$left" -ge 0 ] && [ "$left" -le $interval ] || fail "$1: the next break is $left s away"
}

set_clock +3
within_one_interval "3 h on"
start_s=$SECONDS
wait_state "$win" Normal $((interval + 3)) || fail "no break after 3 h on: $(wm_state "$win")"
echo "the break came $((SECONDS - start_s)) s after the clock was set on"

xdotool key Escape
wait_state "$win" Iconic 5 || fail "Escape did not end the break"
start_s=$SECONDS
set_clock +2
within_one_interval "1 h back"
wait_state "$win" Normal $((interval + 3)) || fail "no break $interval s after 1 h back: $(wm_state "$win")"
echo "the break came $((SECONDS - start_s)) s after the Escape and the clock set back"
