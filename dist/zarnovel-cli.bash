# bash completion for zarnovel-cli                         -*- shell-script -*-

_zarnovel_cli() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    # The options that take a number or words: nothing sensible to offer.
    -j | --jobs | --seed | --behalten) return ;;
    --anteil)
      mapfile -t COMPREPLY < <(compgen -W '100 75 50 25' -- "$cur")
      return
      ;;
    --mindestlaenge)
      mapfile -t COMPREPLY < <(compgen -W '4 5 6 7 8 9 10' -- "$cur")
      return
      ;;
    --behalten-datei)
      _filedir
      return
      ;;
  esac
  $split && return

  # After "--" every word is a file, even one that starts with a dash.
  local i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir
      return
    fi
  done

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '-h --help -V --version -j --jobs=
      --mit-ausnahmen --ohne-ausnahmen --anteil= --mindestlaenge= --behalten=
      --behalten-datei= --namen --seed= --statistik' -- "$cur")
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  _filedir
}
complete -F _zarnovel_cli zarnovel-cli
