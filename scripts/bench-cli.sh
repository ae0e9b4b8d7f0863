#!/usr/bin/env bash
# Times zarnovel-cli against `wc -w` on the same generated German text, in one
# run, and checks that time grows linearly and memory stays bounded. The texts
# are made by build/bin/make-german-text from Debian's word list (wngerman)
# and kept in build/bench-data/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default >&2

data=build/bench-data
mkdir -p "$data"
make_text() {  # name generator...
  local file=$data/$1
  shift
  [ -s "$file" ] || "$@" >"$file"
}
repeat_to() {  # bytes piece: one line of the piece repeated
  (set +o pipefail; yes "$2" | tr -d '\n' | head -c "$1")
  echo
}
make_text german-100mb.txt build/bin/make-german-text 100
make_text german-10mb.txt build/bin/make-german-text 10
make_text line-5mb.txt repeat_to 5000000 "wort,"
make_text line-50mb.txt repeat_to 50000000 "wort,"
make_text word-1mb.txt repeat_to 1000000 "Buchstabensalat"

# Median wall time in seconds of three runs, output discarded.
seconds() {
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
  done | sort -n | sed -n 2p | awk '{printf "%.3f", $1 / 1000}'
}
peak_mb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
verdict() { awk "BEGIN {print ($1 <= $2) ? \"meets\" : \"misses\"}"; }

cli=build/bin/zarnovel-cli
big=$data/german-100mb.txt
echo "text: $big, $(stat -c %s "$big") bytes, $(wc -w <"$big") words; $(nproc) cores"
wc_s=$(seconds wc -w "$big")
cli_s=$(seconds $cli "$big")
without_s=$(seconds $cli --ohne-ausnahmen "$big")
naive_s=$(seconds sh -c 'exec build/bin/naive-scramble <"$1"' naive "$big")
echo "wc -w                         ${wc_s} s"
echo "zarnovel-cli                  ${cli_s} s   ratio to wc -w $(ratio "$cli_s" "$wc_s") (goal 1.0: $(verdict "$(ratio "$cli_s" "$wc_s")" 1.0))"
echo "zarnovel-cli --ohne-ausnahmen ${without_s} s   ratio to wc -w $(ratio "$without_s" "$wc_s")"
echo "naive scrambler               ${naive_s} s   ratio to wc -w $(ratio "$naive_s" "$wc_s")"

small_s=$(seconds $cli "$data/german-10mb.txt")
line5_s=$(seconds $cli "$data/line-5mb.txt")
line50_s=$(seconds $cli "$data/line-50mb.txt")
word_s=$(seconds $cli "$data/word-1mb.txt")
echo "10 MB -> 100 MB text          ${small_s} s -> ${cli_s} s   ratio $(ratio "$cli_s" "$small_s") (linear: about 10)"
echo "5 MB -> 50 MB line            ${line5_s} s -> ${line50_s} s   ratio $(ratio "$line50_s" "$line5_s") (linear: about 10)"
echo "one word of 1 MB              ${word_s} s"

peak=$(peak_mb $cli "$big")
echo "peak memory, 100 MB text      ${peak} MB (goal below 64: $(verdict "$peak" 64))"
echo "peak memory, 50 MB line       $(peak_mb $cli "$data/line-50mb.txt") MB"
