#!/usr/bin/env bash
# Sets everything up and shows the program's main job: the built-in
# instruction text, scrambled.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default >&2
build/bin/zarnovel-cli --statistik examples/anleitung.txt
