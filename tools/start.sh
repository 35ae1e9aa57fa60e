#!/usr/bin/env bash
# Starts a built KRV on a simulated load board 2.x: tools/start.sh BUILD [--two-boards|--loader]
# [KRV OPTIONS], with the programs of the build folder BUILD (./run builds build-run/ first).
# --two-boards: two simulated boards on one air and a KRV on each, for the RF link and CW
# link tools; each keeps its program folder in a lasting place, printed at start and reused the
# next time, so nothing saved there is lost.
# --loader: a board running its firmware loader, for Tools > Firmware Loader.
set -euo pipefail
build=$1
shift
boards=1
personalities=2
case "${1:-}" in
--two-boards)
    boards=2
    personalities=2,2
    shift
    ;;
--loader)
    personalities=loader
    shift
    ;;
esac
source "$(dirname "$0")/session.sh"
session_begin
log=$session_work/sim.log
session_start "$build/sim/krv-board-sim" --personality "$personalities" >"$log" 2>&1
for _ in $(seq 300); do
    [ "$(grep -c -- '^--port ' "$log")" -ge "$boards" ] && break
    sleep 0.1
done
# Read from a command's output rather than a process substitution, which bash would count among
# the programs it waits for.
read -r -a ports <<<"$(grep -- '^--port ' "$log" | cut -d' ' -f2 | tr '\n' ' ')"
[ "${#ports[@]}" -ge "$boards" ] || { cat "$log"; echo "The board simulator did not start." >&2; exit 1; }
# The --port entries among these start another KRV on a board by hand.
cat "$log"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting KRV on a virtual X display (Xvfb), where nobody can"
    echo "see it. Ctrl+C stops it; tools/screenshot.sh FILE.png [NAMES] shows how it looks."
    session_display 1920x1080x24
fi
if [ "$boards" = 1 ]; then
    session_start "$build/src/krv" --port "${ports[0]}" "$@"
else
    # Each KRV sees its own board as COM 1 and keeps its settings in a folder of its own; the
    # data folders (configurations, images) sit beside both and are shared.
    base=${XDG_DATA_HOME:-$HOME/.local/share}/KRV/two-boards
    for board in 1 2; do
        home=$base/board-$board
        mkdir -p "$home"
        echo "Board $board: program folder $home"
        entry=${ports[$((board - 1))]}
        session_start "$build/src/krv" --home "$home" --port "1=${entry#*=}" \
            --label "Board $board" "$@"
    done
fi
# The session lasts while its KRVs do: the simulator is the first program, the KRVs the rest.
session_wait "${session_pids[@]:1}"
