#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Plugins planted beside the program file, in a folder whose name a list of
# paths would split (":", ";", ","), with a newline or with bytes that are
# not UTF-8, and in the working directory: never loaded, with /proc mounted
# and, as root, without it (a mount namespace of its own with /proc taken
# away). Each plugin appends a line to a marker file when it is loaded: an
# image format plugin for "png", which the program's icon is read in once
# the application object is built, and a platform theme, which Qt loads
# while it is being built (QT_QPA_PLATFORMTHEME names it). A control run
# that names their folder in QT_PLUGIN_PATH shows that both are loaded.
# With /proc or without, the program finds its own folder: the settings file
# is made there, unless the folder's name is not valid text.
#   planted_plugin.sh PROGRAM IMAGE_FORMAT_PLUGIN THEME_PLUGIN
# Root is needed for the runs without /proc: outside CI they are skipped
# without it, under CI=true that fails.
set -euo pipefail
program=$1
image_plugin=$2
theme_plugin=$3
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
marker=$work/marker
plant() {
  mkdir -p "$1/imageformats" "$1/platformthemes"
  cp "$image_plugin" "$1/imageformats/"
  cp "$theme_plugin" "$1/platformthemes/"
}
mkdir -p "$work/home"
plant "$work/control"
plant "$work/cwd"

# run FOLDER PROC [VAR=VALUE...]: starts FOLDER/varnelo from the working
# directory $work/cwd (which holds the plugins too) and waits until its window
# is up and its icon has been read: the settings file is made (in FOLDER, or
# in the per-user folder where FOLDER has no exact name), and one of the
# system's own image format plugins, looked up with the icon, is mapped.
# PROC is "mounted" or "unmounted". Sets `loaded` to the plugins that were.
run() {
  local folder=$1 proc=$2
  shift 2
  local settings=("$folder/zofspcalc.ini" "$work/home/.local/share/varnelo/zofspcalc.ini")
  rm -f "$marker" "${settings[@]}"
  local start=(env HOME="$work/home" QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=varnelo-marker
    LANG=ja_JP.UTF-8 VARNELO_PLUGIN_MARKER="$marker" "$@" "$folder/varnelo")
  if [ "$proc" = unmounted ]; then
    # The same process all along: unshare and sh hand it on with exec.
    (cd "$work/cwd" && exec unshare -m sh -c 'umount -l /proc && exec "$@"' sh "${start[@]}") \
      >"$work/out.log" 2>&1 &
  else
    (cd "$work/cwd" && exec "${start[@]}") >"$work/out.log" 2>&1 &
  fi
  pid=$!
  loaded=
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: the program ended at start:"; cat "$work/out.log"; exit 1
    fi
    if [ "$(cat "$marker" 2>/dev/null | wc -l)" = 2 ] ||
      { { [ -e "${settings[0]}" ] || [ -e "${settings[1]}" ]; } &&
        grep -q '/imageformats/' "/proc/$pid/maps" 2>/dev/null; }; then
      # The icon's other size is read right after; a moment for it.
      sleep 0.5
      kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
      if [ -e "$marker" ]; then loaded=$(sort "$marker" | tr '\n' ' '); fi
      if [ -e "${settings[0]}" ]; then made_in=program; else made_in=user; fi
      return
    fi
    sleep 0.1
  done
  echo "FAIL: the program's window was not up after 30 s"; cat "$work/out.log"; exit 1
}

proc_states=(mounted)
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
  proc_states+=(unmounted)
elif [ "${CI:-}" = true ]; then
  echo "FAIL: CI runs as root with unshare: the runs without /proc must be tried there"; exit 1
else
  echo "skipped: the runs without /proc need root"
fi

failures=0
names=('a:b' 'a;b' 'a,b' $'a\nb' $'a\xffb' 'plain')
for proc in "${proc_states[@]}"; do
  for name in "${names[@]}"; do
    folder=$work/$name
    plant "$folder"
    cp -f "$program" "$folder/varnelo"
    shown=$(printf '%q' "$name")
    run "$folder" "$proc"
    if [ -n "$loaded" ]; then
      echo "FAIL: /proc $proc, folder $shown: planted plugins loaded: $loaded"
      failures=$((failures + 1))
    else
      echo "ok: /proc $proc, folder $shown: not loaded"
    fi
    # Without /proc too the program finds its own folder, and keeps its
    # files there when the name survives being read as text.
    if [ "$name" != $'a\xffb' ] && [ "$made_in" != program ]; then
      echo "FAIL: /proc $proc, folder $shown: the settings file was made in the per-user folder"
      failures=$((failures + 1))
    fi
  done
  # The control: the same plugins, named by the user, are loaded.
  run "$work/plain" "$proc" QT_PLUGIN_PATH="$work/control"
  if [ "$loaded" = "image format platform theme " ]; then
    echo "ok: /proc $proc, control: both loaded from the user's QT_PLUGIN_PATH"
  else
    echo "FAIL: /proc $proc, control: of the plugins QT_PLUGIN_PATH names, loaded: $loaded"
    failures=$((failures + 1))
  fi
done
exit "$failures"
