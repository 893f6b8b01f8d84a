#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Every message box the program shows at start, on save, on exit and on an
# error, on a real X server, dismissed with one press of Enter, Space or Esc
# as a person presses it (down, 100 ms, up). Afterwards the focus is where
# it was and every value unchanged: a digit typed next lands in the box that
# had the focus, and a button that had it acts again on Space. Then: Enter
# into each filled box and a digit replaces its value; the manual's example
# typed with Enter after each value lands in the right boxes.
#   message_boxes_x11.sh PROGRAM [PART...]
# PARTs: start, per-user, buttons, enter. With none named, all of them, in
# two halves at once: start and per-user, buttons and enter.
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool. The per-user folder's box needs root (a read-only
# mount of the program's folder, in a mount namespace of its own).
set -euo pipefail
. "$(dirname "$0")/x11_halves.sh"
[ $# -gt 1 ] || run_halves "$0" "$1" "start per-user" "buttons enter"
. "$(dirname "$0")/x11_session.sh" "$1"
shift
parts=" $* "
keys=(Return space Escape)
launcher=()

# Dismisses the active message box, whose title must be `title`, with `key`;
# waits until the window or the next box has the focus.
dismiss() {
  local row=$1 title=$2 key=$3 box
  wait_for box_active || { fail "$row: no message box"; return; }
  box=$active_id
  [ "$active_name" = "$title" ] || fail "$row: the box is \"$active_name\", not \"$title\""
  tap "$key"
  wait_for eval '! windows | grep -qx "$box"' || { fail "$row: $key left the box open"; return; }
  # The window, or the next box, has the focus.
  wait_for program_active || fail "$row: no window got the focus back"
}
check_inputs() { # row, expected
  [ "$(inputs)" = "$2" ] || fail "$1: inputs $(inputs), not $2"
}

# At start, with the focus in x1 behind the boxes: each box dismissed with
# the key, a 7 typed lands in front of x1's value and nowhere else.
#   start_row NAME KEY EXPECTED-INPUTS TITLE... (one per box, in order)
start_row() {
  local row="$1, $2" key=$2 expected=$3 title
  shift 3
  start "${launcher[@]}"
  for title in "$@"; do dismiss "$row" "$title" "$key"; done
  wait_for main_active || fail "$row: the window did not get the focus"
  type_text 7
  click_exit
  check_inputs "$row" "$expected"
  say "$row: focus and values kept"
}
part start && for key in "${keys[@]}"; do
  write_settings '' '' '' '' '' '' 6
  start_row "missing input" "$key" '7||||||6' Varnelo
  write_settings 0 abc 10 0 0 10 6
  start_row "rejected input" "$key" '70|abc|10|0|0|10|6' 文字エラーです
  # Larger than a settings file can be: told, then the defaults.
  write_settings 5 5 10 0 0 10 6
  head -c 1100000 /dev/zero >>"$settings_file"
  start_row "damaged settings" "$key" '7||||||6' ファイルエラーです Varnelo
done

# The program's folder read-only: the files go to the per-user folder, and
# the box that says so comes after the window.
if ! part per-user; then
  :
elif unshare -m sh -c 'mount --bind -o ro "$0" "$0"' "$work/bin" 2>/dev/null; then
  launcher=(unshare -m sh -c 'mount --bind -o ro "${1%/*}" "${1%/*}" && exec "$1"' sh)
  for key in "${keys[@]}"; do
    rm -rf "$work/home/.local"
    write_settings 0 0 10 0 0 10 6
    settings_file=$work/home/.local/share/varnelo/zofspcalc.ini
    start_row "per-user folder" "$key" '70|0|10|0|0|10|6' 保存先のフォルダー
    settings_file=$work/bin/zofspcalc.ini
  done
  launcher=()
else
  echo "NOTE: the per-user folder's box is left out (needs root and mount namespaces)"
fi

# The buttons' boxes, with the focus on the button: a digit typed after the
# box lands nowhere, and Space on the same button shows the same box again.
#   button_rows NAME TITLE: presses Space for each key in turn.
button_rows() {
  local key
  for key in "${keys[@]}"; do
    tap space
    dismiss "$1, $key" "$2" "$key"
    wait_for main_active || fail "$1, $key: the window did not get the focus back"
    type_text 7
    say "$1, $key: focus kept"
  done
}
buttons() {
rm -f "$work/bin/sp-dbase.txt"
write_settings 0 abc 10 0 0 10 6
start
dismiss "calculate" 文字エラーです Escape
wait_for main_active || fail "calculate: the window did not get the focus"
tabs 7
button_rows "calculation error" 文字エラーです
tabs 8
button_rows "no record yet" 記録ﾃﾞｰﾀﾌｧｲﾙ表示
tabs 1 shift+Tab
button_rows "save confirmation" 計測ﾃﾞｰﾀｰ保存
[ "$(records)" -eq 3 ] || fail "save confirmation: $(records) records for three saves"
mv "$work/bin/sp-dbase.txt" "$work/bin/records.txt"
mkdir "$work/bin/sp-dbase.txt"
button_rows "save error" ファイルエラーです
tabs 6 shift+Tab
mv "$settings_file" "$work/bin/settings.txt"
mkdir "$settings_file"
button_rows "exit error" ファイルエラーです
rmdir "$settings_file"
mv "$work/bin/settings.txt" "$settings_file"
click_exit
check_inputs "buttons" '0|abc|10|0|0|10|6'
say "buttons: values kept"
}
part buttons && buttons

# Enter into each filled box, then a digit: the box holds the digit.
enter() {
write_settings -12345.678901234567890 22 33 44 55 66 6
start_ready
for digit in 1 2 3 4 5 6 7; do
  tap Return
  type_text "$digit"
done
click_exit
check_inputs "Enter into filled boxes" '7|1|2|3|4|5|6'
say "Enter into filled boxes: each holds its digit"

# First start: the missing-input box closed with Enter, then the manual's
# example typed with Enter after each value.
write_settings '' '' '' '' '' '' 6
start
dismiss "first start" Varnelo Return
wait_for main_active || fail "first start: the window did not get the focus"
for value in 10.012 0.004 -0.017 -9.988 -9.991 0.021; do
  type_text "$value"
  tap Return
done
click_exit
check_inputs "first start" '10.012|0.004|-0.017|-9.988|-9.991|0.021|6'
say "first start: the example in its boxes"
}
part enter && enter

echo "$failures failures"
[ "$failures" -eq 0 ]
