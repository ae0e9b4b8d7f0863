#!/usr/bin/env bash
# Sets everything up and opens the program's window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The filter works without one: build/bin/zarnovel-cli --statistik examples/anleitung.txt" >&2
  exit 1
fi
exec build/bin/zarnovel
