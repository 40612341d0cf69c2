#!/bin/bash
# The man pages: man renders each without a warning, and the synopsis of orvendel-sim's is the
# usage that --help prints, word for word.
# Usage: man_page_test.sh ORVENDEL_SIM SIM_PAGE [WINDOW_PAGE]
set -u
sim=$1
shift
if ! command -v man >/dev/null; then
  echo "man is missing"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The page as man shows it, bold and underline taken off, into the file OUT.
render() {
  LANG=C LC_ALL=C MANWIDTH=80 man --warnings -l "$1" >"$work/shown" 2>"$work/warnings" ||
    fail "man $1: status $?"
  [[ ! -s $work/warnings ]] || fail "man $1: $(cat "$work/warnings")"
  col -b <"$work/shown" >"$2"
  grep -qx DESCRIPTION "$2" || fail "$1 has no DESCRIPTION"
}

# Words, one command a line, each line starting at "orvendel-sim".
commands() {
  awk '{ for (i = 1; i <= NF; i++) { if ($i == "orvendel-sim" && n++) printf "\n"; printf "%s ", $i } }
       END { printf "\n" }'
}

for page in "$@"; do render "$page" "$work/text"; done

render "$1" "$work/text"
sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/{//!p}' "$work/text" | commands >"$work/synopsis"
# The usage is the help's first paragraph; what each verb is for follows it.
"$sim" --help >"$work/help" || fail "$sim --help: status $?"
awk -v RS= 'NR == 1' "$work/help" >"$work/usage"
[[ $(head -c 7 "$work/usage") == "usage: " ]] || fail "the help begins: $(head -1 "$work/usage")"
tail -c +8 "$work/usage" | commands >"$work/want"
diff "$work/want" "$work/synopsis" || fail "the synopsis is not the usage"
echo ok
