#!/usr/bin/env bash
# Makes docs/worksheet.png: the first page of the worksheet of the built-in
# instructions, as the PDF shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
original="$work/Das Gehirn liest anders.txt"
cp examples/anleitung.txt "$original"
build/bin/zarnovel --arbeitsblatt="$work/blatt.pdf" --seed=5 "$original"
pdftoppm -png -f 1 -l 1 -scale-to-x 600 -scale-to-y -1 -singlefile "$work/blatt.pdf" docs/worksheet
echo "docs/worksheet.png written" >&2
