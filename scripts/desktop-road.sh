#!/usr/bin/env bash
# The program as a user meets it on a real (virtual) desktop: started by the README's run command
# on a private X server, a tray of kernels opened through the open dialog, measured with the
# parameters dialog's defaults, the result page checked on a screenshot for red, yellow and blue,
# the report's figures (kernels, mean and general vitreousness, classes) read back through the
# clipboard and compared with those of the tray as this script draws it, a large tray measured with
# the screen followed, and the window closed by its close box; the program must end with status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
server=""
program=""
shooter=""
cleanup() {
  local status=$?
  # A failed run leaves the screen as it was for whoever looks into it.
  if ((status != 0)) && [[ -n "${DISPLAY:-}" && -n "$program" ]]; then
    import -window root build/desktop-road-screen.png 2>/dev/null || true
    echo "the screen is in build/desktop-road-screen.png, the program's output in build/desktop-road.log" >&2
  fi
  [[ -n "$shooter" ]] && kill "$shooter" 2>/dev/null || true
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Polls `condition args...` every 0.2 s for at most `seconds`; the first argument names what is
# awaited, for the message when it does not come.
await() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [[ "$1" != ended && -n "$program" ]] && ended; then
      echo "the program ended while waiting for $what; its output:" >&2
      tail -n 30 build/desktop-road.log >&2 || true
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "gave up waiting for $what after $seconds s" >&2
      return 1
    fi
    sleep 0.2
  done
}
ended() { ! kill -0 "$program" 2>/dev/null; }

# A private X server on the first free display it finds.
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
server=$!
await "the X server" 30 test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

# The tray: five discs, the translucent parts (green 70) of none to all four quadrants, the rest
# green 170, red and blue alike; drawn without smoothing, stored at 600 dpi. Each disc's share of
# translucent area, in percent, is its truth.
tray="$work/tray.png"
draw=""
truth=()
for disc in "130 130 0" "330 130 1" "530 130 2" "230 350 3" "430 350 4"; do
  set -- $disc
  truth+=($(($3 * 25)))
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

# The program's shown windows by their exact title (compared as bytes: the shell's locale need not
# know UTF-8). A form that is only hidden (the parameters dialog between uses) keeps its X window
# unmapped, so only viewable windows count.
find_window() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]]; then echo "$id"; return 0; fi
  done
  return 1
}
shown() { find_window "$1" > /dev/null; }
hidden() { ! find_window "$1" > /dev/null; }
# The X input focus is on the window: typed keys reach it.
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
# Clicks at a point of the window until a window of that title shows (a click that comes while
# the program is still busy does nothing).
click_until_shown() {
  local id=$1 x=$2 y=$3 title=$4 seconds=$5
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    if ended; then
      echo "the program ended before '$title' showed" >&2
      return 1
    fi
    xdotool mousemove --window "$id" "$x" "$y" click 1
    for _ in $(seq 10); do shown "$title" && return 0; sleep 0.2; done
  done
  echo "no window named '$title' after clicking for $seconds s" >&2
  return 1
}
# Pixels of exactly this colour in the last screenshot.
count() {
  convert "$work/result.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:int(mean*w*h+0.5)]' info:
}
red=0 yellow=0 blue=0
# Takes a screenshot of the main window and tells whether it shows the measured kernels.
measured() {
  import -window "$main" "$work/result.png" 2>/dev/null || return 1
  red=$(count 'rgb(255,0,0)')
  yellow=$(count 'rgb(255,255,0)')
  blue=$(count 'rgb(0,0,255)')
  ((red >= 2000 && yellow >= 2000 && blue >= 200))
}
bash scripts/run.sh > build/desktop-road.log 2>&1 &
program=$!
# The run command brings the build up to date first.
await "the main window" 1200 shown "ВЕЛТ: Вирельность"
main=$(find_window "ВЕЛТ: Вирельность")
# "Открыть", then the file name typed over what the dialog's name box holds; then "Измерить" (it
# does nothing until the image is in) up to the parameters dialog with the keyboard on it.
open_and_ask_to_measure() {
  click_until_shown "$main" 40 60 "Open" 120
  dialog=$(find_window "Open")
  await "the keyboard on the open dialog" 30 focused "$dialog"
  xdotool mousemove --window "$dialog" 200 255 click 1
  xdotool key Home shift+End
  xdotool type --delay 10 "$1"
  xdotool key Return
  await "the open dialog to close" 60 hidden "Open"
  click_until_shown "$main" 118 60 "Параметры измерений" 300
  params=$(find_window "Параметры измерений")
  await "the keyboard on the parameters dialog" 30 focused "$params"
}
open_and_ask_to_measure "$tray"
xdotool key Return
await "the parameters dialog to close" 60 hidden "Параметры измерений"
# The measurement ends on the page of the kernels in colour with their outlines.
if ! await "the measured kernels on the result page" 600 measured; then
  echo "result page: red $red, yellow $yellow, blue $blue pixels" >&2
  cp "$work/result.png" build/desktop-road-result.png 2>/dev/null || true
  exit 1
