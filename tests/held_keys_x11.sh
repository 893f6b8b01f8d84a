#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# One key press, one action, on a real X server: Enter held down (the
# server's own key repeat: after 660 ms, 25 a second, so 1 s gives about
# 8 repeats) on the save,
# calculate and exit buttons, with both cores kept busy while it is down.
# Expected every time: one record, one calculation, no exit before the key
# is let go. Held in the report box, Enter types a line break per repeat.
# Typed twice while the program is busy, Enter moves the focus twice.
#   held_keys_x11.sh PROGRAM [TRIES]
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool.
set -euo pipefail
tries=${2:-1}
. "$(dirname "$0")/x11_session.sh" "$1"
hold=1
hold_enter() { busy_cores; xdotool keydown Return; sleep "$hold"; }
release_enter() { xdotool keyup Return; idle_cores; }

# Save (14 Tabs from x1): one record per hold, written when the key comes
# up, and the confirmation stays until Enter is pressed again. Then the
# report box (Shift+Tab): Enter held, a line break per repeat, saved.
rm -f "$work/bin/sp-dbase.txt"
write_settings 0 0 10 0 0 10 6
start_ready
tabs 14
for try in $(seq "$tries"); do
  before=$(records)
  hold_enter
  [ "$(records)" -eq "$before" ] || fail "save $try: saved while Enter was still down"
  release_enter
  wait_for box_shown || fail "save $try: no confirmation"
  sleep 0.3
  [ "$(records)" -eq $((before + 1)) ] || fail "save $try: $(($(records) - before)) records"
  box_shown || fail "save $try: the confirmation closed by itself"
  tap Return
  wait_for no_box || fail "save $try: the confirmation stayed"
  wait_for main_active || fail "save $try: the window did not get the focus back"
  [ "$(records)" -eq $((before + 1)) ] || fail "save $try: another record after the confirmation"
  say "save $try: $(($(records) - before)) record"
done
xdotool key shift+Tab; sleep 0.1
xdotool key ctrl+a Delete
hold_enter; release_enter
sleep 0.2
xdotool key Tab; sleep 0.1; tap space
wait_for box_shown || fail "report: not saved"
# The newest record is on top: its report is the lines before the first
# empty line after the time stamp.
breaks=$(iconv -f CP932 -t UTF-8 "$work/bin/sp-dbase.txt" | tr -d '\r' | sed -n '2,/^Varnelo/p' | grep -c '^$' || true)
[ "$breaks" -ge 4 ] || fail "report: $breaks line breaks from Enter held $hold s"
say "report: $breaks line breaks from Enter held $hold s"
tap Return
stop

# Calculate (7 Tabs), with the three points on a line: every calculation
# shows one message.
write_settings 0 0 1 1 2 2 6
start_ready
tabs 7
for try in $(seq "$tries"); do
  hold_enter
  [ "$(boxes)" -eq 0 ] || fail "calculate $try: calculated while Enter was still down"
  release_enter
  wait_for box_shown || fail "calculate $try: no calculation"
  sleep 0.3
  [ "$(boxes)" -eq 1 ] || fail "calculate $try: $(boxes) messages"
  tap Return
  wait_for no_box || fail "calculate $try: the message stayed"
  sleep 0.3
  [ "$(boxes)" -eq 0 ] || fail "calculate $try: a second calculation"
  say "calculate $try: 1 calculation"
done
stop

# Enter typed twice into x1 while the program is busy (stopped), the
# second time held: the first release comes to the program when the key is
# down again. Each press moves the focus on once: a 7 typed after the key
# is let go lands in x2, replacing its value.
write_settings 0 0 10 0 0 10 6
start_ready
kill -STOP "$app"
xdotool keydown Return sleep 0.1 keyup Return sleep 0.1 keydown Return
kill -CONT "$app"
sleep 0.3
xdotool keyup Return
sleep 0.1
type_text 7
click_exit
[ "$(inputs)" = '0|0|7|0|0|10|6' ] || fail "typed while busy: inputs $(inputs), not 0|0|7|0|0|10|6"
say "typed while busy: two presses, two moves"

# Exit (8 Tabs): the program is still there while Enter is down and ends
# once it is let go, with the settings written.
write_settings 0 0 10 0 0 10 6
start_ready
tabs 8
hold_enter
kill -0 "$app" 2>/dev/null || fail "exit: ended while Enter was still down"
release_enter
wait_for eval '! kill -0 "$app" 2>/dev/null' || fail "exit: did not end after Enter was let go"
stop
[ "$(settings_line 12)" != d ] || fail "exit: the settings were not written"
say "exit: ended after release"

echo "$failures failures"
[ "$failures" -eq 0 ]
