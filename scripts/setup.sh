#!/usr/bin/env bash
# Installs what a preset needs (Debian 12 packages), then configures and
# builds it. Called by the other scripts with the preset name and any
# packages of their own.
set -euo pipefail

preset=${1:-default}
shift || true

# Building and running the two programs.
packages=(
  cmake ninja-build g++ libicu-dev libpcg-cpp-dev scdoc
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation libfontconfig-dev
)
# The web page: emscripten, whose optimiser needs acorn, and fonttools with
# its WOFF2 compression, which cut the fonts that the page embeds.
web_packages=(emscripten node-acorn fonttools python3-brotli fonts-sil-andika fonts-opendyslexic)
case $preset in
  run) ;;
  web) packages+=("${web_packages[@]}") ;;
  # dpkg-shlibdeps and Debian's build flags; CPack reads binaries with file.
  package) packages+=(dpkg-dev file "${web_packages[@]}") ;;
  # The tests and the benchmarks, built by every other preset; the window's
  # tests send their keys through Xlib, the worksheet's read its PDFs with
  # poppler's tools, in each of the fonts it offers; the page's tests run in
  # Chromium (driven through npm's puppeteer-core) and read its PDF with
  # poppler too.
  *) packages+=(
       libgtest-dev libbenchmark-dev wngerman time libx11-dev fonts-sil-andika fonts-opendyslexic
       xvfb xauth xclip appstream desktop-file-utils bash-completion
       "${web_packages[@]}" chromium poppler-utils nodejs
     )
     command -v npm >/dev/null || packages+=(npm) ;;
esac
packages+=("$@")

missing=()
if command -v dpkg-query >/dev/null; then
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    apt_install() {
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    }
    # The package lists are fetched only when they are missing or stale, so
    # that the test command's later set-ups do not fetch them again.
    apt_install >/dev/null 2>&1 || { apt-get update -qq && apt_install >&2; }
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cd "$(dirname "$0")/.."
flags=()
if [ "$preset" = package ]; then
  # The package's binaries get Debian's hardening (fortify, stack protector,
  # relro, bindnow), as a Debian build would give them.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  flags=(
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
  )
fi
cmake --preset "$preset" "${flags[@]}" >/dev/null
cmake --build --preset "$preset"
