# Sourced by tools/bench.sh and bench/link_vs_script.sh: figures as ratios measured side by side,
# and their spread over several runs.

# "min A, median B, max C (N runs)" of the numbers on standard input, one a line.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "no runs"; exit }
        printf "min %.3g, median %.3g, max %.3g (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
}

# NUMERATOR / DENOMINATOR, with three significant digits.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3g\n", a / b }'
}

# "WALL CPU" milliseconds of running the command (CPU: user and system), its output dropped.
wall_and_cpu_ms() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.1f %.1f\n", f[1] * 1000, (f[2] + f[3]) * 1000 }'
}
