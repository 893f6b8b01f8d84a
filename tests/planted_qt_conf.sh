#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# A qt.conf planted beside the program file, naming a prefix that holds
# copies of Qt's platform plugins and Japanese catalogue: the program starts
# and maps nothing from that prefix. An empty prefix does not stop it either.
#   planted_qt_conf.sh PROGRAM QT_PLUGIN_DIR QT_TRANSLATIONS_DIR
set -euo pipefail
program=$1
plugins=$2
translations=$3
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/bin" "$work/prefix/plugins/platforms" "$work/prefix/translations" "$work/home"
cp "$program" "$work/bin/varnelo"
cp "$plugins"/platforms/libq*.so "$work/prefix/plugins/platforms/"
cp "$translations"/qtbase_ja.qm "$work/prefix/translations/" 2>/dev/null || true

# Starts the copy, waits until its platform plugin is mapped, and prints
# every mapped file under the planted prefix.
mapped_from_prefix() {
  HOME=$work/home QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 "$work/bin/varnelo" \
    >"$work/out.log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: the program ended at start:"; cat "$work/out.log"; exit 1
    fi
    if grep -q 'platforms/libqoffscreen.so' "/proc/$pid/maps" 2>/dev/null; then
      grep -F "$work/prefix" "/proc/$pid/maps" || true
      kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
      return
    fi
    sleep 0.1
  done
  echo "FAIL: no platform plugin mapped after 20 s"; exit 1
}

failures=0
for conf in "[Paths]
Prefix=$work/prefix" "[Paths]
Prefix=
Plugins=$work/prefix/plugins" "[Paths]
Prefix="; do
  printf '%s\n' "$conf" >"$work/bin/qt.conf"
  rm -f "$work/bin/zofspcalc.ini"
  found=$(mapped_from_prefix)
  if [ -n "$found" ]; then
    echo "FAIL: with qt.conf \"${conf//$'\n'/ }\" the program mapped:"; echo "$found"
    failures=$((failures + 1))
  else
    echo "ok: with qt.conf \"${conf//$'\n'/ }\" nothing under the prefix was mapped"
  fi
done
exit "$failures"
