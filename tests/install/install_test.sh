#!/bin/bash
# An install into a fresh prefix holds what the installed program looks for beside its bin
# folder (the examples that the first Open offers, the manual of Tools > Manual), and the installed
# orvendel-sim works on the installed examples from another folder. Made under a strict umask, the
# install can still be read and run by everyone, and its desktop entry names the installed program
# and icon by their paths, a prefix with a blank and a shell character in its name too.
# Usage: install_test.sh CMAKE BUILD_DIR window|no-window (whether the build has the window)
set -u
cmake=$1
build=$(realpath "$2")
window=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The words of a desktop entry's Exec value. Every string value's escapes come first (a doubled
# backslash); the key's own quoting is the shell's double quotes, so a shell with an empty
# environment reads the words; %% is a percent sign.
exec_words() {
  local value=${1//\\\\/\\}
  # shellcheck disable=SC2016 # the inner shell expands them
  env -i /bin/sh -c 'eval "set -- $1" && printf "%s\n" "$@"' sh "$value" | sed 's/%%/%/g'
}

wanted=(share/orvendel/examples/pair.gwo share/orvendel/examples/pair.txt
  share/orvendel/examples/anchored.gwo share/orvendel/examples/lattice.gwo
  share/doc/orvendel/manual.html share/man/man1/orvendel-sim.1)
[[ $window == window ]] && wanted+=(share/man/man1/orvendel.1)

# The prefix as given, and the folder the install runs in: a relative one is taken from it.
for given in "$scratch/my \$prefix" relative; do
  prefix=$given
  [[ $given == /* ]] || prefix=$scratch/$given
  (cd "$scratch" && umask 077 &&
    timeout 60 "$cmake" --install "$build" --prefix "$given" >/dev/null) ||
    fail "install into '$given'"

  odd=$(find "$prefix" -type d ! -perm 755)
  [[ -z $odd ]] || fail "folders not 0755: $odd"
  odd=$(find "$prefix" ! -type d ! -perm -444)
  [[ -z $odd ]] || fail "files not readable by everyone: $odd"
  for file in "${wanted[@]}"; do
    [[ -f $prefix/$file ]] || fail "$file is not installed in '$prefix'"
  done

  [[ $window == window ]] || continue
  entry=$prefix/share/applications/orvendel.desktop
  [[ $(grep -c '^Exec=' "$entry") == 1 ]] || fail "not one Exec line: $(cat "$entry")"
  command=$(exec_words "$(sed -n 's/^Exec=//p' "$entry")")
  [[ $command == "$prefix/bin/orvendel" ]] || fail "Exec is the words: $command"
  [[ -x $command ]] || fail "$command is not a program"
  icon=$prefix/share/icons/hicolor/scalable/apps/orvendel.svg
  grep -qxF "Icon=$icon" "$entry" || fail "no Icon=$icon: $(cat "$entry")"
  [[ -f $icon ]] || fail "$icon is missing"
done

mkdir "$scratch/elsewhere"
(cd "$scratch/elsewhere" && "$prefix/bin/orvendel-sim" show \
  "$prefix/share/orvendel/examples/pair.gwo" >"$scratch/shown" 2>"$scratch/errors") ||
  fail "orvendel-sim show of the installed example: $(cat "$scratch/errors")"
[[ $(wc -l <"$scratch/shown") == 49 ]] || fail "not 49 lines: $(cat "$scratch/shown")"
echo ok
