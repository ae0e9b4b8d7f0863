#!/usr/bin/env bash
# Times zarnovel-cli against `wc -w` and a naive scrambler on the same
# generated German texts (prose, and short lines of dialogue), in one run,
# on one core and on 1 to all workers, and checks that time grows linearly
# and memory stays bounded. The texts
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
make_text dialog-100mb.txt build/bin/make-german-text --dialog 100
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
# Runs each command (a string for eval, output discarded) once per round, in
# turn, for `rounds` rounds, so that a machine whose speed drifts slows all
# alike; sets times[i] to the median wall time in seconds of command i.
rounds=${ZARNOVEL_BENCH_ROUNDS:-5}
in_turn() {
  local i r start end
  local -a all=()
  for ((r = 0; r < rounds; r++)); do
    for ((i = 1; i <= $#; i++)); do
      start=$(date +%s%N)
      eval "${!i}" >/dev/null
      end=$(date +%s%N)
      all+=("$i $(( (end - start) / 1000000 ))")
    done
  done
  times=()
  for ((i = 1; i <= $#; i++)); do
    times[i]=$(printf '%s\n' "${all[@]}" | awk -v i=$i '$1 == i {print $2}' | sort -n |
      awk '{v[NR] = $1} END {printf "%.3f", v[int((NR + 1) / 2)] / 1000}')
  done
}
peak_mb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
verdict() { awk "BEGIN {print ($1 <= $2) ? \"meets\" : \"misses\"}"; }
mb_per_s() { awk "BEGIN {printf \"%.0f\", $(stat -c %s "$1") / 1e6 / $2}"; }

cli=build/bin/zarnovel-cli
big=$data/german-100mb.txt
# The cores this script may use, in order.
usable=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}')
all_cores=$(echo "$usable" | wc -l)
one=$(echo "$usable" | head -1)
echo "$all_cores usable cores; one core: $one; $rounds rounds, each command once a round in turn"
# Both texts: prose, and short lines of dialogue.
for text in german-100mb.txt dialog-100mb.txt; do
  file=$data/$text
  echo "text: $file, $(stat -c %s "$file") bytes, $(wc -w <"$file") words"
  # One core, each program against wc -w in the same rounds.
  in_turn "LC_ALL=C.UTF-8 taskset -c $one wc -w $file" \
    "taskset -c $one $cli --jobs 1 $file" \
    "taskset -c $one $cli --jobs 1 --ohne-ausnahmen $file" \
    "taskset -c $one build/bin/naive-scramble <$file"
  wc1_s=${times[1]}
  echo "  one core:"
  echo "    wc -w                                  ${times[1]} s"
  echo "    zarnovel-cli --jobs 1                  ${times[2]} s   $(mb_per_s "$file" "${times[2]}") MB/s   ratio to wc -w $(ratio "${times[2]}" "$wc1_s") (goal 0.8: $(verdict "$(ratio "${times[2]}" "$wc1_s")" 0.8))"
  echo "    zarnovel-cli --jobs 1 --ohne-ausnahmen ${times[3]} s   $(mb_per_s "$file" "${times[3]}") MB/s   ratio to wc -w $(ratio "${times[3]}" "$wc1_s") (goal 0.9: $(verdict "$(ratio "${times[3]}" "$wc1_s")" 0.9))"
  echo "    naive scrambler                        ${times[4]} s   ratio to wc -w $(ratio "${times[4]}" "$wc1_s")"
  # Workers on the first cores, against wc -w on one core.
  runs=()
  counts=()
  for jobs in 1 2 4 8 "$all_cores"; do
    [ "$jobs" -le "$all_cores" ] || continue
    cores=$(echo "$usable" | head -"$jobs" | paste -sd,)
    counts+=("$jobs")
    runs+=("taskset -c $cores $cli --jobs $jobs $file")
  done
  in_turn "LC_ALL=C.UTF-8 taskset -c $one wc -w $file" "${runs[@]}"
  echo "  workers, each on a core of its own (ratio to wc -w on one core; goal on all 0.12):"
  for ((i = 0; i < ${#counts[@]}; i++)); do
    s=${times[i + 2]}
    printf '    %2d: %s s   %s MB/s   ratio %s\n' "${counts[i]}" "$s" "$(mb_per_s "$file" "$s")" \
      "$(ratio "$s" "${times[1]}")"
  done
done
cli_s=$(seconds $cli "$big")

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
