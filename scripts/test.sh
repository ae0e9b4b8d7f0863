#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the gcc build with
# warnings as errors (engine, filter, window under Xvfb, install), the Debian
# package (lintian, and its programs run unpacked), then the engine's and the
# filter's tests built with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer, and the three fuzz targets for a bounded time
# (ZARNOVEL_FUZZ_SECONDS, 60 by default), then the filter's tests built with
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci lintian xdotool
ctest --preset ci -j "$(nproc)"
scripts/package.sh >/dev/null
dist/check_package.sh build/package/zarnovel_*.deb build/bin/zarnovel-cli
scripts/setup.sh sanitize clang libclang-rt-14-dev
cmake build-sanitize -DZARNOVEL_FUZZ_SECONDS="${ZARNOVEL_FUZZ_SECONDS:-60}" >/dev/null
ctest --preset sanitize -j "$(nproc)"
scripts/setup.sh tsan clang libclang-rt-14-dev
ctest --preset tsan -j "$(nproc)"
