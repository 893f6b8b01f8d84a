# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the real-X tests once they have a folder `$work` and a list
# `session_pids` of what to end on exit: an Xvfb and openbox of their own,
# DISPLAY set to them, their processes added to `session_pids`.

# A display of our own: a number no other server holds, a server that
# answers, and openbox managing it. On a loaded machine each may take
# seconds; a server that cannot take its number, or a display that openbox
# cannot open (another program took the number meanwhile), is given up and
# the next number tried.
# openbox manages the display once it names the current desktop; xdotool
# asks, as it is there for the tests anyway (no window need be active).
wm_ready() { xdotool get_desktop >/dev/null 2>&1; }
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
# Returns 1 when the number could not be had (the server or openbox ended:
# try the next), 2 when openbox runs but never manages the display (no
# other number will do better).
start_display() {
  local n=$1 xvfb openbox= status=1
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
    kill -0 "$openbox" 2>/dev/null && kill -0 "$xvfb" 2>/dev/null && status=2
    kill "$openbox" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" ${openbox:+"$openbox"} 2>/dev/null || true
  return "$status"
}
display_ready=
# Numbers 91 to 140, from one picked by the process number, so that
# sessions started together seldom try the same number.
for i in $(seq 0 49); do
  n=$((91 + ($$ * 7 + i) % 50))
  [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] || continue
  status=0
  start_display "$n" || status=$?
  if [ "$status" -eq 0 ]; then display_ready=yes; break; fi
  if [ "$status" -eq 2 ]; then
    echo "openbox ran on :$n for 20 s without managing the display"
    break
  fi
done
if [ -z "$display_ready" ]; then
  echo "FAIL: no X server with openbox could be started"
  cat "$work/xvfb.log" "$work/openbox.log" 2>/dev/null
  exit 1
fi
