#!/usr/bin/env bash
# Prints how many tests to run at once: $2 a processor (eight when not given), no more than the
# free memory holds at $1 MB a test, and at most 64; KRV_TEST_JOBS sets another count. Both ./test
# and tools/sanitize.sh take their count from here.
# Eight a processor in the tests' own build: a test spends most of its time waiting on its simulated board's replies and
# the program's timers, not on the processor, and none decides its result on a timer or the
# clock, so sharing a processor only makes each test slower, never wrong (on two cores the suite
# took 1,092 s one test a processor, 308 s four a processor and 220 s eight). Past 64 the longest
# tests decide the time.
# The processors are those the process may run on (nproc), and no more than the CPU quota of its
# control group allows, rounded up; the free memory is MemAvailable, and no more than the memory
# limit of its control group leaves free. A container's limits are set there: a 2 GB container on
# a 64-core machine is no place for 64 tests. KRV_PROC_ROOT and KRV_CGROUP_ROOT stand in for
# /proc and /sys/fs/cgroup (a test's files).
set -euo pipefail
megabytes_a_test=${1:?megabytes a test}
per_processor=${2:-8}
proc=${KRV_PROC_ROOT:-/proc}
cgroups=${KRV_CGROUP_ROOT:-/sys/fs/cgroup}

# Every folder that may hold the limits of CONTROLLER on this process: those of its own control
# group and of every group above it, in the unified hierarchy (cgroup v2) and in the controller's
# own (v1). A group the process names that this view of the hierarchy lacks (a container's) counts
# from the nearest folder above it that is there.
group_folders() {
    local controller=$1 id list path base
    [ -r "$proc/self/cgroup" ] || return 0
    while IFS=: read -r id list path; do
        if [ "$id" = 0 ] && [ -z "$list" ]; then
            base=$cgroups
        elif [[ ",$list," == *",$controller,"* ]]; then
            base=$cgroups/$list
        else
            continue
        fi
        while :; do
            if [ -d "$base$path" ]; then echo "$base$path"; fi
            [ -n "$path" ] && [ "$path" != / ] || break
            path=${path%/*}
        done
    done <"$proc/self/cgroup"
}

# The processors the tightest CPU quota allows, rounded up, in $quota; none when no quota is set
# ("max", -1).
quota=
while read -r folder; do
    limit='' period=''
    if [ -r "$folder/cpu.max" ]; then
        read -r limit period <"$folder/cpu.max"
    elif [ -r "$folder/cpu.cfs_quota_us" ] && [ -r "$folder/cpu.cfs_period_us" ]; then
        read -r limit <"$folder/cpu.cfs_quota_us"
        read -r period <"$folder/cpu.cfs_period_us"
    fi
    [[ $limit =~ ^[0-9]+$ && $period =~ ^[1-9][0-9]*$ ]] || continue
    limit=$(((limit + period - 1) / period))
    [ -n "$quota" ] && [ "$quota" -le "$limit" ] || quota=$limit
done < <(group_folders cpu)

# The kilobytes the tightest memory limit leaves free (its limit less what its group uses) in
# $free_kb; none when no limit is set ("max").
free_kb=
while read -r folder; do
    limit='' used=''
    if [ -r "$folder/memory.max" ]; then
        read -r limit <"$folder/memory.max"
        [ ! -r "$folder/memory.current" ] || read -r used <"$folder/memory.current"
    elif [ -r "$folder/memory.limit_in_bytes" ]; then
        read -r limit <"$folder/memory.limit_in_bytes"
        [ ! -r "$folder/memory.usage_in_bytes" ] || read -r used <"$folder/memory.usage_in_bytes"
    fi
    [[ $limit =~ ^[0-9]+$ ]] || continue
    [[ $used =~ ^[0-9]+$ ]] || used=0
    limit=$((limit > used ? (limit - used) / 1024 : 0))
    [ -n "$free_kb" ] && [ "$free_kb" -le "$limit" ] || free_kb=$limit
done < <(group_folders memory)

processors=$(nproc)
[ -z "$quota" ] || [ "$quota" -ge "$processors" ] || processors=$quota
available_kb=$(awk '/^MemAvailable:/ { print $2 }' "$proc/meminfo")
[ -z "$free_kb" ] || [ "$free_kb" -ge "$available_kb" ] || available_kb=$free_kb
jobs=$((per_processor * processors))
by_memory=$((available_kb / (megabytes_a_test * 1024)))
[ "$by_memory" -ge "$jobs" ] || jobs=$by_memory
[ "$jobs" -le 64 ] || jobs=64
[ "$jobs" -ge 1 ] || jobs=1
echo "${KRV_TEST_JOBS:-$jobs}"
