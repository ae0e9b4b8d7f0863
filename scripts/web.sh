#!/usr/bin/env bash
# Sets everything up and builds the web page build/web/zarnovel.html: one
# file that works when opened from disk or put on any static web space.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web >&2
echo "build/web/zarnovel.html"
