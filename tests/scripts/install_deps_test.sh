#!/bin/bash
# scripts/install-deps.sh for a user who is not root, on a Debian without sudo: it names the
# missing packages and the command to run as root, installs nothing and fails; with every
# package present it does nothing and succeeds.
# Usage: install_deps_test.sh SCRIPT
set -u
script=$1
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT

tool() { printf '#!/bin/sh\n%s\n' "$2" >"$tools/$1" && chmod 755 "$tools/$1"; }
fail() { echo "FAIL: $1"; cat "$tools/out" "$tools/err"; exit 1; }

# Only the tools the script may use: no sudo, and an apt-get that must not be reached.
ln -s /bin/grep "$tools/grep"
tool id "echo 1000"
tool apt-get "echo apt-get was run >&2; exit 99"
for present in no yes; do
  if [[ $present == yes ]]; then
    tool dpkg-query "printf 'install ok installed'"
    want=0
  else
    tool dpkg-query "exit 1"
    want=1
  fi
  /usr/bin/timeout 60 env -i PATH="$tools" /bin/bash "$script" >"$tools/out" 2>"$tools/err"
  status=$?
  [[ $status == "$want" ]] || fail "present=$present: status $status"
  ! grep -q "apt-get was run" "$tools/err" || fail "apt-get was run"
  if [[ $present == yes ]]; then
    [[ ! -s $tools/out && ! -s $tools/err ]] || fail "output with every package present"
  else
    grep -q qt6-base-dev "$tools/err" || fail "the missing packages not named"
    grep -qF "su -c 'apt-get update && apt-get install" "$tools/err" || fail "no su line"
    ! grep -q "command not found" "$tools/err" || fail "command not found"
  fi
done
echo ok
