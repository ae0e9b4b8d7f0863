#!/usr/bin/env bash
# Measures the window on Xvfb, in one run:
# - Konvert on 1 MB of German text against merely showing that 1 MB in the
#   output area (goal: at most 2 times);
# - one line without a break opportunity ("wort," repeated) pasted into the
#   input area until the window is idle, and Konvert on it, at 100, 200 and
#   400 KB, 1 MB and 20 MB: each step's time ratio against its size ratio
#   shows whether the time grows linearly (goal for 1 MB: paste under 1 s,
#   Konvert under 2 s);
# - the share of a core the idle window uses over five seconds with a 1 MB
#   paragraph in the input area, prose and "wort," repeated (goal: under 1 %),
#   and the time of one key typed into it, and of one Backspace, until it is
#   painted (goal: under 16 ms);
# - opening a 10 MB German text file (Text öffnen) until the window is idle,
#   and Konvert on it;
# - start-up to the first painted window, as the whole process and from
#   main(), against a bare Qt window of the same size (goal: at most 1.15
#   times), and against a bare window with one line of text.
set -euo pipefail
cd "$(dirname "$0")/.."

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }

measure() {
  local bench=build/bin/main_window_perftest runs=15 times
  # The window's settings of its own, so that no kept text size or window
  # size of the user's changes what is measured.
  XDG_CONFIG_HOME=$(mktemp -d)
  export XDG_CONFIG_HOME
  $bench konvert
  $bench unbreakable 100000 200000 400000 1000000 20000000 | awk '{
    print
    size = $1
    gsub(/[^0-9]/, "", size)
    if (NR > 1) printf "  size x%.1f: paste x%.2f, konvert x%.2f\n", size / last_size,
      $3 / last_paste, $5 / last_konvert
    last_size = size; last_paste = $3; last_konvert = $5
  }'
  $bench storm 80000 160000 1000000 2000000 | awk '{
    print
    if (NR % 2 == 0) printf "  pairs x2: konvert x%.2f\n", $3 / last
    last = $3
  }'
  $bench idle
  times=$(mktemp -d)
  build/bin/make-german-text 10 >"$times/german.txt"
  echo "10 MB file: $($bench open "$times/german.txt")"
  for _ in $(seq $runs); do
    for mode in window bare text; do
      local start end
      start=$(date +%s%N)
      $bench startup-$mode 2>/dev/null | awk '/first_paint_ms/ {print $2}' >>"$times/$mode.main"
      end=$(date +%s%N)
      echo $(( (end - start) / 1000 )) | awk '{print $1 / 1000}' >>"$times/$mode.process"
    done
  done
  for clock in process main; do
    local window bare text
    window=$(median <"$times/window.$clock")
    bare=$(median <"$times/bare.$clock")
    text=$(median <"$times/text.$clock")
    echo "startup_${clock}_ms window $window bare $bare ratio $(ratio "$window" "$bare")" \
      "bare_with_text $text ratio $(ratio "$window" "$text")"
  done
  rm -rf "$times" "$XDG_CONFIG_HOME"
}

if [ "${1:-}" = --inside ]; then
  measure
  exit
fi
scripts/setup.sh default >&2
scripts/in-xvfb.sh scripts/bench-window.sh --inside
