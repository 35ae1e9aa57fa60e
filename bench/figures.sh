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

# Wall milliseconds of running the command, its output dropped.
wall_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v ns="$((end - start))" 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
