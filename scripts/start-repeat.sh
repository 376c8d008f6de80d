#!/usr/bin/env bash
# Starts the program again and again as an ordinary user on a bare X server (one that resets when its
# last client leaves), watched the way a person's script watches it (xdotool, a client that comes and
# goes), and counts how each start went: its window shown, the start refused with a message, or the
# program running on without a window. Run as root: it makes the user when there is none.
# Run by hand, not by CI: a start-up fault that a bare server's reset brings shows in about one start
# of dozens, which one start in a test cannot show; it takes minutes and a user of its own.
#   scripts/start-repeat.sh [starts] [program] [user]
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-36}
program=$(realpath "${2:-build/app/vlet}")
user=${3:-vletstart}
id "$user" > /dev/null 2>&1 || useradd -m -s /bin/bash "$user"
work=$(mktemp -d)
chmod 755 "$work"
server=""
runner=""
cleanup() {
  [[ -n "$runner" ]] && kill -9 "$runner" 2> /dev/null || true
  [[ -n "$server" ]] && kill "$server" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# No authorization file: any local user may connect, and the server resets when idle (no -noreset).
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 150); do [[ -s "$work/display" ]] && break; sleep 0.2; done
display=":$(cat "$work/display")"
title="ВЕЛТ: Вирельность"
shown() {
  local id
  for id in $(DISPLAY=$display xdotool search --onlyvisible --name . 2> /dev/null); do
    [[ "$(DISPLAY=$display xdotool getwindowname "$id" 2> /dev/null)" == "$title" ]] && return 0
  done
  return 1
}

window=0 refused=0 invisible=0
for i in $(seq "$starts"); do
  # runuser waits for the program; the program is its child.
  runuser -u "$user" -- env -u WAYLAND_DISPLAY -u XAUTHORITY DISPLAY="$display" "$program" \
    > /dev/null 2> "$work/stderr" &
  runner=$!
  outcome=""
  deadline=$((SECONDS + 30))
  while [[ -z "$outcome" ]]; do
    if shown; then outcome=window
    elif ! kill -0 "$runner" 2> /dev/null; then outcome=refused
    elif ((SECONDS >= deadline)); then outcome=invisible
    else sleep 0.1
    fi
  done
  child=$(pgrep -P "$runner" || true)
  [[ -n "$child" ]] && kill -9 "$child" 2> /dev/null || true
  wait "$runner" 2> /dev/null || true
  runner=""
  case $outcome in
    window) window=$((window + 1)) ;;
    refused) refused=$((refused + 1)); echo "start $i refused: $(tr '\n' ' ' < "$work/stderr")" ;;
    invisible) invisible=$((invisible + 1)); echo "start $i ran on without a window: $(tr '\n' ' ' < "$work/stderr")" ;;
  esac
done
echo "$starts starts as $user on a bare X server: $window with the window, $refused refused with a message," \
  "$invisible running on without a window"
((refused == 0 && invisible == 0))
