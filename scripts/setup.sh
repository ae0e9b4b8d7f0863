#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages), then configures and
# builds into build/. Called by the other scripts with the preset name and
# any packages of their own.
set -euo pipefail

preset=${1:-default}
shift || true

packages=(
  cmake ninja-build g++ libgtest-dev libicu-dev libpcg-cpp-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation
  xvfb xauth xclip appstream desktop-file-utils
  libbenchmark-dev wngerman time
  "$@"
)

missing=()
if command -v dpkg-query >/dev/null; then
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
