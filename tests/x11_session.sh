# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the real-X tests: an Xvfb and openbox of their own, a copy of
# the program in a temporary folder, keys pressed as a person presses them
# (down, about 100 ms, up), and what the program shows and stores.
#   . x11_session.sh PROGRAM
# Skips the test (77) without Xvfb, openbox, xdotool or iconv. Ends what it
# started and removes its folder on exit.

program=$1
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool iconv:libc-bin; do
  if ! command -v "${tool%:*}" >/dev/null; then
    echo "SKIP: ${tool%:*} is not installed (Debian package ${tool#*:})"; exit 77
  fi
done

work=$(mktemp -d)
session_pids=()
app=
end_session() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT
# (Ended by a signal, as by a test run's time limit, it still cleans up.)
trap 'exit 1' INT TERM

. "$(dirname "${BASH_SOURCE[0]}")/x11_display.sh"

mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/varnelo"
main_title='Varnelo           Oskamur'

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
session_start=$(date +%s%N)
# A line with the seconds since the session started.
say() { echo "[$(( ($(date +%s%N) - session_start) / 100000000 ))ds] $*"; }

wait_for() { # condition command..., up to 10 s
  local until=$((SECONDS + 10))
  while ((SECONDS < until)); do "$@" && return 0; sleep 0.02; done
  return 1
}
# The program's visible windows: the main window, plus one per message box.
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null || true; }
main_id=
main_window() {
  local w
  [ -n "$main_id" ] && { echo "$main_id"; return 0; }
  for w in $(windows); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$main_title" ]; then
      main_id=$w
      echo "$w"
      return 0
    fi
  done
  return 1
}
boxes() {
  local main=0
  main_window >/dev/null && main=1
  echo $(($(windows | wc -l) - main))
}
box_shown() { [ "$(boxes)" -ge 1 ]; }
no_box() { [ "$(boxes)" -eq 0 ]; }
main_shown() { main_window >/dev/null; }
# The active window's title and id, asked in one request: sets active_name
# and active_id; fails when no window is active. One request per check
# keeps the checks quick on a loaded machine, where every request waits.
read_active() {
  local answer
  answer=$(xdotool getactivewindow getwindowname getactivewindow 2>/dev/null) &&
    [ -n "$answer" ] || { active_name= active_id=; return 1; }
  active_name=${answer%$'\n'*}
  active_id=${answer##*$'\n'}
}
# The title of the active window.
active_title() { read_active || true; echo "$active_name"; }
# One of the program's windows has the focus (no other program has windows
# on this server), a message box (any but the main window), the main window.
program_active() { read_active && [ -n "$active_name" ]; }
box_active() { program_active && [ "$active_name" != "$main_title" ]; }
main_active() { read_active && [ "$active_name" = "$main_title" ] && main_id=$active_id; }

# Both cores kept busy while keys are held, so that the program takes its
# key events late and in bunches, as on a loaded machine.
busy_pids=()
busy_cores() {
  sh -c 'while :; do :; done' & busy_pids+=($!) session_pids+=($!)
  sh -c 'while :; do :; done' & busy_pids+=($!) session_pids+=($!)
}
idle_cores() {
  kill "${busy_pids[@]}" 2>/dev/null || true
  wait "${busy_pids[@]}" 2>/dev/null || true
  busy_pids=()
}
# A moment, as a person's first key comes after a window shows: the server
# makes a window active before the program has taken the focus into it, and
# a key sent at once may still go to the window before.
settle() { sleep 0.3; }
# One press of KEY as a person makes it.
tap() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }
type_text() { xdotool type --delay 40 -- "$1"; }
# `n` presses of KEY (Tab unless named), quickly, to move the focus on.
tabs() { xdotool key --delay 20 $(printf "${2:-Tab} %.0s" $(seq "$1")); sleep 0.1; }

# The settings file with these lines (seven inputs, then the rest).
write_settings() {
  printf '%s\r\n' "$@" 内径計測 36 3 新x3y3座標表示 d n | iconv -f UTF-8 -t CP932 >"$work/bin/zofspcalc.ini"
}
# The settings file the program reads (a test may point it elsewhere).
settings_file=$work/bin/zofspcalc.ini
# The settings file's lines, as text.
settings_text() { iconv -f CP932 -t UTF-8 "$settings_file" | tr -d '\r'; }
# The seven inputs as the settings file holds them, joined by |.
inputs() { settings_text | head -n 7 | paste -sd '|'; }
# Line N of the settings file.
settings_line() { settings_text | sed -n "$1p"; }
records() {
  if [ -f "$work/bin/sp-dbase.txt" ]; then
    grep -ac '^[0-9]\{4\}/[0-9]\{2\}/[0-9]\{2\} ' "$work/bin/sp-dbase.txt" || true
  else
    echo 0
  fi
}

# Starts the program; returns once it shows a window.
start() {
  HOME=$work/home LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb "$@" "$work/bin/varnelo" >>"$work/app.log" 2>&1 &
  app=$!
  main_id=
  wait_for eval '[ -n "$(windows)" ]' || { fail "the program showed no window"; cat "$work/app.log"; }
}
# Starts the program and waits until the main window has the focus.
start_ready() {
  start "$@"
  wait_for main_active || fail "the window did not get the focus ($(boxes) boxes)"
  settle
}
# 終了, clicked with the mouse wherever the focus is; waits for the end.
click_exit() {
  local w
  w=$(main_window) || { fail "no window to exit"; return; }
  xdotool mousemove --window "$w" 240 520 click 1
  wait_for eval '! kill -0 "$app" 2>/dev/null' || { fail "the program did not end"; kill "$app"; }
  wait "$app" 2>/dev/null || true
  app=
}
stop() {
  if [ -n "$app" ]; then
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
  fi
}
