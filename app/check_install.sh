#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop sees:
# both programs, the launcher, the icons and the AppStream metainfo.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=de.zarnovel.Fimbratsch
for file in bin/zarnovel bin/zarnovel-cli \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/32x32/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/zarnovel" ] && [ -x "$prefix/bin/zarnovel-cli" ]
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
"$prefix/bin/zarnovel-cli" --version
