# Prints the given roots and all their living descendants, one PID a line.
# A root written +PID gives its descendants only (a bus and what it started).
# Usage: awk -f tree.awk ROOT... -- /proc/[0-9]*/stat
# The stat files are read here, not as input: a process that ends between the
# glob and the read is simply skipped.
BEGIN {
    for (i = 1; i < ARGC && ARGV[i] != "--"; i++) {
        root = ARGV[i]
        if (sub(/^\+/, "", root)) left[root] = 1
        inTree[root] = 1
    }
    for (i++; i < ARGC; i++) {
        if ((getline line < ARGV[i]) > 0) {
            pid = line
            sub(/ .*/, "", pid)
            sub(/.*\) /, "", line)  # the command name may hold spaces and parentheses
            split(line, f, " ")
            parent[pid] = f[2]
        }
        close(ARGV[i])
    }
    do {
        grown = 0
        for (p in parent)
            if (!(p in inTree) && (parent[p] in inTree)) { inTree[p] = 1; grown = 1 }
    } while (grown)
    for (p in inTree) if ((p in parent) && !(p in left)) print p
    exit
}