fi
echo "result page: red $red, yellow $yellow, blue $blue pixels"

# The report as the user copies it: the results page's tab, a click into the report, Ctrl+A, Ctrl+C;
# the text read back from the desktop's clipboard (clicked and copied again until it is there).
copy_report() {
  xdotool mousemove --window "$main" 366 104 click 1
  sleep 0.3
  xdotool mousemove --window "$main" 60 300 click 1 key ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard > "$work/report.txt" 2>/dev/null && grep -q "Всего зерновок" "$work/report.txt"
}
await "the report on the clipboard" 30 copy_report
# The report's figures against the tray's truth: the number of discs; by the limits 30 and 70 the
# floury (up to 30), partly vitreous (below 70) and vitreous ones; the general vitreousness by the
# program's own rule restated, (partly div 2 + vitreous) / kernels x 100, half the partly vitreous
# kernels rounded down (so it checks that the tray's classes reach the figure, not the rule itself);
# the mean of the shares within a point (the rims the measurement removes and the drawn arcs move a
# kernel's share a little).
floury=0 partly=0 vitreous=0 sum=0
for p in "${truth[@]}"; do
  sum=$((sum + p))
  if ((p <= 30)); then floury=$((floury + 1)); elif ((p < 70)); then partly=$((partly + 1)); else vitreous=$((vitreous + 1)); fi
done
kernels=${#truth[@]}
python3 scripts/road_report.py "$work/report.txt" "$kernels" "$(awk -v s="$sum" -v n="$kernels" 'BEGIN { print s / n }')" \
  "$(awk -v p="$partly" -v v="$vitreous" -v n="$kernels" 'BEGIN { print (int(p / 2) + v) / n * 100 }')" "$floury" "$partly" "$vitreous"

# A 24-megapixel tray (the small one tiled). The program never goes idle while it measures, yet
# the screen must follow the work: the parameters dialog gone, one step's text after another in
# the status line, the bar advancing.
big="$work/big.png"
convert "$tray" -write mpr:tile +delete -size 6000x4000 tile:mpr:tile -units PixelsPerInch -density 600 \
  -define png:compression-level=1 "PNG24:$big"
open_and_ask_to_measure "$big"
eval "$(xdotool getwindowgeometry --shell "$params")"
dialog_box="${WIDTH}x${HEIGHT}+${X}+${Y}"
import -window root -crop "$dialog_box" +repage -depth 8 "$work/dialog.ppm"
# Without a window manager a click on the main window's caption must not bury the modal dialog:
# it stays on top and keeps the keyboard.
xdotool mousemove 600 8 click 1
sleep 0.5
import -window root -crop "$dialog_box" +repage -depth 8 "$work/dialog-after-click.ppm"
if [[ "$(compare -metric AE "$work/dialog.ppm" "$work/dialog-after-click.ppm" null: 2>&1)" != 0 ]]; then
  echo "a click on the main window's caption covered the parameters dialog" >&2
  cp "$work/dialog-after-click.ppm" build/desktop-road-dialog.ppm 2>/dev/null || true
  exit 1
fi
await "the keyboard back on the parameters dialog" 10 focused "$params"
# Screens of the top of the display down to the dialog's bottom, one after another, from before
# Enter until the measurement has ended.
mkdir "$work/shots"
shot_box="1280x$((Y + HEIGHT > 100 ? Y + HEIGHT : 100))+0+0"
(
  i=0
  while :; do
    import -window root -crop "$shot_box" +repage -depth 8 "$work/shots/$(printf %05d $i).ppm" 2>/dev/null || true
    i=$((i + 1))
  done
) &
shooter=$!
started=$SECONDS
xdotool key Return
progress=0
python3 scripts/road_progress.py "$work/shots" "$work/dialog.ppm" "$X" "$Y" 300 || progress=$?
kill "$shooter" 2>/dev/null || true
wait "$shooter" 2>/dev/null || true
shooter=""
echo "the 24-megapixel tray measured and checked in about $((SECONDS - started)) s"
((progress == 0)) || exit 1

# The close box of the window's own frame; the program ends by itself with status 0.
width=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ { split($2, a, "x"); print a[1] }')
xdotool mousemove --window "$main" $((width - 12)) 11 click 1
await "the program to end after the close request" 60 ended
status=0
wait "$program" || status=$?
program=""
echo "program ended with status $status"
exit "$status"
