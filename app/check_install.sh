#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop and the
# shell see: both programs, the launcher, the icons, the AppStream metainfo
# (its latest release being this version), the manual pages and the bash
# completion, and the web page.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=de.zarnovel.Fimbratsch
for file in bin/zarnovel bin/zarnovel-cli \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/32x32/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/zarnovel.1.gz share/man/man1/zarnovel-cli.1.gz \
    share/bash-completion/completions/zarnovel-cli share/zarnovel/zarnovel.html; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/zarnovel" ] && [ -x "$prefix/bin/zarnovel-cli" ]
desktop-file-validate "$prefix/share/applications/$id.desktop"
# --strict fails on anything above the pedantic notes.
appstreamcli validate --strict --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"

version=$("$prefix/bin/zarnovel-cli" --version | head -1 | awk '{print $NF}')
release=$(grep -o -m1 '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml" | cut -d'"' -f2)
if [ "$release" != "$version" ]; then
  echo "metainfo's latest release is $release, the program is $version" >&2
  exit 1
fi
