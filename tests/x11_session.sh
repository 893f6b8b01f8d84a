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

# A display of our own: a number no other server holds, a server that
# answers, and openbox managing it. On a loaded machine each may take
# seconds; a server that cannot take its number, or a display that openbox
# cannot open (another program took the number meanwhile), is given up and
# the next number tried.
wm_ready() {
  if command -v xprop >/dev/null; then
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  else
    xdotool getactivewindow >/dev/null 2>&1
  fi
}
# wait_up SECONDS PID CONDITION...: CONDITION holds while PID runs.
wait_up() {
  local until_time=$((SECONDS + $1)) pid=$2
  shift 2
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < until_time)); do
    "$@" && return 0
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && "$@"
}
# The server keeps X's own key repeat (after 660 ms, 25 a second): a tap
# of 100 ms never repeats, even when a loaded machine lets it go late.
start_display() {
  local n=$1 xvfb openbox=
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  if wait_up 20 "$xvfb" xdotool getmouselocation >/dev/null 2>&1; then
    openbox >"$work/openbox.log" 2>&1 &
    openbox=$!
    if wait_up 20 "$openbox" wm_ready && kill -0 "$xvfb" 2>/dev/null; then
      session_pids+=("$xvfb" "$openbox")
      return 0
    fi
    kill "$openbox" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" ${openbox:+"$openbox"} 2>/dev/null || true
  return 1
}
display_ready=
for n in $(seq 91 140); do
  [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] || continue
  if start_display "$n"; then display_ready=yes; break; fi
done
if [ -z "$display_ready" ]; then
  echo "FAIL: no X server with openbox could be started"
  cat "$work/xvfb.log" "$work/openbox.log" 2>/dev/null
  exit 1
fi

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
# (main_window is called outside $(...) first, so that its answer is kept.)
# The title of the active window, when it is one of the program's.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
# A message box (any window of the program but the main one) has the focus.
box_active() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  main_window >/dev/null || true
  windows | grep -qx "$active" && [ "$active" != "$main_id" ]
}
main_active() {
  main_window >/dev/null || return 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main_id" ]
}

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
tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
type_text() { xdotool type --delay 40 -- "$1"; }
# `n` presses of KEY (Tab unless named), quickly, to move the focus on.
tabs() { xdotool key --delay 20 $(printf "${2:-Tab} %.0s" $(seq "$1")); sleep 0.1; }

# The settings file with these lines (seven inputs, then the rest).
write_settings() {
  printf '%s\r\n' "$@" 内径計測 36 3 新x3y3座標表示 d n | iconv -f UTF-8 -t CP932 >"$work/bin/zofspcalc.ini"
}
# Line N of the settings file, as text.
settings_line() { iconv -f CP932 -t UTF-8 "$work/bin/zofspcalc.ini" | sed -n "$1p" | tr -d '\r'; }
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
