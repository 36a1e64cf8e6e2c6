# One sample of a process tree, read from /proc.
# Usage: awk -f sample.awk /proc/PID/task/TID ... -- /proc/PID ...
# Prints, for each thread, "T tid:start cpu_ticks sched_ns switches" and, for
# each process, "P pid:start cpu_ticks" where the process's ticks include its
# reaped children's, so a helper that came and went between two samples still
# counts.
function stat(dir, f,    line) {
    if ((getline line < (dir "/stat")) <= 0) { close(dir "/stat"); return 0 }
    close(dir "/stat")
    sub(/.*\) /, "", line)
    return split(line, f, " ")
}
BEGIN {
    for (i = 1; i < ARGC && ARGV[i] != "--"; i++) {
        d = ARGV[i]
        if (!stat(d, f)) continue
        sched = 0
        if ((getline line < (d "/schedstat")) > 0) { split(line, s, " "); sched = s[1] }
        close(d "/schedstat")
        switches = 0
        while ((getline line < (d "/status")) > 0)
            if (line ~ /^voluntary_ctxt_switches:/) { split(line, s, " "); switches += s[2] }
        close(d "/status")
        tid = d
        sub(/.*\//, "", tid)
        print "T", tid ":" f[20], f[12] + f[13], sched, switches
    }
    for (i++; i < ARGC; i++) {
        d = ARGV[i]
        if (!stat(d, f)) continue
        pid = d
        sub(/.*\//, "", pid)
        print "P", pid ":" f[20], f[12] + f[13] + f[14] + f[15]
    }
    exit
}
