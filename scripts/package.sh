#!/usr/bin/env bash
# Builds the Debian package build/package/zarnovel_<version>-1_amd64.deb from a
# release build in build-package/: stripped binaries, dependencies found by
# dpkg-shlibdeps, manual pages, completion, launcher, icons and metainfo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package >&2
rm -rf build/package
cpack --preset package >&2
# CPack's staging tree is of no use once the package is made.
rm -rf build/package/_CPack_Packages
ls build/package/zarnovel_*.deb
