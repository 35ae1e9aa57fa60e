#!/usr/bin/env bash
# Builds the benchmarks into ./run's optimised build (build-run/) and runs them. Each timed figure
# is printed as a ratio to something measured beside it in the same run, so that it holds on a
# slower or busier machine: the link against a python3 pyserial loop, Update against the line's
# own time, board output in the window against a bare Qt window's start; each benchmark runs
# KRV_BENCH_RUNS times (5 unless given) and a ratio is given as min, median and max over them.
# The heap figures (bytes a cycle, a run) do not depend on the machine's speed and run once.
# tools/bench.sh [NAME ...] runs only those: file link update terminal console window_cycle
# repeat link_vs_script (the last needs Debian's python3-serial and is left out when it is
# missing).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/figures.sh
tools/deps.sh
export KRV_BUILD_DIR=build-run KRV_BUILD_TYPE=RelWithDebInfo
runs=${KRV_BENCH_RUNS:-5}
benches=(file link update terminal console window_cycle repeat link_vs_script)
[ $# -gt 0 ] && benches=("$@")
targets="krv-board-sim bare_window"
for bench in "${benches[@]}"; do
    case "$bench" in
    file | link | update | terminal | console | window_cycle | repeat) targets+=" ${bench}_bench" ;;
    link_vs_script) targets+=" link_bench" ;;
    *) echo "No benchmark named $bench; there are: file link update terminal console window_cycle repeat link_vs_script" >&2; exit 2 ;;
    esac
done
KRV_TARGETS=$targets tools/build.sh >/dev/null
export QT_QPA_PLATFORM=offscreen
bin=build-run/bench

# Runs the benchmark RUNS times, each beside a bare Qt window's start; its output goes to
# $out/NAME.N and the bare window's wall and CPU milliseconds to $out/NAME.N.bare.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs_of() {
    local name=$1 i
    for i in $(seq "$runs"); do
        wall_and_cpu_ms "$bin/bare_window" >"$out/$name.$i.bare"
        "$bin/${name}_bench" >"$out/$name.$i" 2>/dev/null || true
    done
}
# The bare window's start over the runs: wall (field 1) or CPU (field 2) milliseconds.
bare_spread() {
    cut -d' ' -f"$2" "$out/$1".*.bare | spread
}
# The figure the sed script picks from each run's output (the largest, when it picks several),
# over the run's bare window start: wall (field 1) or CPU (field 2).
against_bare() {
    local name=$1 pick=$2 field=$3 i
    for i in $(seq "$runs"); do
        ratio "$(sed -nE "$pick" "$out/$name.$i" | sort -g | tail -1)" \
            "$(cut -d' ' -f"$field" "$out/$name.$i.bare")"
    done | spread
}
# The sed script that picks the console benchmark's CPU a register of WHAT at SIZE registers.
per_register() {
    echo "s/^$1 +$2 registers:.* ([0-9.]+) us CPU a register.*/\\1/p"
}
# The figure the sed script picks from each run's output, a ratio the run measured itself.
over_runs() {
    local name=$1 pick=$2 i
    for i in $(seq "$runs"); do
        sed -nE "$pick" "$out/$name.$i"
    done | spread
}
# The figure of each run picked by the first sed script over the one picked by the second.
within_run() {
    local name=$1 top=$2 bottom=$3 i
    for i in $(seq "$runs"); do
        ratio "$(sed -nE "$top" "$out/$name.$i")" "$(sed -nE "$bottom" "$out/$name.$i")"
    done | spread
}

