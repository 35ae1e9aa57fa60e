# Sourced by tools/start.sh and tools/screenshot.sh: the programs a session starts, and the virtual
# X display it may need, all ended together however the session ends (Ctrl+C, kill, a closed
# terminal, the window closed). Background programs of a script ignore Ctrl+C: the session
# ends them itself, KRV first, so that no KRV sees its display go away under it.
#
#   session_begin               a fresh folder $session_work, removed at the end
#   session_start CMD...        starts CMD in the background and keeps its id for the end
#   session_display SIZE        starts Xvfb of SIZE (1920x1080x24) on a display nobody holds
#                               and exports DISPLAY and XAUTHORITY for it
#   session_wait PID...         waits for those programs; a signal, now or before, ends the
#                               whole session

session_pids=()
session_display_pid=
session_display_lock=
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
    session_display_release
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

# Whether the display NUMBER is taken: by its lock file, its socket in /tmp/.X11-unix, or a server
# listening on its abstract socket whatever files it has (a server that picks its own number
# makes no lock file, and a socket file may have been removed under a running server). X clients
# try the abstract socket first: a server of ours beside one listening there would never be
# reached.
session_display_taken() {
    [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] ||
        awk -v socket="@/tmp/.X11-unix/X$1" '$NF == socket { found = 1 } END { exit !found }' \
            /proc/net/unix 2>/dev/null
}

# Claims the first display from NUMBER on that nobody holds by making its lock file, as X servers
# do, so that other programs choosing a display by lock files pass it too: made at once or not at
# all, so two sessions starting together never claim the same one. Prints the number claimed.
session_display_claim() {
    local number=$1
    while session_display_taken "$number" ||
        ! (set -C && printf '%10d\n' "$$" >"/tmp/.X$number-lock") 2>/dev/null; do
        number=$((number + 1))
        [ "$number" -lt 1000 ] || return 1
    done
    echo "$number"
}

# Whether the display NUMBER, reached as KRV reaches it, answers to the session's key: no server
# of another program stands in front of the session's own.
session_display_answers() {
    ! command -v xdpyinfo >/dev/null || DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

session_display() {
    local size=$1
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    export XAUTHORITY="$session_work/Xauthority"
    : >"$XAUTHORITY"
    # Xvfb writes its display's number into the pipe once it accepts clients, and closes the
    # pipe, empty, if it fails.
    local pipe="$session_work/display"
    mkfifo "$pipe"
    local number=0 display=
    for _ in 1 2 3 4 5; do
        number=$(session_display_claim "$number") || break
        session_display_lock="/tmp/.X$number-lock"
        xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
        # In a session of its own, the display gets no signal meant for the terminal's programs
        # (Xvfb ends on Ctrl+C even in the background): it ends after the KRVs, by the session's
        # hand. With -displayfd it makes no lock file of its own and leaves the session's alone;
        # without -noreset it would reset once the check below lets go of it, and refuse the
        # KRV that comes meanwhile.
        setsid Xvfb ":$number" -displayfd 3 -noreset -screen 0 "$size" -nolisten tcp \
            -auth "$XAUTHORITY" 3>"$pipe" >"$session_work/Xvfb.log" 2>&1 &
        session_display_pid=$!
        # The lock names the server, as a server's own does.
        printf '%10d\n' "$session_display_pid" >"$session_display_lock"
        read -r display <"$pipe" || true
        [ -n "$display" ] && session_display_answers "$display" && break
        # Another server took the display between the claim and the start: the next one.
        display=
        session_display_release
        xauth -q -f "$XAUTHORITY" remove ":$number"
        [ -z "$session_signal" ] || return 1
        number=$((number + 1))
    done
    if [ -z "$display" ]; then
        cat "$session_work/Xvfb.log" >&2 2>/dev/null || true
        echo "The virtual display did not start." >&2
        return 1
    fi
    export DISPLAY=":$display"
}

# Ends the session's display and gives its number back. Xvfb removes its socket in /tmp when it
# ends by TERM, not by KILL.
session_display_release() {
    if [ -n "$session_display_pid" ]; then
        kill -TERM "$session_display_pid" 2>/dev/null || true
        session_reap "$session_display_pid"
        session_display_pid=
    fi
    if [ -n "$session_display_lock" ]; then
        rm -f "$session_display_lock"
        session_display_lock=
    fi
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
