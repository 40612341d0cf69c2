#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (60 by default).
# New inputs go to build/fuzz/corpus/<target>; crashes to build/fuzz/artifacts/. A crash found
# belongs in tests/fuzz/corpus/<target>/ once fixed, where `make test` replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
targets=$(sed -n 's/^orvendel_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
for t in $targets; do cmake --build --preset fuzz -j "$(nproc)" --target "fuzz_$t" >/dev/null; done
mkdir -p build/fuzz/artifacts
status=0
for t in $targets; do
  mkdir -p "build/fuzz/corpus/$t"
  echo "== $t"
  if ! build/fuzz/tests/fuzz/"fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
      2>"build/fuzz/$t.log"; then
    status=1
    echo "   found a failure; see build/fuzz/$t.log and build/fuzz/artifacts/"
  fi
  grep -E '^stat::number_of_executed_units' "build/fuzz/$t.log" | sed 's/^/   /' || true
done
exit $status
