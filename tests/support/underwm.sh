#!/usr/bin/env bash
# Runs a test under a real window manager, as users run KRV: openbox on a virtual X display of its
# own, reserving 36 px of the screen as a desktop's panel does, at its top (the work area starts
# below it) or, with KRV_WM_PANEL=bottom, at its bottom, with the test on Qt's xcb platform.
#   tests/support/underwm.sh SIZE COMMAND...
# SIZE is the screen's (1366x768). The window manager tiles the focused window as desktops' keys
# do: Super+Left and Super+Right to the work area's halves, Super+Down to its bottom right
# quarter, each from whatever state it stood in (maximised too). Where Xvfb, openbox, wmctrl or
# xdotool is missing the test is skipped (exit 77): tools/deps.sh installs them.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: underwm.sh SIZE COMMAND..." >&2; exit 2; }
for tool in Xvfb xauth openbox wmctrl xprop xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
size=$1
shift
panel=${KRV_WM_PANEL:-top}
case $panel in
top) margins='<top>36</top><bottom>0</bottom>' ;;
bottom) margins='<top>0</top><bottom>36</bottom>' ;;
*) echo "KRV_WM_PANEL is top or bottom, not $panel" >&2; exit 2 ;;
esac
source "$(dirname "$0")/../../tools/session.sh"
unset WAYLAND_DISPLAY
session_begin
session_display "${size}x24"
tile() {
    echo "<keybind key=\"$1\"><action name=\"UnmaximizeFull\"/><action name=\"MoveResizeTo\">"
    echo "<x>$2</x><y>$3</y><width>$4</width><height>$5</height></action></keybind>"
}
cat >"$session_work/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins>$margins<left>0</left><right>0</right></margins>
  <desktops><number>1</number></desktops>
  <focus><focusNew>yes</focusNew></focus>
  <keyboard>
    $(tile W-Left 0 0 50% 100%)
    $(tile W-Right -0 0 50% 100%)
    $(tile W-Down -0 -0 50% 50%)
  </keyboard>
</openbox_config>
XML
session_start openbox --config-file "$session_work/rc.xml" --sm-disable
# The window manager manages the display once it has set its work area, 36 px short of the screen.
height=${size#*x}
while ! xprop -root _NET_WORKAREA 2>/dev/null | grep -q ", $((height - 36))\$"; do
    kill -0 "${session_pids[0]}" 2>/dev/null || { echo "openbox did not start." >&2; exit 1; }
    [ -z "$session_signal" ] || session_wait
    sleep 0.05
done
session_start env QT_QPA_PLATFORM=xcb "$@"
session_wait "${session_pids[1]}"
