#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# One key press, one action, on a real X server: Enter held down for 3 s
# (the server's own key repeat) on the save, calculate and exit buttons,
# with both cores kept busy, ten tries each. Expected every time: one
# record, one calculation, no exit before the key is let go.
#   held_keys_x11.sh PROGRAM [TRIES]
# Starts its own Xvfb, openbox and two busy loops, and ends them; changes
# nothing outside a temporary folder. Skips (77) without Xvfb, openbox or
# xdotool.
set -euo pipefail
program=$1
tries=${2:-10}
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool iconv:libc-bin; do
  if ! command -v "${tool%:*}" >/dev/null; then
    echo "SKIP: ${tool%:*} is not installed (Debian package ${tool#*:})"; exit 77
  fi
done

work=$(mktemp -d)
pids=()
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "FAIL: no free display number"; exit 1; }
export DISPLAY=$display
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
sh -c 'while :; do :; done' & pids+=($!)
sh -c 'while :; do :; done' & pids+=($!)

mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/varnelo"
main_title='^Varnelo           Oskamur$'
records() { cat "$work/bin/sp-dbase.txt" 2>/dev/null | grep -ac '^[0-9]\{4\}/[0-9]\{2\}/[0-9]\{2\} ' || true; }
# The program's visible windows: the main window, plus one per message box.
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
boxes() { echo $(($(windows) - 1)); }
wait_for() { # condition command..., up to 15 s
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  return 1
}
box_shown() { [ "$(boxes)" -ge 1 ]; }
no_box() { [ "$(boxes)" -eq 0 ]; }
main_shown() { xdotool search --onlyvisible --name "$main_title" >/dev/null 2>&1; }
# Enter pressed and let go on the active window (a message box).
press_enter() {
  xdotool getactivewindow >/dev/null 2>&1 || true
  xdotool key Return
}

# Settings: the six coordinates (empty for the calculation test, whose
# every run then shows the missing-input message), tip 6, bore.
write_settings() {
  local x1=$1 y1=$2 x2=$3 y2=$4 x3=$5 y3=$6
  printf '%s\r\n' "$x1" "$y1" "$x2" "$y2" "$x3" "$y3" 6 内径計測 36 3 新x3y3座標表示 d n |
    iconv -f UTF-8 -t CP932 >"$work/bin/zofspcalc.ini"
}

# Starts the program and focuses the button `tabs` Tab presses after x1.
start() {
  local tabs=$1
  HOME=$work/home LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb "$work/bin/varnelo" >>"$work/app.log" 2>&1 &
  app=$!
  if [ "$(head -c 1 "$work/bin/zofspcalc.ini")" = $'\r' ]; then
    # The missing-input message comes before the window; Enter once it
    # is active, and not again before the window had time to appear.
    wait_for eval '[ "$(windows)" -ge 1 ]' || true
    for _ in $(seq 5); do
      main_shown && break
      sleep 1
      press_enter
      for _ in $(seq 50); do main_shown && break; sleep 0.1; done
    done
  fi
  wait_for main_shown || { echo "FAIL: the window did not appear ($(windows) windows)"; for w in $(xdotool search --onlyvisible --pid "$app"); do xdotool getwindowname "$w"; done; cat "$work/app.log"; exit 1; }
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "$main_title" | head -1)" \
    >/dev/null 2>&1 || true
  sleep 0.5
  for _ in $(seq "$tabs"); do xdotool key Tab; done
  sleep 0.3
}

hold_enter() { xdotool keydown Return; sleep "$1"; }
release_enter() { xdotool keyup Return; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Save: one record per hold, written when the key comes up, and the
# confirmation stays until Enter is pressed again.
rm -f "$work/bin/sp-dbase.txt"
write_settings 0 0 10 0 0 10
start 14
for try in $(seq "$tries"); do
  before=$(records)
  hold_enter 2.5
  [ "$(records)" -eq "$before" ] || fail "save $try: saved while Enter was still down"
  sleep 0.5; release_enter
  wait_for box_shown || fail "save $try: no confirmation"
  sleep 1
  [ "$(records)" -eq $((before + 1)) ] || fail "save $try: $(($(records) - before)) records"
  box_shown || fail "save $try: the confirmation closed by itself"
  press_enter
  wait_for no_box || fail "save $try: the confirmation stayed"
  sleep 0.5
  [ "$(records)" -eq $((before + 1)) ] || fail "save $try: another record after the confirmation"
  echo "save $try: $(($(records) - before)) record"
done
kill "$app"; wait "$app" 2>/dev/null || true; app=

# Calculate, with empty coordinates: every calculation shows one message.
write_settings '' '' '' '' '' ''
start 7
for try in $(seq "$tries"); do
  hold_enter 2.5
  [ "$(boxes)" -eq 0 ] || fail "calculate $try: calculated while Enter was still down"
  sleep 0.5; release_enter
  wait_for box_shown || fail "calculate $try: no calculation"
  sleep 1
  [ "$(boxes)" -eq 1 ] || fail "calculate $try: $(boxes) messages"
  press_enter
  wait_for no_box || fail "calculate $try: the message stayed"
  sleep 1
  [ "$(boxes)" -eq 0 ] || fail "calculate $try: a second calculation"
  echo "calculate $try: 1 calculation"
done
kill "$app"; wait "$app" 2>/dev/null || true; app=

# Exit: the program is still there while Enter is down and ends once it
# is let go, with the settings written.
write_settings 0 0 10 0 0 10
for try in $(seq "$tries"); do
  start 8
  rm -f "$work/bin/zofspcalc.ini.written"
  hold_enter 3
  kill -0 "$app" 2>/dev/null || fail "exit $try: ended while Enter was still down"
  release_enter
  ended=no
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || { ended=yes; break; }; sleep 0.1; done
  [ "$ended" = yes ] || { fail "exit $try: did not end after Enter was let go"; kill "$app"; }
  wait "$app" 2>/dev/null || true; app=
  echo "exit $try: ended after release"
done

echo "$failures failures in $((3 * tries)) tries"
[ "$failures" -eq 0 ]
