# Sourced by the scripts that run long: run_passing_signals COMMAND [ARGS...] runs the command (a
# function of the script as well) in a process group of its own, its input none, and waits for
# it; its status is the function's, and the script's own traps are back afterwards. A script that only waited for its child would run a signal's
# trap once that child ended, so a stopped CI would run its suite to the end, and one ended by
# TERM alone would leave ctest and its tests running: here TERM, INT or HUP goes at once to the
# command's whole group (ctest, the tests, the programs they started), and once the command has
# ended the script ends with 128 plus the signal, its EXIT trap removing what it made.

run_passing_signals() {
    local run status=0 former
    former=$(trap -p TERM INT HUP)
    set -m
    "$@" </dev/null &
    run=$!
    set +m
    trap "pass_signal $run TERM 15" TERM
    trap "pass_signal $run INT 2" INT
    trap "pass_signal $run HUP 1" HUP
    wait "$run" || status=$?
    trap - TERM INT HUP
    eval "$former"
    return "$status"
}

# pass_signal PID NAME NUMBER: the signal to the group PID leads, then the script's end once PID
# has ended.
pass_signal() {
    kill -s "$2" -- "-$1" 2>/dev/null || true
    wait "$1" || true
    exit $((128 + $3))
}
