#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# The tip calibration on a 10 mm plug, on a real X server, keys pressed as a
# person presses them: the window measuring bores, the plug's three points
# in x1 to y3, Ctrl+Shift+K, the plug chosen with Shift+Tab, Down and Space, 10
# typed, Enter. Expected: the effective tip 5.976 in the tip box, the mode
# switched to 外径計測, and the window's report (saved with Enter on 保存)
# giving the plug's 10, never a bore's 21.952.
#   tip_calibration_x11.sh PROGRAM
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool.
set -euo pipefail
. "$(dirname "$0")/x11_session.sh" "$1"

dialog_title=接触子直径の校正
dialog_active() { [ "$(active_title)" = "$dialog_title" ]; }

rm -f "$work/bin/sp-dbase.txt"
# The plug traced by the tip's centre at radius 7.988 about the origin.
write_settings -7.988 0 7.988 0 0 7.988 6
start_ready
tap ctrl+shift+k
wait_for dialog_active || fail "Ctrl+Shift+K opened no dialog (active: $(active_title))"
settle
# From the gauge diameter back to the gauges' buttons; Down to the plug's,
# Space picks it.
tap shift+Tab
tap Down
tap space
tap Tab
type_text 10
tap Return
wait_for main_active || fail "Enter did not apply the calibration (active: $(active_title))"
settle
# 保存 is 14 Tabs from x1, where the focus went back to.
tabs 14
tap Return
wait_for box_shown || fail "保存 showed no confirmation"
tap Return
wait_for no_box || fail "the confirmation stayed"
report=$(iconv -f CP932 -t UTF-8 "$work/bin/sp-dbase.txt" | tr -d '\r' | sed -n '2,/^$/p')
head -n 1 <<<"$report" | grep -qx '外径計測ﾃﾞｰﾀー' || fail "the mode after a plug calibration: $(head -n 1 <<<"$report")"
grep -qF '計測子  径:5.976' <<<"$report" || fail "the tip box: $report"
grep -qF "$(printf '直径:10')" <<<"$report" || fail "the plug's diameter: $report"
grep -qF '21.952' <<<"$report" && fail "a bore figure for the plug: $report"
say "plug 10 calibrated: $(grep -o '直径:[0-9.]*' <<<"$report")"
click_exit
[ "$(settings_line 8)" = 外径計測 ] || fail "the mode kept at exit: $(settings_line 8)"

echo "$failures failures"
[ "$failures" -eq 0 ]
