#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# The window as it ships, on a real X server with openbox: another process
# holds varnelo.lock (flock) while the operator saves and then closes the
# window with Alt+F4. Expected: the save waits, is written (or refused and
# told), the operator is told, and only then does the program end, with
# status 0. The same for the settings write of the exit button.
#   close_during_save_x11.sh PROGRAM
# Starts its own Xvfb and openbox on the first free display of
# VARNELO_X_DISPLAYS ("FIRST LAST", default "91 140") and ends them; changes
# nothing outside a temporary folder. Skips (77) without Xvfb, openbox,
# xdotool, flock or iconv.
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool flock iconv; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"; exit 77
  fi
done

work=$(mktemp -d)
pids=()
app=
holder=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

read -r first last <<<"${VARNELO_X_DISPLAYS:-91 140}"
display=
for n in $(seq "$first" "$last"); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "FAIL: no free display number"; exit 1; }
export DISPLAY=$display
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/varnelo"
main_title='^Varnelo           Oskamur$'
records() {
  if [ -f "$work/bin/sp-dbase.txt" ]; then
    grep -ac '^[0-9]\{4\}/[0-9]\{2\}/[0-9]\{2\} ' "$work/bin/sp-dbase.txt" || true
  else
    echo 0
  fi
}
running() { kill -0 "$app" 2>/dev/null; }
main_shown() { xdotool search --onlyvisible --name "$main_title" >/dev/null 2>&1; }
# A message box of that title has the keyboard.
box_titled() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }
wait_for() { # seconds condition command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
# A key as a person presses it: down, a moment, up.
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

write_settings() {
  printf '%s\r\n' 0 0 10 0 0 10 6 内径計測 36 3 新x3y3座標表示 d n |
    iconv -f UTF-8 -t CP932 >"$work/bin/zofspcalc.ini"
}

# Starts the program and puts the focus `tabs` Tab presses after x1.
start() {
  HOME=$work/home LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb "$work/bin/varnelo" >>"$work/app.log" 2>&1 &
  app=$!
  wait_for 15 main_shown || { echo "FAIL: the window did not appear"; cat "$work/app.log"; exit 1; }
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "$main_title" | head -1)" \
    >/dev/null 2>&1 || true
  sleep 0.5
  for _ in $(seq "$1"); do press Tab; done
  sleep 0.3
}

# Another program holds the folder's lock for `seconds`.
hold_lock() {
  (umask 077; : >>"$work/bin/varnelo.lock")
  flock "$work/bin/varnelo.lock" sleep "$1" & holder=$!
  sleep 0.3
}

# Ends the program's message box with Enter and waits for the program to
# end; its exit status must be 0.
dismiss_and_expect_the_end() {
  sleep 0.5
  press Return
  if ! wait_for 10 eval '! running'; then
    fail "$1: the program did not end after the message"
    kill "$app"; wait "$app" 2>/dev/null || true; app=
    return
  fi
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# 1. Save under the lock, Alt+F4 while it waits; the lock is freed after 3 s.
write_settings
rm -f "$work/bin/sp-dbase.txt"
start 14 # Command5
hold_lock 3
press space
sleep 0.5
press alt+F4
sleep 1
running || fail "save: the program ended under the save"
main_shown || fail "save: the window closed under the save"
[ "$(records)" -eq 0 ] || fail "save: written while the lock was held"
if wait_for 15 box_titled '計測ﾃﾞｰﾀｰ保存'; then
  [ "$(records)" -eq 1 ] || fail "save: $(records) records when told"
  running || fail "save: the program ended before the operator read the message"
  dismiss_and_expect_the_end save
  [ "$(records)" -eq 1 ] || fail "save: $(records) records in the end"
else
  fail "save: no confirmation (running: $(running && echo yes || echo no))"
  kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=
fi
wait "$holder" 2>/dev/null || true; holder=

# 2. The exit button under a lock held past the wait (5 s), Alt+F4 meanwhile:
# the settings write is told as refused, then the close goes ahead.
write_settings
before=$(md5sum <"$work/bin/zofspcalc.ini")
start 8 # Command2
hold_lock 9
press space
sleep 0.5
press alt+F4
sleep 1
running || fail "exit: the program ended under the settings write"
if wait_for 15 box_titled 'ファイルエラーです'; then
  running || fail "exit: the program ended before the operator read the message"
  dismiss_and_expect_the_end exit
else
  fail "exit: the refused settings write was not told"
  kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=
fi
[ "$(md5sum <"$work/bin/zofspcalc.ini")" = "$before" ] || fail "exit: the settings file changed"
kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; holder=

# 3. The exit button under a lock freed after 2 s: the settings are written
# (their description line is the program's, no longer "d") and the program
# ends.
write_settings
start 8 # Command2
hold_lock 2
press space
if wait_for 10 eval '! running'; then
  status=0; wait "$app" || status=$?; app=
  [ "$status" -eq 0 ] || fail "exit after the wait: exit status $status"
  iconv -f CP932 -t UTF-8 <"$work/bin/zofspcalc.ini" | grep -q 'の順にﾃﾞｰﾀｰを記憶' ||
    fail "exit after the wait: the settings were not written"
else
  fail "exit after the wait: the program did not end"
fi
wait "$holder" 2>/dev/null || true; holder=

if [ "$failures" -gt 0 ]; then
  cat "$work/app.log"
  exit 1
fi
echo "PASS: saves under a held lock outlast Alt+F4, and are told"
