#!/usr/bin/env bash
# Walks a new user's first steps through the label program on a private X
# server, with a fresh home folder: the start opens "Datei1.lzq"; a 10 x 10 mm
# rectangle, a line and a rich text are drawn on the 1-mm grid, the rectangle
# and the line banded and moved by five Right arrows (5 mm), the view set to
# 200 %, the document saved, closed and opened again from the recent files.
# Every step leaves a screenshot in the output folder; at the end the figures
# of the saved file are printed (kind, centre, size in millimetres).
#
# Usage: scripts/main-road-xvfb.sh [display] [output folder]
# The coordinates are those of the program's own window layout on a
# 1280 x 1024 screen without a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."
display="${1:-:41}"
out="$(realpath -m "${2:-build/main-road}")"
build="${BUILD_DIR:-build}"

need=()
command -v Xvfb > /dev/null || need+=(xvfb)
command -v xdotool > /dev/null || need+=(xdotool)
command -v import > /dev/null || need+=(imagemagick)
command -v xwininfo > /dev/null || need+=(x11-utils)
if ((${#need[@]})); then
  apt-get install -y "${need[@]}"
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
scripts/configure.sh
cmake --build "$build" --target QUIRALabelSE editor_tests

mkdir -p "$out"
rm -f "$out"/*.png
home="$(mktemp -d /tmp/main-road-home.XXXXXX)"
Xvfb "$display" -screen 0 1280x1024x24 > "$out/xvfb.log" 2>&1 &
xvfb=$!
prog=""
cleanup() {
  [[ -n "$prog" ]] && kill "$prog" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT
sleep 2
export DISPLAY="$display"

# Screenshots of the screen as it is. Not xwd -root: Qt 6 gives each window
# a colormap of its own that no X server installs without a window manager,
# and xwd's per-colormap reconstruction paints dialogs, menus and tool tips
# over the main window black although the screen shows them drawn.
shot() {
  import -window root "$out/$1.png"
}
# Screen point of a label point in millimetres at the zoom of the new
# document (38 x 21.2 mm label of article 58401: corner at (351, 366),
# 15.63 pixels per millimetre).
mm() { python3 -c "print(round(351 + 15.63 * $1), round(366 + 15.63 * $2))"; }
# Clicks at (X, Y) inside the window whose title holds Name.
click_in() {
  local w x y
  w=$(xdotool search --sync --name "$1" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  click $((X + $2)) $((Y + $3)) "${4:-1}"
}
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.3
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.3
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.7
}
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep "${3:-1}"
}

program="$(realpath "$build/editions/QUIRALabelSE")"
(cd "$home" && exec env -i PATH="$PATH" HOME="$home" DISPLAY="$display" LANG=de_DE.UTF-8 \
  "$program" > "$out/program.log" 2>&1) &
prog=$!
xdotool search --sync --name 'Neue Datei anlegen' > /dev/null
sleep 3
shot 00-new-dialog
click_in 'Neue Datei anlegen' 618 503 3 # OK: the first article, 58401
shot 01-start

click 280 385 # rectangle tool
drag $(mm 3 3) $(mm 13 13)
shot 02-rectangle
click 280 360 # line tool
drag $(mm 16 3) $(mm 30 8)
shot 03-line
click 280 466 # rich-text tool
drag $(mm 3 15) $(mm 24 20)
sleep 1
xdotool type --delay 60 "Hallo"
sleep 0.5
shot 04-text-dialog
click_in 'Text bearbeiten' 369 370 # OK
shot 05-rich-text

drag $(mm 1 1) $(mm 33 14) # band round the rectangle and the line
shot 06-banded
for _ in 1 2 3 4 5; do
  xdotool key Right
  sleep 0.3
done
shot 07-moved

click 440 222   # Ansicht
click 494 375   # Zoom
shot 08-zoom-menu
click 787 463   # 200%
shot 09-zoom-200

xdotool key ctrl+s
sleep 2
shot 10-save-dialog
xdotool key Return
sleep 2
shot 11-saved
click 307 222   # Datei
click 338 331   # Schließen
shot 12-closed
click 307 222   # Datei
shot 13-file-menu
click 332 288 3 # 1 .../Datei1.lzq
shot 14-reopened

saved="$home/Datei1.lzq"
ls -l "$saved"
QT_QPA_PLATFORM=offscreen QUIRA_CHECK_FILE="$saved" "$build/tests/editor/editor_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='MainRoad.DISABLED_PrintSavedFigures' | grep '^design'
echo "screenshots in $out"
