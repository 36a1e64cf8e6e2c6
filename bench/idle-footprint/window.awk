# What a tree did between its first and last sample.
# Input: samples from sample.awk, each begun by a line "S seconds".
# Prints: seconds cpu_ms sched_ms switches
# A thread or process first seen after the first sample counts from zero.
$1 == "S" { n++; if (n == 1) t0 = $2; t1 = $2; next }
$1 == "T" { if (n == 1) tFirst[$2] = $3 " " $4 " " $5; tLast[$2] = $3 " " $4 " " $5 }
$1 == "P" { if (n == 1) pFirst[$2] = $3; if (!($2 in pSeen) || pSeenAt[$2] < n) { pSeen[$2] = $3; pSeenAt[$2] = n } }
END {
    ticks = 0
    # Processes alive at the end hold their own time and that of the children
    # they reaped; those alive at the start held what came before.
    for (p in pSeen) if (pSeenAt[p] == n) ticks += pSeen[p]
    for (p in pFirst) ticks -= pFirst[p]
    sched = 0; switches = 0
    for (t in tLast) {
        split(tLast[t], b, " ")
        a[1] = a[2] = a[3] = 0
        if (t in tFirst) split(tFirst[t], a, " ")
        sched += b[2] - a[2]
        switches += b[3] - a[3]
    }
    printf "%.3f %.1f %.3f %d\n", t1 - t0, ticks * 1000 / hz, sched / 1e6, switches
}
