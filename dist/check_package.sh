#!/usr/bin/env bash
# Checks the Debian package without installing it: lintian finds no error and
# no warning, its version is the changelog's, its dependencies include the
# libraries found by dpkg-shlibdeps and the packages loaded at run time, it
# recommends the colour emoji font, and the programs unpacked from it run: the
# filter converts a line as the tested build does, the web page is there, and
# the window shows up under Xvfb.
# Usage: check_package.sh PACKAGE.deb TESTED_ZARNOVEL_CLI
set -euo pipefail

title=Fimbratsch

# Run inside Xvfb: starts the window and waits until it is shown.
if [ "${1:-}" = --show-window ]; then
  "$2" &
  pid=$!
  for _ in $(seq 100); do
    if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
      kill "$pid"
      exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      echo "the window ended with status $status before it was shown" >&2
      exit 1
    fi
    sleep 0.1
  done
  kill "$pid"
  echo "no window named $title within 10 seconds" >&2
  exit 1
fi

deb=$(realpath "$1") tested_cli=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
  echo "$deb: $*" >&2
  failed=1
}

lintian --fail-on error,warning --info --pedantic "$deb" || fail "lintian reports errors or warnings"

version=$(dpkg-deb --field "$deb" Version)
dpkg-deb -x "$deb" "$root"
changelog_version=$(gzip -dc "$root/usr/share/doc/zarnovel/changelog.Debian.gz" | head -1 | sed 's/^[^(]*(\([^)]*\)).*/\1/')
[ "$changelog_version" = "$version" ] || fail "version $version, but the changelog's latest is $changelog_version"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 libicu qt6-qpa-plugins qt6-translations-l10n \
  fonts-liberation; do
  [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ $recommends == *fonts-noto-color-emoji* ]] || fail "Recommends lacks fonts-noto-color-emoji: $recommends"

cli=$root/usr/bin/zarnovel-cli
cli_version=$("$cli" --version | head -1)
[ "${cli_version##* }" = "${version%-*}" ] || fail "zarnovel-cli --version says '$cli_version', the package is $version"
line='Das Gehirn liest anders, als man in Köln denkt.'
got=$(printf '%s\n' "$line" | "$cli" --seed=3)
want=$(printf '%s\n' "$line" | "$tested_cli" --seed=3)
[ "$got" = "$want" ] || fail "zarnovel-cli --seed=3 wrote '$got', the tested build '$want'"
[ "$got" != "$line" ] || fail "zarnovel-cli left '$line' unchanged"
page=$root/usr/share/zarnovel/zarnovel.html
grep -q 'Permutierter Text' "$page" 2>/dev/null || fail "the web page $page is missing"

"$(dirname "$0")/../scripts/in-xvfb.sh" "$0" --show-window "$root/usr/bin/zarnovel" ||
  fail "the unpacked window did not show"
exit $failed
