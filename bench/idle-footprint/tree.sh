# Measures process trees through /proc. Sourced by measure.
# A tree is given by its root PIDs; it is found again at every sample, so the
# helpers a program starts and ends on its own are counted while they live.

tree_dir=$(dirname "${BASH_SOURCE[0]}")

# tree_pids ROOT...: the roots and their living descendants.
tree_pids() {
    awk -f "$tree_dir/tree.awk" "$@" -- /proc/[0-9]*/stat
}

# tree_sample ROOT...: one sample (see sample.awk), begun by "S seconds".
tree_sample() {
    local pids p tasks=()
    pids=$(tree_pids "$@")
    for p in $pids; do tasks+=(/proc/"$p"/task/*); done
    echo "S $EPOCHREALTIME"
    [ -n "$pids" ] && awk -f "$tree_dir/sample.awk" "${tasks[@]}" -- $(printf '/proc/%s ' $pids)
}

# tree_window SECONDS ROOT...: samples the tree every 0.1 s for SECONDS and
# prints "seconds cpu_ms sched_ms switches" for that window. Threads that
# live less than a sample period escape the scheduler time and switch counts
# (their CPU ticks still reach their parent's reaped-children time).
tree_window() {
    local seconds=$1 end log
    shift
    log=$(mktemp)
    end=$(awk -v now="$EPOCHREALTIME" -v s="$seconds" 'BEGIN { printf "%.6f", now + s }')
    tree_sample "$@" >>"$log"
    while awk -v now="$EPOCHREALTIME" -v end="$end" 'BEGIN { exit !(now < end - 0.1) }'; do
        sleep 0.1
        tree_sample "$@" >>"$log"
    done
    sleep "$(awk -v now="$EPOCHREALTIME" -v end="$end" 'BEGIN { d = end - now; printf "%.3f", (d > 0 ? d : 0) }')"
    tree_sample "$@" >>"$log"
    awk -v hz="$(getconf CLK_TCK)" -f "$tree_dir/window.awk" "$log"
    rm -f "$log"
}

# tree_memory ROOT...: "rss_kB pss_kB threads processes" of the tree now.
tree_memory() {
    local pids p rss=0 pss=0 threads=0 procs=0 r s t
    pids=$(tree_pids "$@")
    for p in $pids; do
        r=$(awk '/^Rss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null) || continue
        s=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null)
        t=$(awk '/^Threads:/ {print $2}' "/proc/$p/status" 2>/dev/null)
        [ -n "$r" ] || continue
        rss=$((rss + r)) pss=$((pss + s)) threads=$((threads + t)) procs=$((procs + 1))
    done
    echo "$rss $pss $threads $procs"
}
