# bash completion for zarnovel-cli                         -*- shell-script -*-

_zarnovel_cli() {
  local cur prev words cword split
  _init_completion -s || return

  # The options that take a number: nothing sensible to offer.
  case $prev in
    -j | --jobs | --seed) return ;;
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
      --mit-ausnahmen --ohne-ausnahmen --seed= --statistik' -- "$cur")
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  _filedir
}
complete -F _zarnovel_cli zarnovel-cli
