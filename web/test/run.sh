#!/usr/bin/env bash
# Runs the page's tests in Debian's headless Chromium. The test driver
# (puppeteer-core, pinned by package-lock.json) is installed from npm into
# the build tree, once for each version of the lock file.
# The benchmark bench_page.mjs is put beside the tests, to run by hand.
# Usage: run.sh PAGE.html ZARNOVEL-CLI OUTPUT-DIR [ZARNOVEL]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(realpath "$1") cli=$(realpath "$2") out=$3 window=${4:+$(realpath "$4")}
driver=$out/driver
mkdir -p "$driver"
if ! cmp -s "$here/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$driver/"
  (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi
cp "$here/page_test.mjs" "$here/bench_page.mjs" "$here/typographic_lines.txt" "$here/../../examples/anleitung.txt" "$driver/"
cd "$driver"
exec node --test-reporter=tap page_test.mjs "$page" "$cli" "$(realpath "$out")" ${window:+"$window"}
