#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# varnelo --help (-h, -?) and --version (-v) answer on standard output and exit 0 without a
# display, and so does varnelo --fit (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM), in Japanese
# when the messages locale is Japanese; any other argument still starts the
# window, which without a display fails instead of answering.
#   command_line.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with the given locale variables and nothing that could
# reach a display; sets out, err and status.
run() {
  local env_args=() dir
  while [ "$1" != -- ]; do env_args+=("$1"); shift; done
  shift
  dir=$(mktemp -d)
  (cd "$dir" && ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${env_args[@]}" \
    timeout 60 "$program" "$@" >"$dir/out" 2>"$dir/err")
  status=$?
  out=$(cat "$dir/out")
  err=$(cat "$dir/err")
  rm -rf "$dir"
}

expect_answer() {
  local what=$1 expected_first=$2 expected_text=$3
  shift 3
  run "$@"
  [ "$status" = 0 ] || fail "$what: exit status $status (stderr: $err)"
  [ -z "$err" ] || fail "$what: wrote to stderr: $err"
  [ "$(head -n 1 <<<"$out")" = "$expected_first" ] ||
    fail "$what: first line is '$(head -n 1 <<<"$out")', expected '$expected_first'"
  grep -qF -- "$expected_text" <<<"$out" || fail "$what: no '$expected_text' in: $out"
}

usage="Usage: varnelo [-h | --help | -v | --version]"
usage_ja="使い方: varnelo [-h | --help | -v | --version]"
for option in --version -v; do
  expect_answer "$option, C locale" "varnelo $version" "License: MIT" LANG=C.UTF-8 -- "$option"
  expect_answer "$option, Japanese" "varnelo $version" "ライセンス: MIT" LANG=ja_JP.UTF-8 -- "$option"
done
# The short forms are the ones Qt's own command-line parser offers.
for option in --help -h '-?'; do
  expect_answer "$option, C locale" "$usage" "-v, --version   print the version and exit" \
    LANG=C.UTF-8 -- "$option"
  expect_answer "$option, Japanese" "$usage_ja" "-v, --version   バージョンを表示して終了します" \
    LANG=ja_JP.UTF-8 -- "$option"
done
# --fit's exit statuses, for a script that uses it as a gauge.
expect_answer "--help, exit statuses" "$usage" "3 printed, but outside the tolerance" LANG=C.UTF-8 -- --help
expect_answer "--help, exit statuses, Japanese" "$usage_ja" "3 表示したが公差外" LANG=ja_JP.UTF-8 -- --help
# The tip has one name outside the window's own texts: 接触子.
run LANG=ja_JP.UTF-8 -- --help
grep -q '測定子\|計測子' <<<"$out" && fail "--help, Japanese: the tip named otherwise than 接触子: $out"
grep -qF -- '--tip D      接触子の直径' <<<"$out" || fail "--help, Japanese: no 接触子 for --tip: $out"
# The messages locale decides, above LANG and below LC_ALL.
expect_answer "--help, Japanese messages" "$usage_ja" "--help" \
  LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8 -- --help
expect_answer "--help, LC_ALL over LANG" "$usage" "--help" \
  LANG=ja_JP.UTF-8 LC_ALL=C.UTF-8 -- --help
# Help wins wherever it stands, also beside Qt's own options.
expect_answer "--help after other arguments" "$usage" "--help" \
  LANG=C.UTF-8 -- -style fusion --version --help
expect_answer "-h after -v" "$usage" "--help" LANG=C.UTF-8 -- -v -h

# A full standard output is a failure to answer.
if [ -w /dev/full ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 timeout 60 "$program" --help >/dev/full 2>/dev/null
  status=$?
  [ "$status" != 0 ] || fail "--help into a full standard output exited 0"
fi

# Any other argument starts the window, which cannot open without a display.
# Options that only look like ours are not taken for them.
for option in --bogus -help -hv --h -V; do
  run LANG=C.UTF-8 -- "$option"
  [ "$status" != 0 ] || fail "$option: exit status 0 without a display; expected the window to fail to start"
  [ -z "$out" ] || fail "$option: answered on standard output: $out"
done

# --fit reads points in the paste formats and answers without a display.
# Four points 0.002 outside and inside a circle of 10 about the origin,
# alternating: centre 0, 0; traced diameter 20; both roundness figures 0.004.
fit_dir=$(mktemp -d)
trap 'rm -rf "$fit_dir"' EXIT
printf 'X [mm]\tY [mm]\r\n10.002\t0\r\n0\t9.998\r\n-10.002\t0\r\n0\t-9.998\r\n' >"$fit_dir/bore.txt"

# Sets out, err and status like run, with standard input from the file $1.
run_fit() {
  local input=$1
  shift
  (ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL \
    -u LC_MESSAGES LANG=C.UTF-8 timeout 60 "$program" "$@" <"$input" >"$fit_dir/out" 2>"$fit_dir/err")
  status=$?
  out=$(cat "$fit_dir/out")
  err=$(cat "$fit_dir/err")
}

expect_fit() {
  local what=$1 expected=$2
  shift 2
  run_fit /dev/null "$@"
  [ "$status" = 0 ] || fail "$what: exit status $status (stderr: $err)"
  [ -z "$err" ] || fail "$what: wrote to stderr: $err"
  grep -qF -- "$expected" <<<"$out" || fail "$what: no '$expected' in: $out"
}

expect_fit "--fit, the window's defaults" "$(printf '中心計算結果(最小二乗円)\tx:0\ty:0\t直径:26')" --fit "$fit_dir/bore.txt"
expect_fit "--fit, minimum zone" "$(printf '真円度(最小領域円):0.004\t接触子中心の軌跡について')" --fit "$fit_dir/bore.txt"
expect_fit "--fit --points, the points" "$(printf '点4\tx:0\ty:-9.998\t偏差:-0.002')" --fit "$fit_dir/bore.txt" --points
# Without --points, the worst point alone: a file of ten million points
# gave 499 MB of output.
run_fit /dev/null --fit "$fit_dir/bore.txt"
grep -q "$(printf '^点[0-9]\t')" <<<"$out" && fail "--fit without --points listed the points: $out"
grep -qE "$(printf '^最大偏差\t点[1-4]\tx:')" <<<"$out" || fail "--fit without --points: no worst point: $out"
expect_fit "--fit, shaft, tip and places" "$(printf '直径:19.5')" --fit "$fit_dir/bore.txt" --mode shaft --tip 0.5 --places=1
expect_fit "--fit=FILE and nothing else" '測定点数:4' --fit="$fit_dir/bore.txt"
expect_fit "--fit, Japanese mode" "$(printf '直径:19.5')" --fit="$fit_dir/bore.txt" --mode 外径計測 --tip=0.5
expect_fit "--fit --json" '"roundness_minimum_zone": 0.004' --json --fit "$fit_dir/bore.txt"
expect_fit "--fit --json --points, points with their lines" '"line": 5' --fit "$fit_dir/bore.txt" --json --points
# Standard input, and a probe's log in code page 932 with a Japanese header.
run_fit "$fit_dir/bore.txt" --fit -
[ "$status" = 0 ] && grep -qF '測定点数:4' <<<"$out" || fail "--fit -: status $status, out: $out, err: $err"
{ printf 'X\x8d\xc0\x95W,Y\x8d\xc0\x95W\r\n'; tail -n +2 "$fit_dir/bore.txt" | tr '\t' ,; } >"$fit_dir/cp932.csv"
expect_fit "--fit, code page 932" '測定点数:4' --fit "$fit_dir/cp932.csv"
printf '\x91\xaa\x92\xe8\x8fI\x97\xb9\r\n' >>"$fit_dir/cp932.csv"
# JSON a script can read.
if command -v python3 >/dev/null; then
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json --points
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["diameter"] == 26 and len(d["points"]) == 4' \
    <<<"$out" || fail "--json: not the expected JSON: $out"
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert "points" not in d and d["point_count"] == 4 and d["worst_point"] in (1, 2, 3, 4)' \
    <<<"$out" || fail "--json without --points: $out"
  # The mode as a script names it, beside the window's name; the unit.
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json --mode 外径計測 --tip 0.5
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert (d["mode"], d["mode_name"], d["unit"]) == ("shaft", "外径計測", "mm"), d' \
    <<<"$out" || fail "--json: mode and unit: $out"
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert (d["mode"], d["mode_name"]) == ("bore", "内径計測"), d' \
    <<<"$out" || fail "--json: bore: $out"
  # Three points measure no roundness and have no worst point.
  printf '10 0\n0 10\n-10 0\n' >"$fit_dir/three.txt"
  run_fit /dev/null --fit "$fit_dir/three.txt" --json
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["roundness_least_squares"] is None and d["roundness_minimum_zone"] is None and d["worst_point"] is None and d["diameter"] == 26, d' \
    <<<"$out" || fail "--json, three points: $out"
  # The report's warnings, word for word; none for four points round the circle.
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["warnings"] == ["注意: 3点を通る円はどの点からも離れないため、真円度は求められません。真円度には4点以上を測ってください。"], d["warnings"]' \
    <<<"$out" || fail "--json, three points: the warnings: $out"
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json
  python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["warnings"] == [], d["warnings"]' \
    <<<"$out" || fail "--json, four points: warnings: $out"
fi

# Limits: the least-squares diameter and the mode's mating size judged as
# shown. bore.txt: least squares 26 (tip 6); the largest pin touches
# (0, ±9.998) and one of (±10.002, 0), radius 9.9980008 on either side, so
# 25.996 with no centre of its own; the smallest ring runs across
# (±10.002, 0): 26.004. ISO 286-2: H7 over 18 up to 30 mm is +21/0 µm, over
# 24 up to 30 mm g6 is -7/-20 µm.
run_fit /dev/null --fit "$fit_dir/bore.txt" --nominal 26 --tolerance H7
[ "$status" = 3 ] || fail "--tolerance H7, the pin under: exit status $status, expected 3 (stderr: $err)"
for line in $'公差\t呼び寸法:26\tH7\t下限:26\t上限:26.021' \
  $'判定(最小二乗円の直径):合格\t直径:26\t偏差:0\t下限まで:0' \
  $'判定(最大内接円の直径):下限割れ\t直径:25.996\t偏差:-0.004\t下限不足:0.004' \
  $'最大内接円\t中心は一意に定まりません\t直径:25.996' $'最小外接円\tx:0\ty:0\t直径:26.004' \
  $'標準不確かさ(最小二乗円)\tk=1\tx:0.0028\ty:0.0028\t直径:0.004'; do
  grep -qxF -- "$line" <<<"$out" || fail "--tolerance H7: no line '$line' in: $out"
done
expect_fit "--tolerance=, both within" $'判定(最大内接円の直径):合格' \
  --fit "$fit_dir/bore.txt" --nominal=26 --tolerance=+0.01/-0.01
run_fit /dev/null --fit "$fit_dir/bore.txt" --mode shaft --tip 0.5 --nominal 19.5 --tolerance g6
[ "$status" = 3 ] && grep -qF $'判定(最小外接円の直径):上限超え\t直径:19.504' <<<"$out" ||
  fail "--tolerance g6 on a shaft: exit status $status, out: $out"
# Four points on a circle of 10.0085, no tip: 20.017 in H7 at 20; of
# 10.0115: 20.023, over.
printf '10.0085 0\n0 10.0085\n-10.0085 0\n0 -10.0085\n' >"$fit_dir/h7.txt"
printf '10.0115 0\n0 10.0115\n-10.0115 0\n0 -10.0115\n' >"$fit_dir/h7_over.txt"
expect_fit "H7, 20.017" $'判定(最小二乗円の直径):合格\t直径:20.017\t偏差:+0.017\t上限まで:0.004' \
  --fit "$fit_dir/h7.txt" --tip 0 --nominal 20 --tolerance H7
run_fit /dev/null --fit "$fit_dir/h7_over.txt" --tip 0 --nominal 20 --tolerance H7
[ "$status" = 3 ] && grep -qF $'判定(最小二乗円の直径):上限超え\t直径:20.023\t偏差:+0.023\t上限超過:0.002' <<<"$out" ||
  fail "H7, 20.023: exit status $status, out: $out"
if command -v python3 >/dev/null; then
  run_fit /dev/null --fit "$fit_dir/bore.txt" --json --nominal 26 --tolerance H7
  [ "$status" = 3 ] || fail "--json --tolerance H7: exit status $status"
  python3 -c 'import json,sys; d=json.load(sys.stdin)
assert d["limits"] == {"lower": 26, "upper": 26.021}, d["limits"]
assert (d["verdict"], d["inscribed_verdict"]) == ("ok", "under"), d
assert "circumscribed_verdict" not in d, d
assert d["inscribed"] == {"x": None, "y": None, "diameter": 25.996}, d["inscribed"]
assert d["circumscribed"] == {"x": 0, "y": 0, "diameter": 26.004}, d["circumscribed"]
assert d["roundness"] == {"least_squares": 0.004, "minimum_zone": 0.004, "inscribed": None, "circumscribed": 0.004}, d["roundness"]
assert d["uncertainty"] == {"x": 0.0028, "y": 0.0028, "diameter": 0.004, "k": 1}, d["uncertainty"]' \
    <<<"$out" || fail "--json --tolerance H7: $out"
  run_fit /dev/null --fit "$fit_dir/h7.txt" --tip 0 --json --mode shaft --nominal 20 --tolerance=+0.02/0
  [ "$status" = 0 ] || fail "--json, a shaft within: exit status $status"
  python3 -c 'import json,sys; d=json.load(sys.stdin)
assert (d["verdict"], d["circumscribed_verdict"]) == ("ok", "ok") and "inscribed_verdict" not in d, d
assert d["inscribed"] == {"x": 0, "y": 0, "diameter": 20.017}, d["inscribed"]' \
    <<<"$out" || fail "--json, a shaft within: $out"
  # The window's worked example: its three points (a circle of 7.0085 at
  # 0°, 90° and 180°, the 6 mm tip added) give the window's 20.017, in H7.
  printf '7.0085 0\n0 7.0085\n-7.0085 0\n' >"$fit_dir/window.txt"
  run_fit /dev/null --fit "$fit_dir/window.txt" --tip 6 --json --nominal 20 --tolerance H7
  [ "$status" = 0 ] || fail "--json, the window's three points in H7: exit status $status"
  python3 -c 'import json,sys; d=json.load(sys.stdin)
assert (d["diameter"], d["limits"], d["verdict"]) == (20.017, {"lower": 20, "upper": 20.021}, "ok"), d' \
    <<<"$out" || fail "--json, the window's three points in H7: $out"
  # No limits: no verdicts; three points: no uncertainty.
  run_fit /dev/null --fit "$fit_dir/three.txt" --json
  python3 -c 'import json,sys; d=json.load(sys.stdin)
assert "limits" not in d and "verdict" not in d and d["uncertainty"] is None, d' \
    <<<"$out" || fail "--json, three points without limits: $out"
fi

# A file larger than the 4 MiB pieces --fit reads a file in, with CR LF
# ends and a code page 932 header: the same figures as the same bytes read
# whole from standard input, and every line numbered across the pieces.
awk 'BEGIN { printf "X\x8d\xc0\x95W\tY\r\n"; for (i = 0; i < 300000; i++) { a = 6.283185307179586 * i / 300000; r = 10 + 0.002 * cos(3 * a); printf "%.9f\t%.9f\r\n", r * cos(a), r * sin(a) } }' >"$fit_dir/large.txt"
printf 'end of log\r\n' >>"$fit_dir/large.txt"
run_fit /dev/null --fit "$fit_dir/large.txt"
grep -qF '300002 行目: end of log' <<<"$err" || fail "--fit, a file in pieces: the last line not named by its number: $err"
head -n 300001 "$fit_dir/large.txt" >"$fit_dir/large_points.txt"
run_fit /dev/null --fit "$fit_dir/large_points.txt" --json
from_file=$out
run_fit "$fit_dir/large_points.txt" --fit - --json
[ "$status" = 0 ] && [ -n "$out" ] && [ "$out" = "$from_file" ] ||
  fail "--fit, a file in pieces and the same from standard input differ: status $status, $(diff <(echo "$from_file") <(echo "$out") | head -5)"
grep -qF '"point_count": 300000' <<<"$from_file" || fail "--fit, a file in pieces: $(head -c 300 <<<"$from_file")"
# A pipe named as the file (a process substitution): read once, copied.
run_fit /dev/null --fit <(cat "$fit_dir/bore.txt")
[ "$status" = 0 ] && grep -qF '測定点数:4' <<<"$out" && [ -z "$err" ] ||
  fail "--fit <(...): status $status, out: $out, err: $err"
# 32 MiB of random bytes: refused with a peak well below the file read whole
# (bytes, their text and every unreadable line held: about 150 MB; read in
# pieces, about 60 MB).
if command -v python3 >/dev/null; then
  head -c 33554432 /dev/urandom >"$fit_dir/random.bin"
  peak=$(python3 -c 'import resource, subprocess, sys
subprocess.run([sys.argv[1], "--fit", sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' "$program" "$fit_dir/random.bin")
  # AddressSanitizer's shadow memory and its quarantine of freed blocks
  # (256 MiB by default) say nothing of the program's own peak.
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    echo "note: --fit's peak on random bytes ($peak MiB) not held to 100 MiB under AddressSanitizer"
  else
    [ "$peak" -lt 100 ] || fail "--fit, 32 MiB of random bytes: peak resident set $peak MiB (limit 100)"
  fi
  rm -f "$fit_dir/random.bin"
fi
# UTF-16 with its byte-order mark, read whole, from a file and from
# standard input (copied to a temporary file first).
iconv -f UTF-8 -t UTF-16 <"$fit_dir/bore.txt" >"$fit_dir/utf16.txt"
expect_fit "--fit, UTF-16" '測定点数:4' --fit "$fit_dir/utf16.txt"
run_fit "$fit_dir/utf16.txt" --fit -
[ "$status" = 0 ] && grep -qF '測定点数:4' <<<"$out" || fail "--fit -, UTF-16: status $status, out: $out, err: $err"

# Refusals go to standard error, nothing to standard output, non-zero exit.
expect_refusal() {
  local what=$1 expected_status=$2 expected=$3
  shift 3
  run_fit /dev/null "$@"
  [ "$status" = "$expected_status" ] || fail "$what: exit status $status, expected $expected_status (stderr: $err)"
  [ -z "$out" ] || fail "$what: answered on standard output: $out"
  grep -qF -- "$expected" <<<"$err" || fail "$what: no '$expected' in stderr: $err"
}
printf 'x y\n1 2\n3 4 5\n6 7\n8 9\n' >"$fit_dir/bad_row.txt"
expect_refusal "--fit, a row with three numbers" 1 '3 行目: 3 4 5' --fit "$fit_dir/bad_row.txt"
printf '1 2\n3 4\n0 9\n3 4\n' >"$fit_dir/twice.txt"
expect_refusal "--fit, code page 932 named back" 1 '6 行目: 測定終了' --fit "$fit_dir/cp932.csv"
expect_refusal "--fit, a point twice" 1 '2、4 行目' --fit "$fit_dir/twice.txt"
printf '1 1\n2 2\n' >"$fit_dir/two.txt"
expect_refusal "--fit, two points" 1 '3点以上' --fit "$fit_dir/two.txt"
expect_refusal "--fit, tip not a number" 1 "--tip の値に数字を認識できません" --fit "$fit_dir/bore.txt" --tip abc
expect_refusal "--fit, unknown mode" 1 '計測モード' --fit "$fit_dir/bore.txt" --mode both
expect_refusal "--fit, no such file" 1 "cannot read $fit_dir/missing.txt: No such file or directory" --fit "$fit_dir/missing.txt"
expect_refusal "--fit, a folder" 1 "cannot read $fit_dir: it is a folder" --fit "$fit_dir"
# --fit's options without --fit: the usage, not a window that ignores them.
expect_refusal "--json without --fit" 2 '--json belongs to --fit' --json
expect_refusal "--mode without --fit" 2 '--mode belongs to --fit' --mode shaft
expect_refusal "--places= without --fit" 2 '--places belongs to --fit' --places=3
# A binary file's bytes are named escaped: no escape sequence reaches the
# terminal.
printf '1 2\n\033[31mred\a\n3 4\n5 6\n' >"$fit_dir/garbage.txt"
expect_refusal "--fit, control characters" 1 '2 行目: \x1b[31mred\x07' --fit "$fit_dir/garbage.txt"
grep -q $'\033' <<<"$err" && fail "--fit, control characters: an escape character on standard error"
# A file of 5,000 lines of letters: the first taken for a header, then
# the first five unreadable ones and the count.
for _ in $(seq 5000); do echo 'x'; done >"$fit_dir/letters.txt"
expect_refusal "--fit, 5,000 unreadable lines" 1 'ほか 4994 行' --fit "$fit_dir/letters.txt"
# A file of one point repeated: the first rows and the count, not every line.
{ for _ in $(seq 2000); do echo '1 2'; done; printf '3 4\n5 0\n'; } >"$fit_dir/repeated.txt"
expect_refusal "--fit, a point repeated" 1 '1、2、3、4、5、6 行目ほか 1994 行' --fit "$fit_dir/repeated.txt"
[ "${#err}" -lt 1000 ] || fail "--fit, a point repeated: ${#err} characters of refusal"
expect_refusal "--fit, unknown option" 2 'unknown option: --verbose' --fit "$fit_dir/bore.txt" --verbose
# A size without its tolerance, or the reverse, judges nothing.
expect_refusal "--nominal alone" 2 '--nominal needs --tolerance' --fit "$fit_dir/bore.txt" --nominal 20
expect_refusal "--tolerance= alone" 2 '--tolerance needs --nominal' --fit "$fit_dir/bore.txt" --tolerance=H7
expect_refusal "--tolerance without --fit" 2 '--tolerance belongs to --fit' --tolerance H7
expect_refusal "--nominal without --fit" 2 '--nominal belongs to --fit' --nominal=20
# Places coarser than the limits judge nothing: at 0 places a bore of 20.4
# would show as 20, within H7 at 20.
printf '10.2 0\n0 10.2\n-10.2 0\n0 -10.2\n' >"$fit_dir/wide.txt"
expect_refusal "--places coarser than the limits" 1 '小数桁数を 3 以上にしてください' \
  --fit "$fit_dir/wide.txt" --tip 0 --nominal 20 --tolerance H7 --places 0
# A tolerance refused names the options and what was given.
expect_refusal "--tolerance, an unknown class" 1 '--nominal 20 --tolerance H99: 公差クラス「H99」' \
  --fit "$fit_dir/bore.txt" --nominal 20 --tolerance H99
expect_refusal "--tolerance, lower above upper" 1 '--nominal 20 --tolerance 0/+0.021:' \
  --fit "$fit_dir/bore.txt" --nominal 20 --tolerance 0/+0.021
expect_refusal "--nominal outside the table" 1 '呼び寸法「600」' \
  --fit "$fit_dir/bore.txt" --nominal 600 --tolerance H7
expect_refusal "--fit without a file" 2 '--fit needs a value' --fit

# Decimal commas: "7,5" could be X 7, Y 5 or 7.5, so a list of such lines is
# refused with its line and a hint; between tabs or semicolons they are read,
# and that is said.
printf '7,5\n10,0\n0,25\n12,5\n' >"$fit_dir/comma_column.txt"
expect_refusal "--fit, decimal commas in one column" 1 '1 行目: 7,5' --fit "$fit_dir/comma_column.txt"
expect_refusal "--fit, decimal commas: the hint" 1 '小数点には「.」を使ってください' --fit "$fit_dir/comma_column.txt"
printf 'X;Y\n10,002;0\n0;9,998\n-10,002;0\n0;-9,998\n' >"$fit_dir/semicolons.csv"
run_fit /dev/null --fit "$fit_dir/semicolons.csv" --points
[ "$status" = 0 ] || fail "--fit, semicolons and decimal commas: exit status $status (stderr: $err)"
grep -qF "$(printf '点2\tx:0\ty:9.998')" <<<"$out" || fail "--fit, semicolons and decimal commas: $out"
grep -qF '「,」を小数点として読みました' <<<"$err" || fail "--fit, decimal commas read without a word: $err"
# Places only as the window's list offers them, whole numbers 0 to 9; no
# negative tip; no diameter of 0 or less.
for places in 1.5 -1 -2 10; do
  expect_refusal "--places $places" 1 "--places の値「$places」は使えません" --fit "$fit_dir/bore.txt" --places "$places"
done
expect_refusal "--tip -6" 1 '--tip の値「-6」は使えません' --fit "$fit_dir/bore.txt" --tip -6
expect_refusal "--tip 30 --mode shaft" 1 '直径が 0 以下になります: -10' --fit "$fit_dir/bore.txt" --tip 30 --mode shaft
expect_fit "--tip 0" '直径:20' --fit "$fit_dir/bore.txt" --tip 0

if [ "$failures" != 0 ]; then exit 1; fi
echo "command line: ok"
