#!/usr/bin/env bash
# Completes command lines of zarnovel-cli through bash-completion as the shell
# would, and checks that every option the filter's --help names is offered by
# the completion and described in the manual page.
# Usage: check_completion.sh ZARNOVEL_CLI COMPLETION_FILE MANPAGE_GZ
set -euo pipefail
cli=$(realpath "$1") completion=$(realpath "$2") manpage=$(realpath "$3")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch brief.txt 'brief 2.txt' ./-x.txt
mkdir briefe

# bash-completion is not written for set -eu.
set +eu
source /usr/share/bash-completion/bash_completion
source "$completion"
# compopt works only while readline completes; its effect is not checked here.
compopt() { return 0; }

# Prints the candidates for LINE, the cursor at its end, one a line, sorted.
# The words are split as bash splits them, "=" being a word of its own.
candidates() {
  local line=$1 word
  COMP_WORDS=()
  for word in $line; do
    if [[ $word == --*=* ]]; then
      COMP_WORDS+=("${word%%=*}" "=")
      [ -n "${word#*=}" ] && COMP_WORDS+=("${word#*=}")
    else
      COMP_WORDS+=("$word")
    fi
  done
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _zarnovel_cli zarnovel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
}

all_options='--anteil= --behalten-datei= --behalten= --help --jobs= --mindestlaenge= --mit-ausnahmen
  --namen --ohne-ausnahmen --seed= --statistik --version -V -h -j'
failed=0
# line | the candidates, separated by commas
while IFS='|' read -r line expected; do
  got=$(candidates "$line" | paste -sd, -)
  if [ "$got" != "$expected" ]; then
    echo "completing '$line': expected '$expected', got '$got'" >&2
    failed=1
  fi
done <<EOF_CASES
zarnovel-cli --st|--statistik
zarnovel-cli --s|--seed=,--statistik
zarnovel-cli --an|--anteil=
zarnovel-cli --anteil=|100,25,50,75
zarnovel-cli --anteil 5|50
zarnovel-cli --mindestlaenge=1|10
zarnovel-cli --beh|--behalten-datei=,--behalten=
zarnovel-cli --behalten=|
zarnovel-cli --behalten-datei=bri|brief 2.txt,brief.txt,briefe
zarnovel-cli --behalten-datei brief.|brief.txt
zarnovel-cli --na|--namen
zarnovel-cli --mit|--mit-ausnahmen
zarnovel-cli --ohne|--ohne-ausnahmen
zarnovel-cli -|$(tr -s ' \n' '\n' <<<"$all_options" | sort | paste -sd, -)
zarnovel-cli --seed |
zarnovel-cli --seed=|
zarnovel-cli -j |
zarnovel-cli --jobs |
zarnovel-cli --jobs=|
zarnovel-cli --statistik bri|brief 2.txt,brief.txt,briefe
zarnovel-cli --seed 3 brief.|brief.txt
zarnovel-cli -- -|-x.txt
zarnovel-cli -- --st|
EOF_CASES

# Every option of --help, long ones and short ones standing alone.
offered=$(candidates 'zarnovel-cli -' | sed 's/=$//')
manual=$(gzip -dc "$manpage" | sed 's/\\-/-/g')
for option in $("$cli" --help | grep -oE -- '(^|[ ,])(--[a-z][a-z-]*|-[a-zA-Z]\b)' | tr -d ' ,' | sort -u); do
  grep -qxF -- "$option" <<<"$offered" || { echo "not completed: $option" >&2; failed=1; }
  grep -qF -- "$option" <<<"$manual" || { echo "not in the manual page: $option" >&2; failed=1; }
done
exit $failed
