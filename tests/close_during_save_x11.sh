#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# The window as it ships, on a real X server with openbox: another process
# holds varnelo.lock (flock) while the operator saves and then closes the
# window with Alt+F4. Expected: the save waits, is written (or refused and
# told), the operator is told, and only then does the program end, with
# status 0. The same for the settings write of the exit button.
#   close_during_save_x11.sh PROGRAM [PART...]
# PARTs: save, refused, after-wait. With none named, all of them, in two
# halves at once: save and after-wait, refused.
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool.
set -euo pipefail
. "$(dirname "$0")/x11_halves.sh"
[ $# -gt 1 ] || run_halves "$0" "$1" "save after-wait" "refused"
. "$(dirname "$0")/x11_session.sh" "$1"
shift
parts=" $* "
holder=
end_holder() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  holder=
}
trap 'end_holder; end_session' EXIT
running() { kill -0 "$app" 2>/dev/null; }
# A message box of that title has the keyboard.
box_titled() { [ "$(active_title)" = "$1" ]; }

# Starts the program and puts the focus `tabs` Tab presses after x1.
start_at() {
  start_ready
  tabs "$1"
}

# Another program holds the folder's lock for `seconds`.
hold_lock() {
  (umask 077; : >>"$work/bin/varnelo.lock")
  # The holder is the sleep itself: ending it frees the lock at once, and
  # no orphan keeps holding it, nor the locks this test was started under.
  (exec 9>>"$work/bin/varnelo.lock" && flock 9 && exec sleep "$1") & holder=$!
  sleep 0.3
}

# Ends the program's message box with Enter and waits for the program to
# end; its exit status must be 0.
dismiss_and_expect_the_end() {
  sleep 0.3
  tap Return
  if ! wait_for eval '! running'; then
    fail "$1: the program did not end after the message"
    stop
    return
  fi
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# Save under the lock, Alt+F4 while it waits; the lock is freed after 2.5 s.
save_under_the_lock() {
  write_settings 0 0 10 0 0 10 6
  rm -f "$work/bin/sp-dbase.txt"
  start_at 14 # Command5
  hold_lock 2.5
  tap space
  sleep 0.5
  tap alt+F4
  sleep 0.5
  running || fail "save: the program ended under the save"
  main_shown || fail "save: the window closed under the save"
  [ "$(records)" -eq 0 ] || fail "save: written while the lock was held"
  if wait_for box_titled '計測ﾃﾞｰﾀｰ保存'; then
    [ "$(records)" -eq 1 ] || fail "save: $(records) records when told"
    running || fail "save: the program ended before the operator read the message"
    dismiss_and_expect_the_end save
    [ "$(records)" -eq 1 ] || fail "save: $(records) records in the end"
  else
    fail "save: no confirmation (running: $(running && echo yes || echo no))"
    stop
  fi
  wait "$holder" 2>/dev/null || true; holder=
  say "save: done"
}
part save && save_under_the_lock

# The exit button under a lock held past the wait (5 s), Alt+F4 meanwhile:
# the settings write is told as refused, then the close goes ahead.
exit_refused() {
  write_settings 0 0 10 0 0 10 6
  local before
  before=$(md5sum <"$work/bin/zofspcalc.ini")
  start_at 8 # Command2
  hold_lock 9
  tap space
  sleep 0.5
  tap alt+F4
  sleep 0.5
  running || fail "exit: the program ended under the settings write"
  if wait_for box_titled 'ファイルエラーです'; then
    running || fail "exit: the program ended before the operator read the message"
    dismiss_and_expect_the_end exit
  else
    fail "exit: the refused settings write was not told"
    stop
  fi
  [ "$(md5sum <"$work/bin/zofspcalc.ini")" = "$before" ] || fail "exit: the settings file changed"
  end_holder
  say "exit refused: done"
}
part refused && exit_refused

# The exit button under a lock freed after 1 s: the settings are written
# (their description line is the program's, no longer "d") and the program
# ends.
exit_after_the_wait() {
  write_settings 0 0 10 0 0 10 6
  start_at 8 # Command2
  hold_lock 1
  tap space
  if wait_for eval '! running'; then
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "exit after the wait: exit status $status"
    settings_text | grep -q 'の順にﾃﾞｰﾀｰを記憶' ||
      fail "exit after the wait: the settings were not written"
  else
    fail "exit after the wait: the program did not end"
  fi
  wait "$holder" 2>/dev/null || true; holder=
  say "exit after the wait: done"
}
part after-wait && exit_after_the_wait

if [ "$failures" -gt 0 ]; then
  cat "$work/app.log"
  exit 1
fi
echo "PASS: saves under a held lock outlast Alt+F4, and are told"
