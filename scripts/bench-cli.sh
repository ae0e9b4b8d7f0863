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
storm() {  # bytes: one word of acute and grave-below accents in turn
  printf 'Wort a'
  (set +o pipefail; yes "$(printf '\xcc\x81\xcc\x96')" | tr -d '\n' | head -c "$1")
  printf 'b Ende\n'
}
make_text storm-2mb.txt storm 2000000
make_text storm-4mb.txt storm 4000000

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
# One core: the first this script may use, for both programs alike; two
# cores: the first two.
cores=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}' | head -2 | paste -sd,)
one=${cores%%,*}
wc1_s=$(seconds taskset -c "$one" wc -w "$big")
cli1_s=$(seconds taskset -c "$one" $cli --jobs 1 "$big")
without1_s=$(seconds taskset -c "$one" $cli --jobs 1 --ohne-ausnahmen "$big")
naive1_s=$(seconds taskset -c "$one" sh -c 'exec build/bin/naive-scramble <"$1"' naive "$big")
wc_s=$(seconds wc -w "$big")
cli_s=$(seconds $cli "$big")
cli2_s=$(seconds taskset -c "$cores" $cli "$big")
echo "one core ($one):"
echo "  wc -w                                ${wc1_s} s"
echo "  zarnovel-cli --jobs 1                ${cli1_s} s   ratio to wc -w $(ratio "$cli1_s" "$wc1_s") (goal 1.0: $(verdict "$(ratio "$cli1_s" "$wc1_s")" 1.0))"
echo "  zarnovel-cli --jobs 1 --ohne-ausnahmen ${without1_s} s   ratio to wc -w $(ratio "$without1_s" "$wc1_s") (goal 0.9: $(verdict "$(ratio "$without1_s" "$wc1_s")" 0.9))"
echo "  naive scrambler                      ${naive1_s} s   ratio to wc -w $(ratio "$naive1_s" "$wc1_s")"
echo "all usable cores (up to 8):"
echo "  wc -w                                ${wc_s} s"
echo "  zarnovel-cli                         ${cli_s} s   ratio to wc -w $(ratio "$cli_s" "$wc_s") (goal on 8 or more cores 0.3: $(verdict "$(ratio "$cli_s" "$wc_s")" 0.3))"
echo "two cores ($cores):"
echo "  zarnovel-cli                         ${cli2_s} s   ratio to wc -w on one core $(ratio "$cli2_s" "$wc1_s")"

small_s=$(seconds $cli "$data/german-10mb.txt")
line5_s=$(seconds $cli "$data/line-5mb.txt")
line50_s=$(seconds $cli "$data/line-50mb.txt")
word_s=$(seconds $cli "$data/word-1mb.txt")
echo "10 MB -> 100 MB text          ${small_s} s -> ${cli_s} s   ratio $(ratio "$cli_s" "$small_s") (linear: about 10)"
echo "5 MB -> 50 MB line            ${line5_s} s -> ${line50_s} s   ratio $(ratio "$line50_s" "$line5_s") (linear: about 10)"
echo "one word of 1 MB              ${word_s} s"
storm2_s=$(seconds $cli "$data/storm-2mb.txt")
storm4_s=$(seconds $cli "$data/storm-4mb.txt")
echo "500,000 -> 1,000,000 mark pairs ${storm2_s} s -> ${storm4_s} s   ratio $(ratio "$storm4_s" "$storm2_s") (linear: about 2)"

peak=$(peak_mb $cli "$big")
line_peak=$(peak_mb $cli "$data/line-50mb.txt")
echo "peak memory, 100 MB text      ${peak} MB (goal below 32: $(verdict "$peak" 31.99))"
for jobs in 1 2 4 8 64; do
  echo "  with --jobs $jobs               $(peak_mb $cli --jobs $jobs "$big") MB"
done
line_mb=$(stat -c %s "$data/line-50mb.txt" | awk '{printf "%.2f", $1 / 1048576}')
times_line=$(ratio "$line_peak" "$line_mb")
echo "peak memory, 50 MB line       ${line_peak} MB   ${times_line} times the line (goal 3: $(verdict "$times_line" 3))"
