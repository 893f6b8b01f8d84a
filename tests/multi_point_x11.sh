#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# The multi-point dialog on a real X server, keys pressed as a person
# presses them: opened with Ctrl+Shift+M from x1, calculated with Enter on
# its 計算実行, then Enter held (the server's key repeat: about 8 repeats in
# 1 s) on its 保存. Expected: one record, written when the key comes up,
# its confirmation over the dialog, and the dialog back once it is closed.
# Then すべての行を消去 with Enter: the results of the old list go and 保存
# with them, so that Tab passes over it to 閉じる, and Enter there closes the
# dialog without a second record (an old record from an empty table).
#   multi_point_x11.sh PROGRAM
# Changes nothing outside a temporary folder; skips (77) without Xvfb,
# openbox or xdotool.
set -euo pipefail
. "$(dirname "$0")/x11_session.sh" "$1"

dialog_title=多点測定
count_windows() { windows | wc -l; }
dialog_active() { [ "$(active_title)" = "$dialog_title" ]; }

rm -f "$work/bin/sp-dbase.txt"
write_settings 7 -1 2 4 -3 -1 6
start_ready
tap ctrl+shift+m
wait_for dialog_active || fail "Ctrl+Shift+M opened no dialog (active: $(active_title))"
settle
# From the table: 選択した行を削除, すべての行を消去, 計算実行.
for _ in 1 2 3; do tap Tab; done
tap Return
sleep 0.3
[ "$(count_windows)" -eq 2 ] || fail "計算実行 showed a message ($(count_windows) windows)"
# On past the plot to 保存.
tap Tab; tap Tab
busy_cores; xdotool keydown Return; sleep 1
[ "$(records)" -eq 0 ] || fail "saved while Enter was still down"
xdotool keyup Return; idle_cores
wait_for eval '[ "$(count_windows)" -eq 3 ]' || fail "no confirmation over the dialog"
sleep 0.3
[ "$(records)" -eq 1 ] || fail "$(records) records from one press"
tap Return
wait_for dialog_active || fail "the dialog did not get the focus back (active: $(active_title))"
[ "$(records)" -eq 1 ] || fail "another record after the confirmation"
report=$(iconv -f CP932 -t UTF-8 "$work/bin/sp-dbase.txt" | tr -d '\r' | sed -n 2,3p)
[ "$report" = "$(printf '内径計測ﾃﾞｰﾀー  多点測定\n測定点数:3')" ] ||
  fail "the record begins: $report"
say "held Enter on 保存: $(records) record"

# From 保存 back past the plot and 計算実行 to すべての行を消去.
for _ in 1 2 3; do tap shift+Tab; done
tap Return
sleep 0.3
[ "$(count_windows)" -eq 2 ] || fail "すべての行を消去 showed a message ($(count_windows) windows)"
# On to 計算実行, the plot, then 保存 if it were still on: 閉じる.
for _ in 1 2 3; do tap Tab; done
tap Return
wait_for main_active || fail "Enter after the cleared list did not close the dialog (active: $(active_title), $(count_windows) windows)"
sleep 0.3
[ "$(records)" -eq 1 ] || fail "the cleared list saved a record: $(records) records"
say "cleared, then Tab to 閉じる: $(records) record"

echo "$failures failures"
[ "$failures" -eq 0 ]