for bench in "${benches[@]}"; do
    echo "== $bench"
    case "$bench" in
    file)
        runs_of file
        cat "$out/file.1"
        echo "-- against a bare Qt window's start (wall $(bare_spread file 1) ms), each run beside its own:"
        echo "slowest refusal of a 100 MB file: $(against_bare file 's/^.{24} +([0-9]+) ms +[0-9]+ ms .*/\1/p' 1)"
        echo "slowest window answer, worst shapes: $(against_bare file 's/.* MB +([0-9]+) ms .*/\1/p' 1)"
        ;;
    link)
        runs_of link
        cat "$out/link.1"
        echo "-- against the line's own time at 19200 baud (7.3 ms):"
        echo "round trip per line, program and in-process board: $(within_run link 's/^round trip per .*: ([0-9.]+) ms$/\1/p' 's/^the line.s own time .*: ([0-9.]+) ms$/\1/p')"
        echo "process CPU per line: $(within_run link 's/^process CPU per line .*: ([0-9.]+) ms$/\1/p' 's/^the line.s own time .*: ([0-9.]+) ms$/\1/p')"
        ;;
    update)
        runs_of update
        cat "$out/update.1"
        echo "-- against the line's own time of its 13 lines:"
        echo "wall time per Update, median of a run: $(within_run update 's/^wall time per Update: median ([0-9.]+) ms.*/\1/p' 's/^line time .*: ([0-9.]+) ms$/\1/p')"
        echo "wall time per Update, slowest of a run: $(within_run update 's/.*slowest ([0-9.]+) ms$/\1/p' 's/^line time .*: ([0-9.]+) ms$/\1/p')"
        echo "program CPU per Update: $(within_run update 's/^program CPU per Update: ([0-9.]+) ms$/\1/p' 's/^line time .*: ([0-9.]+) ms$/\1/p')"
        echo "-- with the main window shown, the terminal open against closed, side by side in each run:"
        echo "program CPU per Update: $(over_runs update 's/^program CPU per Update, main window shown: .*\(([0-9.]+) times\)$/\1/p')"
        echo "event loop wake-ups per Update: $(within_run update 's/^event loop wake-ups .*open ([0-9.]+)$/\1/p' 's/^event loop wake-ups .*closed ([0-9.]+),.*/\1/p')"
        ;;
    terminal)
        runs_of terminal
        cat "$out/terminal.1"
        echo "-- against a bare Qt window's start (wall $(bare_spread terminal 1) ms, CPU $(bare_spread terminal 2) ms), each run beside its own:"
        echo "1 MB in lines taken in and shown, wall: $(against_bare terminal 's/^1 MB of output in lines.*taken in in ([0-9]+) ms.*/\1/p' 1)"
        echo "1 MB in lines taken in and shown, CPU: $(against_bare terminal 's/^1 MB of output in lines.*\(CPU ([0-9]+) ms\).*/\1/p' 2)"
        echo "1 MB without a line break, wall: $(against_bare terminal 's/^1 MB of output without.*taken in in ([0-9]+) ms.*/\1/p' 1)"
        echo "1 MB without a line break, CPU: $(against_bare terminal 's/^1 MB of output without.*\(CPU ([0-9]+) ms\).*/\1/p' 2)"
        echo "longest time the window did not answer: $(against_bare terminal 's/.*window answered within ([0-9]+) ms.*/\1/p' 1)"
        echo "replies behind a flood answered: $(cat "$out"/terminal.[0-9]* | grep -c 'a reply behind it answered') of $((2 * runs))"
        ;;
    console)
        runs_of console
        cat "$out/console.1"
        echo "-- CPU a register at ten times the registers over the CPU a register at the size below, within each run:"
        for what in "choosing the chip" "Load Defaults"; do
            for sizes in "10000 1000" "100000 10000"; do
                read -r large small <<<"$sizes"
                echo "$what, $large registers over $small: $(within_run console "$(per_register "$what" "$large")" "$(per_register "$what" "$small")")"
            done
        done
        echo "-- the longest pass of the event loop while choosing a chip over the median pass (about one slice of registers), within each run:"
        for size in 10000 100000; do
            echo "choosing a chip of $size registers: $(over_runs console "s/^passes while choosing +$size registers: .* longest over median ([0-9.]+)$/\1/p")"
        done
        echo "the view of a chip of 100000 registers by name: $(over_runs console 's/^passes while reordering +100000 registers: .* longest over median ([0-9.]+)$/\1/p')"
        echo "leaving a chip of 100000 registers for the smallest: $(over_runs console 's/^passes while leaving +100000 registers: .* longest over median ([0-9.]+)$/\1/p')"
        echo "closing the console on a chip of 100000 registers: $(over_runs console 's/^passes while closing +100000 registers: .* longest over median ([0-9.]+)$/\1/p')"
        echo "Read All over its own lines sent through the link alone, 100,000 registers: $(sed -nE 's/^Read All.s lines +100000 registers: .* alone ([0-9.]+)$/\1/p' "$out"/console.[0-9]* | spread)"
        echo "-- against a bare Qt window's start (wall $(bare_spread console 1) ms), each run beside its own:"
        echo "longest time the window did not answer, 100,000 registers: $(against_bare console 's/^.* 100000 registers: .*answered within +([0-9.]+) ms$/\1/p' 1)"
        ;;
    # Their own figures are the heap's; a figure over its bound shows in the table.
    window_cycle | repeat) "$bin/${bench}_bench" || true ;;
    link_vs_script)
        if /usr/bin/python3 -c 'import serial' 2>/dev/null; then
            bench/link_vs_script.sh
        else
            echo "left out: needs python3-serial (apt-get install python3-serial)"
        fi
        ;;
    esac
done
