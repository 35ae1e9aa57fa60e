#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
packages=(cmake ninja-build gcc g++ qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libgl-dev xvfb xauth
    openbox wmctrl xdotool x11-utils
    fonts-dejavu-core fonts-urw-base35 fonts-noto-core fonts-noto-mono fonts-cantarell fonts-hack fonts-liberation2 locales)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
