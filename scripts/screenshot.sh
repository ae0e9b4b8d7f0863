#!/usr/bin/env bash
# Makes docs/screenshot.png: the real program under Xvfb after one Konvert.
set -euo pipefail
cd "$(dirname "$0")/.."

capture() {
  # A settings folder of its own, so that the picture shows the defaults.
  local settings
  settings=$(mktemp -d)
  XDG_CONFIG_HOME=$settings build/bin/zarnovel &
  local pid=$!
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name Fimbratsch 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not appear" >&2; kill "$pid"; return 1; }
  sleep 0.5
  xdotool mousemove --window "$window" 412 363 click 1  # the Konvert button, below the menu bar
  sleep 0.5
  import -window "$window" docs/screenshot.png
  kill "$pid"
  wait "$pid" || true
  rm -rf "$settings"
}
if [ "${1:-}" = --capture ]; then
  capture
  exit
fi
scripts/setup.sh default xdotool imagemagick >&2
scripts/in-xvfb.sh scripts/screenshot.sh --capture
echo "docs/screenshot.png written" >&2
