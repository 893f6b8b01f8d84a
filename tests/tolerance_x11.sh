#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# The tolerance in the window on a real X server, keys pressed as a person
# presses them. A bore showing D 20.017 (three points on a circle of radius
# 7.0085 about the origin, the 6 mm tip added): the diameter's context menu
# opened with the mouse, its command taken by its mnemonic T, 20 and H7
# typed, Enter. Expected: the window grown by the verdict strip, the
# tolerance file, and the record saved with Enter on 保存 ending with the
# line of 合格. Started again on points giving 20.023, the tolerance is still
# set and the record's line says 上限超え. Cleared with Ctrl+Shift+T and the
# dialog's 公差を解除, the window is as high as before and, where
# ImageMagick is installed to take and compare pictures, pixel for pixel
# what it was; the tolerance file is gone.
#   tolerance_x11.sh PROGRAM
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool.
set -euo pipefail
. "$(dirname "$0")/x11_session.sh" "$1"
pictures=yes
command -v import >/dev/null && command -v compare >/dev/null || pictures=

dialog_title=公差の設定
dialog_active() { [ "$(active_title)" = "$dialog_title" ]; }
tolerance_file=$work/bin/varnelo-tolerance.ini
# The first record's line N (1: the time stamp) as hexadecimal bytes.
record_line_hex() {
  LC_ALL=C sed -n "${1}p" "$work/bin/sp-dbase.txt" | od -An -tx1 | tr -d ' \n'
}
# 公差判定 TAB 呼び寸法:20 TAB 公差:H7 TAB 下限:20.000 TAB 上限:20.021 TAB 判定:
# as Python's cp932 codec encodes it, then 合格 or 上限超え, CR and LF.
line_start=8cf68db794bb92e8098cc482d190a196403a3230098cf68db73a48370989ba8cc03a32302e303030098fe38cc03a32302e3032310994bb92e83a
within=8d878a69
above=8fe38cc092b482a6
# The window's client area as the X server shows it.
height() { xdotool getwindowgeometry "$(main_window)" | sed -n 's/^ *Geometry: [0-9]*x//p'; }
shoot() { [ -z "$pictures" ] || import -window "$(main_window)" "$work/$1.png"; }
# Saves the report with Enter on 保存 (14 Tabs from x1, where the focus is)
# and lets the confirmation go.
save_record() {
  tabs 14
  tap Return
  wait_for box_shown || fail "保存 showed no confirmation"
  tap Return
  wait_for no_box || fail "the confirmation stayed"
}
# The first record ends with the tolerance's line (line 8, after the time
# stamp and the report) whose verdict's bytes are $2; $1 names the diameter.
expect_tolerance_line() {
  local text
  text=$(LC_ALL=C sed -n 8p "$work/bin/sp-dbase.txt" | iconv -f CP932 -t UTF-8 | tr -d '\r')
  [ "$(record_line_hex 8)" = "${line_start}${2}0d0a" ] || fail "the record's last line for $1: $text"
  [ "$(record_line_hex 9)" = 0d0a ] || fail "the tolerance's line is not the record's last"
  say "$1 against H7: $text"
}
# 終了 with the mouse, below the strip while one is shown.
exit_below_strip() {
  xdotool mousemove --window "$(main_window)" 240 584 click 1
  wait_for eval '! kill -0 "$app" 2>/dev/null' || { fail "the program did not end"; kill "$app"; }
  wait "$app" 2>/dev/null || true
  app=
}

# 1. Set from the diameter's menu.
write_settings 7.0085 0 0 7.0085 -7.0085 0 6
start_ready
designed_height=$(height)
# The diameter D, as the mouse finds it: right below the centre's Y.
xdotool mousemove --window "$(main_window)" 180 376 click 3
wait_for box_shown || fail "the diameter's context menu did not open"
settle
tap t
wait_for dialog_active || fail "the menu's command opened no dialog (active: $(active_title))"
settle
type_text 20
tap Tab
type_text H7
tap Return
wait_for main_active || fail "Enter did not set the tolerance (active: $(active_title))"
settle
[ "$(height)" -eq $((designed_height + 64)) ] ||
  fail "the window with the strip: $(height) pixels high, not $designed_height + 64"
grep -qa 'H7' "$tolerance_file" 2>/dev/null || fail "no tolerance file"
save_record
expect_tolerance_line 20.017 "$within"
exit_below_strip

# 2. Remembered: started again on points giving 20.023.
rm -f "$work/bin/sp-dbase.txt"
write_settings 7.0115 0 0 7.0115 -7.0115 0 6
start_ready
[ "$(height)" -eq $((designed_height + 64)) ] || fail "the strip was not there at the start"
save_record
expect_tolerance_line 20.023 "$above"
exit_below_strip

# 3. Cleared: the designed window. Both pictures with the focus on the
# calculate button (7 Tabs from x1), where no caret blinks.
rm -f "$tolerance_file"
start_ready
tabs 7
shoot designed
printf '%s\r\n' 'Varnelo 公差' '呼び寸法:20' '公差:H7' | iconv -f UTF-8 -t CP932 >"$tolerance_file"
stop
start_ready
[ "$(height)" -eq $((designed_height + 64)) ] || fail "the strip was not there at the start"
tabs 7
tap ctrl+shift+t
wait_for dialog_active || fail "Ctrl+Shift+T opened no dialog (active: $(active_title))"
settle
# nominal, tolerance, 設定, キャンセル, 公差を解除.
tabs 4
tap Return
wait_for main_active || fail "公差を解除 did not close the dialog (active: $(active_title))"
settle
[ "$(height)" -eq "$designed_height" ] || fail "the cleared window: $(height) pixels high"
[ -e "$tolerance_file" ] && fail "the tolerance file stayed"
if [ -n "$pictures" ]; then
  sleep 0.5
  shoot cleared
  differing=$(compare -metric AE "$work/designed.png" "$work/cleared.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "the cleared window differs from the designed one in $differing pixels"
  say "cleared: the designed window, $differing pixels apart"
else
  say "cleared: the designed window's height (no ImageMagick (Debian package imagemagick) to compare pixels)"
fi
click_exit

echo "$failures failures"
[ "$failures" -eq 0 ]
