#!/usr/bin/env bash
# Runs a command in a fresh X server (Xvfb), 1280 by 1024 at 96 dpi: the
# screen on which the window is tested, measured and photographed.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$@"
