#!/usr/bin/env bash
# Sets everything up and runs the whole test suite, with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
ctest --preset ci -j "$(nproc)"
