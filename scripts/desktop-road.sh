#!/usr/bin/env bash
# The program as a user meets it on a real (virtual) desktop: started by the README's run command
# on a private X server, a tray of kernels opened through the open dialog, measured with the
# parameters dialog's defaults, the result page checked on a screenshot for red, yellow and blue,
# and the window closed by its close box; the program must end with status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
server=""
program=""
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server on the first free display it finds.
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# The tray: five discs, the translucent parts (green 70) of none to all four quadrants, the rest
# green 170, red and blue alike; drawn without smoothing, stored at 600 dpi.
tray="$work/tray.png"
draw=""
for disc in "130 130 0" "330 130 1" "530 130 2" "230 350 3" "430 350 4"; do
  set -- $disc
  x=$1 y=$2 r=75
  draw+=" fill rgb(200,170,120) circle $x,$y $((x + r)),$y fill rgb(200,70,120)"
  case $3 in
    1) draw+=" path 'M $x,$y L $((x + r)),$y A $r,$r 0 0,0 $x,$((y - r)) Z'" ;;
    2) draw+=" path 'M $x,$((y - r)) A $r,$r 0 0,1 $x,$((y + r)) Z'" ;;
    3) draw+=" path 'M $x,$y L $x,$((y - r)) A $r,$r 0 1,1 $((x - r)),$y Z'" ;;
    4) draw+=" circle $x,$y $((x + r)),$y" ;;
  esac
done
convert -size 800x500 'xc:rgb(10,10,10)' +antialias -draw "$draw" -seed 2026 -channel G \
  -fx 'u+(floor(rand()*9)-4)/255' +channel -units PixelsPerInch -density 600 "PNG24:$tray"

# The program's windows by their exact title (compared as bytes: the shell's locale need not
# know UTF-8), among all windows of the X server.
find_window() {
  local id
  for id in $(xdotool search --name . 2>/dev/null); do
    if [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]]; then echo "$id"; return 0; fi
  done
  return 1
}
# Waits until a window of this title shows; prints its id.
window() {
  local tries=${2:-100}
  for _ in $(seq "$tries"); do
    find_window "$1" && return 0
    sleep 0.2
  done
  echo "no window named '$1'" >&2
  return 1
}
# Waits until no window of this title is left.
gone() {
  for _ in $(seq 300); do
    find_window "$1" > /dev/null || return 0
    sleep 0.2
  done
  echo "window '$1' still open" >&2
  return 1
}

bash scripts/run.sh > build/desktop-road.log 2>&1 &
program=$!
# The run command brings the build up to date first.
main=$(window "ВЕЛТ: Вирельность" 3000)
sleep 1
# "Открыть", then the file name typed into the dialog (keys go to the window under the pointer).
xdotool mousemove --window "$main" 40 60 click 1
dialog=$(window "Open")
sleep 0.5
xdotool mousemove --window "$dialog" 200 255 click 1
xdotool type --delay 10 "$tray"
xdotool key Return
gone "Open"
sleep 1
# "Измерить", then Enter on the parameters dialog.
xdotool mousemove --window "$main" 118 60 click 1
params=$(window "Параметры измерений")
sleep 0.5
xdotool mousemove --window "$params" 240 300 click 1
sleep 0.3
xdotool key Return
gone "Параметры измерений"
# The measurement shows its result page; give it time to finish and paint.
sleep 8
import -window "$main" "$work/result.png"
count() {
  convert "$work/result.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:int(mean*w*h+0.5)]' info:
}
red=$(count 'rgb(255,0,0)')
yellow=$(count 'rgb(255,255,0)')
blue=$(count 'rgb(0,0,255)')
echo "result page: red $red, yellow $yellow, blue $blue pixels"
if ((red < 2000 || yellow < 2000 || blue < 200)); then
  echo "the result page lacks the kernels' colours or outlines" >&2
  cp "$work/result.png" build/desktop-road-result.png 2>/dev/null || true
  exit 1
fi

# The close box of the window's own frame; the program ends by itself with status 0.
width=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ { split($2, a, "x"); print a[1] }')
xdotool mousemove --window "$main" $((width - 12)) 11 click 1
status=0
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then
  echo "the program did not end after the close request" >&2
  exit 1
fi
wait "$program" || status=$?
program=""
echo "program ended with status $status"
exit "$status"
