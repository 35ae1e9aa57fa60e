#!/usr/bin/env bash
# Prints how many tests to run at once: $2 a processor (eight when not given), no more than the
# free memory holds at $1 MB a test (MemAvailable), and at most 64; KRV_TEST_JOBS sets another
# count. Both ./test and tools/sanitize.sh take their count from here.
# Eight a processor in the tests' own build: a test spends most of its time waiting on its simulated board's replies and
# the program's timers, not on the processor, and none decides its result on a timer or the
# clock, so sharing a processor only makes each test slower, never wrong (on two cores the suite
# took 1,092 s one test a processor, 308 s four a processor and 220 s eight). Past 64 the longest
# tests decide the time.
set -euo pipefail
megabytes_a_test=${1:?megabytes a test}
per_processor=${2:-8}
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
jobs=$((per_processor * $(nproc)))
by_memory=$((available_kb / (megabytes_a_test * 1024)))
[ "$by_memory" -ge "$jobs" ] || jobs=$by_memory
[ "$jobs" -le 64 ] || jobs=64
[ "$jobs" -ge 1 ] || jobs=1
echo "${KRV_TEST_JOBS:-$jobs}"
