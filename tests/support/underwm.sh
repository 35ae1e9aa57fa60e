#!/usr/bin/env bash
# Runs a test under a real window manager, as users run KRV: openbox on a virtual X display of its
# own, reserving the screen's top 36 px as a desktop's panel does (the work area starts below it),
# with the test on Qt's xcb platform.
#   tests/support/underwm.sh SIZE COMMAND...
# SIZE is the screen's (1366x768). Where Xvfb, openbox or wmctrl is missing the test is skipped
# (exit 77): tools/deps.sh installs them.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: underwm.sh SIZE COMMAND..." >&2; exit 2; }
for tool in Xvfb xauth openbox wmctrl xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
size=$1
shift
source "$(dirname "$0")/../../tools/session.sh"
unset WAYLAND_DISPLAY
session_begin
session_display "${size}x24"
cat >"$session_work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>36</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <desktops><number>1</number></desktops>
  <focus><focusNew>yes</focusNew></focus>
</openbox_config>
XML
session_start openbox --config-file "$session_work/rc.xml" --sm-disable
# The window manager manages the display once it has set its work area.
while ! xprop -root _NET_WORKAREA 2>/dev/null | grep -q ', 36, '; do
    kill -0 "${session_pids[0]}" 2>/dev/null || { echo "openbox did not start." >&2; exit 1; }
    [ -z "$session_signal" ] || session_wait
    sleep 0.05
done
session_start env QT_QPA_PLATFORM=xcb "$@"
session_wait "${session_pids[1]}"
