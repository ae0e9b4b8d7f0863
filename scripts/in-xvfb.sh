#!/usr/bin/env bash
# Runs a command in a fresh X server (Xvfb), 1280 by 1024 at 96 dpi: the
# screen on which the window is tested, measured and photographed.
# ZARNOVEL_XVFB_SCREEN gives another size, as 1920x1080.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 ${ZARNOVEL_XVFB_SCREEN:-1280x1024}x24 -dpi 96" "$@"
