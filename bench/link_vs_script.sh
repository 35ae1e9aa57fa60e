#!/usr/bin/env bash
# Run by hand: the link's cost per command line beside a plain script's, on one simulator.
# bench/send_and_wait.py (pyserial) and link_bench send the same word line and wait for its
# ending, taking turns, KRV_BENCH_RUNS runs each (9 unless given) after a warm-up turn of each
# that is not counted, against one krv-board-sim process; prints the median wall time and CPU
# per line of each, and the link's figures over the script's, turn by turn (min, median, max).
# Both programs run on the same processor and the simulator on another, and the two take the
# first place in a turn in turn, so that neither meets the machine's load differently by where
# or when it runs. Needs Debian's python3-serial (apt-get install python3-serial) and the
# optimised build, which `tools/bench.sh link_vs_script` makes before it runs this.
# usage: bench/link_vs_script.sh [LINES]   (lines per run, 20000 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/figures.sh
build=${KRV_BUILD_DIR:-build-run}
lines=${1:-20000}
runs=${KRV_BENCH_RUNS:-9}

# The last processor for the two programs, the one before it for the simulator.
cpus=$(nproc)
client=() board=()
if [ "$cpus" -gt 1 ]; then
    client=(taskset -c $((cpus - 1)))
    board=(taskset -c $((cpus - 2)))
fi

log=$(mktemp)
"${board[@]}" "$build/sim/krv-board-sim" --personality 2 >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
    grep -q -- '^--port ' "$log" && break
    sleep 0.1
done
device=$(grep -m1 -- '^--port ' "$log" | cut -d= -f2)
[ -n "$device" ] || { cat "$log"; echo "The board simulator did not start." >&2; exit 1; }

# "WALL CPU" per line in milliseconds, from the two lines both programs print.
measure() {
    "${client[@]}" "$@" | sed -n 's/^round trip per .*: \([0-9.]*\) ms$/\1/p; s/^program CPU per line: \([0-9.]*\) ms$/\1/p' |
        paste -sd' '
}
run_script() {
    measure /usr/bin/python3 bench/send_and_wait.py "$device" "$lines"
}
run_link() {
    measure "$build/bench/link_bench" "$device" "$lines" 2> >(grep -v XDG_RUNTIME_DIR >&2)
}
median() {
    sort -n | sed -n "$(((runs + 1) / 2))p"
}

# The warm-up: the simulator's first lines, the files both programs load.
run_script >/dev/null
run_link >/dev/null
script=() link=()
for turn in $(seq "$runs"); do
    if [ $((turn % 2)) -eq 1 ]; then
        script+=("$(run_script)")
        link+=("$(run_link)")
    else
        link+=("$(run_link)")
        script+=("$(run_script)")
    fi
done

report() {
    local name=$1
    shift
    printf '%s: wall %s ms, CPU %s ms per line (medians of %d runs of %d lines)\n' "$name" \
        "$(printf '%s\n' "$@" | cut -d' ' -f1 | median)" \
        "$(printf '%s\n' "$@" | cut -d' ' -f2 | median)" "$runs" "$lines"
}
# The link's figure over the script's, turn by turn: both ran on the same machine moments apart.
against_script() {
    local column=$1 i
    for i in "${!link[@]}"; do
        ratio "$(cut -d' ' -f"$column" <<<"${link[$i]}")" "$(cut -d' ' -f"$column" <<<"${script[$i]}")"
    done | spread
}
echo "against $device${client[*]:+ (both programs on processor ${client[2]}, the simulator on ${board[2]})}, load average $(cut -d' ' -f1-3 /proc/loadavg):"
report "python3 pyserial send-and-wait" "${script[@]}"
report "link_bench" "${link[@]}"
echo "link CPU per line against the script's: $(against_script 2)"
echo "link wall time per line against the script's: $(against_script 1)"
