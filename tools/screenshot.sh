#!/usr/bin/env bash
# Pictures the program as a user sees it, on a virtual X display with a simulated load board:
#   tools/screenshot.sh FILE.png [NAME,NAME...]
# NAME are menu items (mnuViewTRx) and form names (Frm_YambleRfLinkTest) opened in order, as
# with krv --open; a form name with /N after it shows the window's page N (SPI/2, the register
# console's "FIFO, Batch windows"). KRV_SCREEN (1920x1080 unless set) is the display's size, QT_SCALE_FACTOR its
# scale; KRV_FONT names a font family to make the desktop's default, as a user's own would be,
# with its point size after it ("Noto Sans 10"), and KRV_MONO_FONT the fixed-width family.
# Uses ./run's build (build-run/), building what is missing; the settings live in a fresh
# folder that is removed afterwards, so nothing of the user's is read or changed.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/screenshot.sh FILE.png [NAME,NAME...]" >&2; exit 2; }
# FILE is taken from where the command was given.
out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
open=${2:-}
tools/deps.sh
KRV_BUILD_DIR=build-run KRV_BUILD_TYPE=RelWithDebInfo KRV_TARGETS="krv krv-board-sim" \
    tools/build.sh >/dev/null

source tools/session.sh
session_begin
work=$session_work
session_start build-run/sim/krv-board-sim --personality 2 >"$work/sim.log" 2>&1
for _ in $(seq 300); do
    grep -q -- '^--port ' "$work/sim.log" && break
    sleep 0.1
done
port=$(grep -m1 -- '^--port ' "$work/sim.log" | cut -d' ' -f2)
[ -n "$port" ] || { cat "$work/sim.log"; echo "The board simulator did not start." >&2; exit 1; }

family=${KRV_FONT:-}
size=
if [[ $family =~ ^(.*[^[:space:]])[[:space:]]+([0-9]+)$ ]]; then
    family=${BASH_REMATCH[1]}
    size=${BASH_REMATCH[2]}
fi
if [ -n "$family" ]; then
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern"><edit name="family" mode="prepend" binding="strong"><string>$family</string></edit></match>
</fontconfig>
CONF
    export FONTCONFIG_FILE="$work/fonts.conf"
fi
if [ -n "$size" ] || [ -n "${KRV_MONO_FONT:-}" ]; then
    # A size and a fixed-width family are a desktop's settings, not fontconfig's: Qt reads them
    # from a KDE session's settings file, as on a KDE desktop.
    mkdir -p "$work/config"
    printf '[General]\nfont=%s,%s,-1,5,50,0,0,0,0,0\nfixed=%s,%s,-1,5,50,0,0,0,0,0\n' \
        "${family:-Sans Serif}" "${size:-9}" "${KRV_MONO_FONT:-Monospace}" "${size:-9}" \
        >"$work/config/kdeglobals"
    export XDG_CONFIG_HOME="$work/config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
        QT_LOGGING_RULES="qt.qpa.theme.dbus=false"
fi
# The picture is taken into the session's folder and moved to FILE once whole: a KRV that ends
# before it (its window closed) leaves FILE as it was and the script failing.
shot="$work/shot-$(basename "$out")"
args=(--home "$work/program" --port "$port" --screenshot "$shot")
[ -n "$open" ] && args+=(--open "$open")
session_display "${KRV_SCREEN:-1920x1080}x24"
session_start build-run/src/krv "${args[@]}"
session_wait "${session_pids[1]}"
[ -s "$shot" ] || { echo "KRV ended before it took the picture." >&2; exit 1; }
mv "$shot" "$out"
echo "$out"
