# Sourced by tools/start.sh and tools/screenshot.sh: the programs a session starts, and the virtual
# X display it may need, all ended together however the session ends (Ctrl+C, kill, a closed
# terminal, the window closed). Background programs of a script ignore Ctrl+C: the session
# ends them itself, KRV first, so that no KRV sees its display go away under it.
#
#   session_begin               a fresh folder $session_work, removed at the end
#   session_start CMD...        starts CMD in the background and keeps its id for the end
#   session_display SIZE        starts Xvfb of SIZE (1920x1080x24) on a free display and
#                               exports DISPLAY and XAUTHORITY for it
#   session_wait PID...         waits for those programs; a signal, now or before, ends the
#                               whole session

session_pids=()
session_display_pid=
session_signal=

# Waits until the program PID has ended. Not by bash's wait, which never returns for a program
# that bash saw end as the signal that ends the session arrived.
session_reap() {
    while kill -0 "$1" 2>/dev/null; do
        sleep 0.05
    done
}

session_end() {
    local status=$?
    # A second Ctrl+C does not cut the end short.
    trap '' INT TERM HUP
    trap - EXIT
    # The programs in reverse order of their start: the KRVs before the board and the display.
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${session_pids[i]}" 2>/dev/null || true
        session_reap "${session_pids[i]}"
    done
    # Xvfb removes its socket in /tmp when it ends by TERM, not by KILL.
    if [ -n "$session_display_pid" ]; then
        kill -TERM "$session_display_pid" 2>/dev/null || true
        session_reap "$session_display_pid"
    fi
    rm -rf "$session_work"
    return "$status"
}

# A signal only notes itself: the session ends outside the trap, where bash can wait for its
# programs (inside a trap a wait may never see a program end).
session_begin() {
    session_work=$(mktemp -d -t krv-session.XXXXXX)
    # Without a desktop session's runtime folder Qt would make one in the temporary folder, to
    # stay there.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR="$session_work/runtime"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi
    trap session_end EXIT
    trap 'session_signal=INT' INT
    trap 'session_signal=TERM' TERM
    trap 'session_signal=HUP' HUP
}

session_start() {
    "$@" &
    session_pids+=($!)
}

session_display() {
    local size=$1
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    export XAUTHORITY="$session_work/Xauthority"
    # The server takes every cookie of its file whatever display it names: the cookie goes in
    # under a stand-in name, renamed for the display the server picks once it is known.
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    # Xvfb writes its display's number into the pipe once it accepts clients, and closes the
    # pipe, empty, if it fails.
    local pipe="$session_work/display"
    mkfifo "$pipe"
    # In a session of its own, the display gets no signal meant for the terminal's programs (Xvfb
    # ends on Ctrl+C even in the background): it ends after the KRVs, by the session's hand.
    setsid Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -auth "$XAUTHORITY" 3>"$pipe" \
        >"$session_work/Xvfb.log" 2>&1 &
    session_display_pid=$!
    local display=
    read -r display <"$pipe" || true
    if [ -z "$display" ]; then
        cat "$session_work/Xvfb.log" >&2
        echo "The virtual display did not start." >&2
        return 1
    fi
    xauth -q -f "$XAUTHORITY" remove :0
    xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
    export DISPLAY=":$display"
}

session_wait() {
    local status=0
    [ -n "$session_signal" ] || wait "$@" || status=$?
    if [ -n "$session_signal" ]; then
        # Ended from outside: the session, then the script by the same signal.
        session_end
        trap - "$session_signal"
        kill -s "$session_signal" $$
    fi
    return "$status"
}
