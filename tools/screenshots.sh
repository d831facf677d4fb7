#!/usr/bin/env bash
# Makes the pictures in docs/screenshots: works the real program on a fresh demo device, on a display of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"

install_packages run xvfb xdotool netpbm pngquant
"$root/run.sh" --help >/dev/null # builds
work=$(mktemp -d)
trap 'kill $(jobs -p); wait; rm -rf "$work"' EXIT
"$root/build/lumetta-demo" "$work/device" "$work/card"

# The display is as large as the window, and keeps its pixels in a file.
mkfifo "$work/display"
Xvfb -displayfd 1 -noreset -nocursor -fbdir "$work" -screen 0 480x800x24 >"$work/display" 2>/dev/null &
read -r number <"$work/display"
export DISPLAY=:$number QT_QPA_PLATFORM=xcb
"$root/build/lumetta" --device "$work/device" --card "$work/card" --scale 2 &
timeout 60 xdotool search --sync --onlyvisible --name '^Lumetta$' windowfocus

# Points are in the phone's pixels.
tap() { xdotool mousemove $((2 * $1)) $((2 * $2)) click 1 sleep 1; }
drag() { xdotool mousemove $((2 * $1)) $((2 * $2)) mousedown 1 mousemove $((2 * $3)) $((2 * $4)) mouseup 1; }
press() { xdotool key --delay 300 "$@" sleep 1; }
save() {
    sleep 2
    xwdtopnm -quiet "$work/Xvfb_screen0" | pamdepth 255 | pnmtopng | pngquant --speed 1 - >"$root/docs/screenshots/$1.png"
}

press Right Right
save browser

press Return
save viewer

press Right F2 Down Down Down Down Down Return
drag 70 158 170 242
save crop

press F2 Right F2 Down Down Down Down Down Down Return
tap 140 352
save editor
