#!/usr/bin/env bash
# Checks that a KRV session leaves nothing behind however it ends: tools/check-sessions.sh
# [BUILD]. Starts tools/start.sh on the programs of BUILD (build/ unless given), plain, with
# --two-boards and with --loader, on a virtual display, and ends each by SIGINT, SIGTERM or SIGHUP
# to the script or to its whole process group, by closing its windows, or lets KRV end by itself;
# then no program of the session may still run, and neither its folder nor its display's files
# in /tmp may remain, nor anything of it in the temporary folder (TMPDIR). With BUILD build-run
# (./run's), tools/screenshot.sh as well.
set -euo pipefail
# Each session in a process group of its own, as a terminal starts a command: a background
# program of a script without job control could not be ended by SIGINT at all.
set -m
cd "$(dirname "$0")/.."
build=${1:-build}
unset DISPLAY WAYLAND_DISPLAY
failures=0

# Every process below PID, PID first.
tree() {
    local pid=$1 child
    echo "$pid"
    for child in $(ps -o pid= --ppid "$pid"); do
        tree "$child"
    done
}

# The Xvfb of the session started as PID, once it is up: its pid.
display_server() {
    local pid
    for pid in $(tree "$1"); do
        [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = Xvfb ] && { echo "$pid"; return; }
    done
}

# The key file of the display server XVFB.
key_file() {
    tr '\0' '\n' <"/proc/$1/cmdline" | sed -n '/^-auth$/{n;p}'
}

# The number of the display whose key file is FILE.
display_of() {
    xauth -f "$1" list 2>/dev/null | sed -n 's/^[^ ]*:\([0-9][0-9]*\) .*/\1/p' | head -1
}

# The KRV windows on the display of the key file AUTH and number DISPLAY.
krv_windows() {
    XAUTHORITY=$1 xwininfo -display ":$2" -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) .*("krv" "KRV").*/\1/p'
}

# Asks the window WINDOW on the display of the key file AUTH and number DISPLAY to close, as a
# window manager's close button does (WM_DELETE_WINDOW); the virtual display has no window
# manager to do it.
close_window() {
    XAUTHORITY=$1 DISPLAY=:$2 /usr/bin/python3 - "$3" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1], 16)
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# Waits, up to a minute, for the session started as PID to show COUNT KRV windows; sets
# session_xvfb, session_auth and session_display to its display server, key file and display
# number as they stood then (a screenshot's session may end by itself right after).
wait_for_windows() {
    local pid=$1 count=$2 xvfb auth display
    for _ in $(seq 600); do
        xvfb=$(display_server "$pid")
        if [ -n "$xvfb" ]; then
            auth=$(key_file "$xvfb" 2>/dev/null) || auth=
            display=$(display_of "$auth")
            if [ -n "$display" ] && [ "$(krv_windows "$auth" "$display" | wc -l)" -ge "$count" ]; then
                session_xvfb=$xvfb session_auth=$auth session_display=$display
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# check WHAT ENDING WINDOWS COMMAND...: runs the session COMMAND, waits for its WINDOWS KRV
# windows and ends it as ENDING says ("INT to script", "HUP to group", "window closed", ...), or
# lets it end by itself ("ends by itself"), and looks for what stays of it.
check() {
    local what=$1 ending=$2 windows=$3
    shift 3
    local out
    out=$(mktemp -t krv-check.XXXXXX)
    "$@" >"$out" 2>&1 &
    local pid=$!
    if [ "$ending" = "ends by itself" ]; then
        wait "$pid" || true
    else
        if ! wait_for_windows "$pid" "$windows"; then
            echo "FAIL $what: no KRV window came up"
            cat "$out"
            failures=$((failures + 1))
            kill -TERM -- "-$pid" 2>/dev/null || true
            wait "$pid" || true
            rm -f "$out"
            return
        fi
        local pids xvfb=$session_xvfb auth=$session_auth display=$session_display folder
        pids=$(tree "$pid")
        folder=$(dirname "$auth")
        if [ "$ending" = "window closed" ]; then
            local window
            for window in $(krv_windows "$auth" "$display"); do
                close_window "$auth" "$display" "$window" || true
            done
        else
            local signal=${ending% to *} target=$pid
            [ "${ending#* to }" = group ] && target=-$pid
            # A screenshot's session that has already ended finds nothing left to end.
            kill -s "$signal" -- "$target" 2>/dev/null || true
        fi
        wait "$pid" || true
        local left=()
        for p in $pids; do
            kill -0 "$p" 2>/dev/null && left+=("$(ps -o pid=,args= -p "$p")")
        done
        [ -e "/tmp/.X$display-lock" ] && left+=("/tmp/.X$display-lock")
        [ -e "/tmp/.X11-unix/X$display" ] && left+=("/tmp/.X11-unix/X$display")
        [ -e "$folder" ] && left+=("$folder")
        if [ ${#left[@]} -gt 0 ]; then
            echo "FAIL $what, $ending: left behind:"
            printf '    %s\n' "${left[@]}"
            failures=$((failures + 1))
            kill -KILL -- "-$pid" "$xvfb" 2>/dev/null || true
        else
            echo "ok   $what, $ending"
        fi
    fi
    if grep -q "X11 connection broke" "$out"; then
        echo "FAIL $what, $ending: KRV lost its display"
        cat "$out"
        failures=$((failures + 1))
    fi
    rm -f "$out"
}

# What a session could leave in the temporary folder: its own folder, Qt's runtime folder.
leftovers() {
    find "${TMPDIR:-/tmp}" -mindepth 1 -maxdepth 1 \( -name 'krv-*' -o -name 'runtime-*' \) \
        2>/dev/null | sort
}
before=$(leftovers)

# The sessions' program folders go into a home of the check's own, at a path with a space and a
# letter beyond ASCII, as users' homes may be.
home=$(mktemp -d -t "krv-check-home é.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
for mode in "" --two-boards --loader; do
    for ending in "INT to script" "TERM to script" "HUP to script" "INT to group" \
        "TERM to group" "HUP to group" "window closed"; do
        windows=1
        [ "$mode" = --two-boards ] && windows=2
        check "./run ${mode:-(one board)}" "$ending" "$windows" tools/start.sh "$build" $mode
    done
done
check "./run --screenshot" "ends by itself" 1 tools/start.sh "$build" --screenshot "$home/shot.png"
[ -s "$home/shot.png" ] || { echo "FAIL ./run --screenshot: no picture"; failures=$((failures + 1)); }
# tools/screenshot.sh runs ./run's build: checked with that build only. It ends by itself once
# the picture is taken; a signal or a closed window that comes after that finds nothing left to
# end.
if [ "$build" = build-run ]; then
    for ending in "INT to script" "TERM to script" "HUP to script" "INT to group" \
        "TERM to group" "HUP to group" "window closed"; do
        check "tools/screenshot.sh" "$ending" 1 tools/screenshot.sh "$home/shot-signal.png"
    done
    rm -f "$home/shot.png"
    check "tools/screenshot.sh" "ends by itself" 1 tools/screenshot.sh "$home/shot.png"
    [ -s "$home/shot.png" ] ||
        { echo "FAIL tools/screenshot.sh: no picture"; failures=$((failures + 1)); }
fi
rm -rf "$home"
left=$(comm -13 <(echo "$before") <(leftovers))
if [ -n "$left" ]; then
    echo "FAIL left in ${TMPDIR:-/tmp}:"
    sed 's/^/    /' <<<"$left"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
