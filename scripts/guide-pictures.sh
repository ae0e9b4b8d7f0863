#!/usr/bin/env bash
# Makes the pictures of the teachers' guide (docs/anleitung.md) from the real
# window under Xvfb, with a settings folder of its own: the window after
# opening examples/photosynthese.txt and one Konvert, its context menu, the
# worksheet's dialog, and the first page and the solution page of the PDF it
# writes; then, through zarnovel --arbeitsblatt, the first page of each
# exercise and a solution with its words in bold.
set -euo pipefail
cd "$(dirname "$0")/.."

# Waits for a window whose title matches $1 and that is not one of the ids
# in $2 (so that a second dialog of the same title is told from the first),
# and prints its id.
wait_for_window() {
  local window
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vxF -e "${2:-none}" | tail -1) &&
      [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window named $1 appeared" >&2
  return 1
}

# Waits until the window $1 is closed.
wait_until_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qxF "$2" || return 0
    sleep 0.1
  done
  echo "the window $1 stayed open" >&2
  return 1
}

# Presses keys in the window that has the focus, as a user would.
press() {
  xdotool key --delay 50 "$@"
  sleep 0.5
}

capture() {
  work=$(mktemp -d)
  export XDG_CONFIG_HOME="$work/config"
  local text="$work/Pflanzen und Licht.txt"
  cp examples/photosynthese.txt "$text"

  build/bin/zarnovel &
  pid=$!
  trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  local window
  window=$(wait_for_window Fimbratsch)
  sleep 0.5
  xdotool windowfocus --sync "$window"

  press ctrl+o
  local open_dialog
  open_dialog=$(wait_for_window 'Text öffnen')
  xdotool windowfocus --sync "$open_dialog"
  press ctrl+a
  xdotool type --delay 10 "$text"
  press Return
  wait_until_gone 'Text öffnen' "$open_dialog"
  xdotool windowfocus --sync "$window"
  press ctrl+Return
  import -window "$window" docs/anleitung-fenster.png

  # The context menu of the input area, over the window; a menu is a window
  # of its own, so the picture is cut from the screen.
  xdotool mousemove --window "$window" 400 240 click 3
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/anleitung-menue.png
  press Escape

  press ctrl+shift+p
  local sheet_dialog
  sheet_dialog=$(wait_for_window 'Arbeitsblatt als PDF')
  xdotool windowfocus --sync "$sheet_dialog"
  sleep 0.3
  import -window "$sheet_dialog" docs/anleitung-dialog.png
  press Return
  wait_until_gone 'Arbeitsblatt als PDF' "$sheet_dialog"
  local pdf_dialog
  pdf_dialog=$(wait_for_window 'Arbeitsblatt als PDF' "$sheet_dialog")
  xdotool windowfocus --sync "$pdf_dialog"
  press Return  # the proposed name, beside the opened file
  local pdf="$work/Pflanzen und Licht.pdf"
  for _ in $(seq 50); do [ -s "$pdf" ] && break; sleep 0.1; done
  [ -s "$pdf" ] || { echo "the worksheet was not written" >&2; return 1; }

  local pages
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  pdftoppm -png -f 1 -l 1 -scale-to-x 500 -scale-to-y -1 -singlefile "$pdf" "$work/first"
  pdftoppm -png -f "$pages" -l "$pages" -scale-to-x 500 -scale-to-y -1 -singlefile "$pdf" "$work/last"
  convert "$work/first.png" "$work/last.png" -bordercolor '#808080' -border 1 \
    -bordercolor white -border 10 +append docs/anleitung-blatt.png
}

# The first page of a sheet of examples/photosynthese.txt made with the
# options after $1, as docs/anleitung-$1.png.
sheet_picture() {
  local name=$1 page=1
  shift
  if [ "$1" = --page ]; then
    page=$2
    shift 2
  fi
  local work
  work=$(mktemp -d)
  build/bin/zarnovel --arbeitsblatt="$work/blatt.pdf" --seed=4 --titel='Pflanzen und Licht' \
    --behalten=Maria,Karl-Heinz,Leipzig,Kohlendioxid "$@" examples/photosynthese.txt
  pdftoppm -png -f "$page" -l "$page" -scale-to-x 500 -scale-to-y -1 -singlefile \
    "$work/blatt.pdf" "$work/page"
  convert "$work/page.png" -bordercolor '#808080' -border 1 -bordercolor white -border 10 \
    "docs/anleitung-$name.png"
  rm -rf "$work"
}

sheets() {
  sheet_picture lesetext --uebung=lesetext --schrift=andika --schriftgroesse=16
  sheet_picture abschreiben --uebung=abschreiben --schrift=sans --schriftgroesse=16 \
    --zeilenabstand=1
  sheet_picture lesetempo --uebung=lesetempo --schrift=opendyslexic --schriftgroesse=12 \
    --zeilenabstand=1,5 --weite-abstaende --loesung=ohne
  sheet_picture stufen --page 5 --stufen=4 --loesung=fett
}

if [ "${1:-}" = --capture ]; then
  capture
  exit
fi
scripts/setup.sh default xdotool imagemagick >&2
scripts/in-xvfb.sh scripts/guide-pictures.sh --capture
sheets
echo "docs/anleitung-fenster.png, -menue.png, -dialog.png, -blatt.png, -lesetext.png," \
  "-abschreiben.png, -lesetempo.png and -stufen.png written" >&2
