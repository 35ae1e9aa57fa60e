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
work=$(mktemp -d -t krv-start.XXXXXX)
log=$work/sim.log
"$build/sim/krv-board-sim" --personality "$personalities" >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    [ "$(grep -c -- '^--port ' "$log")" -ge "$boards" ] && break
    sleep 0.1
done
mapfile -t ports < <(grep -- '^--port ' "$log" | cut -d' ' -f2)
[ "${#ports[@]}" -ge "$boards" ] || { cat "$log"; echo "The board simulator did not start." >&2; exit 1; }
# The --port entries among these start another KRV on a board by hand.
cat "$log"

virtual=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting KRV on a virtual X display (xvfb-run), where nobody can"
    echo "see it. Ctrl+C stops it; tools/screenshot.sh FILE.png [NAMES] shows how it looks."
    virtual=1
fi
# Runs KRV, on a virtual display when there is no other: run_krv KEY [KRV OPTIONS]. The display's
# key file KEY lives in our own folder, removed however we end: xvfb-run removes the folder it
# would make only when it ends by itself, never on Ctrl+C.
run_krv() {
    local key=$1
    shift
    if [ -n "$virtual" ]; then
        xvfb-run -a -f "$work/$key" "$build/src/krv" "$@"
    else
        "$build/src/krv" "$@"
    fi
}
if [ "$boards" = 1 ]; then
    run_krv Xauthority --port "${ports[0]}" "$@"
else
    # Each KRV sees its own board as COM 1 and keeps its settings in a folder of its own; the
    # data folders (configurations, images) sit beside both and are shared.
    base=${XDG_DATA_HOME:-$HOME/.local/share}/KRV/two-boards
    pids=()
    for board in 1 2; do
        home=$base/board-$board
        mkdir -p "$home"
        echo "Board $board: program folder $home"
        entry=${ports[$((board - 1))]}
        run_krv "Xauthority-$board" --home "$home" --port "1=${entry#*=}" --label "Board $board" \
            "$@" &
        pids+=($!)
    done
    wait "${pids[@]}"
fi
