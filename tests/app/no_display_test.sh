#!/bin/bash
# Started without a display, or with a DISPLAY that no server answers, the program says so in a
# line of its own and ends with status 1: no abort, no core, no advice to reinstall it.
# Usage: no_display_test.sh ORVENDEL
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

free=
for number in $(seq 4711 4810); do
  if [[ ! -e /tmp/.X11-unix/X$number && ! -e /tmp/.X$number-lock ]]; then
    free=:$number
    break
  fi
done
[[ -n $free ]] || { echo "no free display number"; exit 1; }

fail() { echo "FAIL ($1): $2"; cat "$scratch/err"; exit 1; }

for display in "" "$free"; do
  (
    unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_QPA_PLATFORM
    [[ -n $display ]] && export DISPLAY=$display
    HOME=$scratch XDG_CONFIG_HOME=$scratch/config timeout 60 "$program" 2>"$scratch/err"
  )
  status=$?
  [[ $status == 1 ]] || fail "$display" "status $status"
  last=$(tail -n 1 "$scratch/err")
  [[ $last == "orvendel: no display"* ]] || fail "$display" "last line"
  [[ $last == *DISPLAY* ]] || fail "$display" "DISPLAY not named"
  ! grep -q Reinstalling "$scratch/err" || fail "$display" "advice to reinstall"
  if [[ -z $display ]]; then
    [[ $(wc -l <"$scratch/err") == 1 ]] || fail none "more than one line"
  else
    [[ $last == *"$display"* ]] || fail "$display" "display not named"
  fi
done

# A display named by Qt's -display argument, without DISPLAY: Qt is started, and the line names it.
(
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_QPA_PLATFORM
  HOME=$scratch XDG_CONFIG_HOME=$scratch/config timeout 60 "$program" -display "$free" \
    2>"$scratch/err"
)
status=$?
[[ $status == 1 ]] || fail "-display" "status $status"
last=$(tail -n 1 "$scratch/err")
[[ $last == "orvendel: no display could be opened"*"-display $free"* ]] || fail "-display" "last line"

# A platform named by Qt's -platform argument that Qt cannot load: the line names it.
(
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_QPA_PLATFORM
  HOME=$scratch XDG_CONFIG_HOME=$scratch/config timeout 60 "$program" -platform nosuch \
    2>"$scratch/err"
)
status=$?
[[ $status == 1 ]] || fail "-platform" "status $status"
last=$(tail -n 1 "$scratch/err")
[[ $last == "orvendel: no display could be opened"*"-platform nosuch"* ]] || fail "-platform" "last line"
echo ok
