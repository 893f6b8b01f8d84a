#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# varnelo --help (-h, -?) and --version (-v) answer on standard output and exit 0 without a
# display (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM), in Japanese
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

if [ "$failures" != 0 ]; then exit 1; fi
echo "command line: ok"
