#!/bin/bash
# Writes the example structures into a folder, with orvendel-sim set working on an empty
# record, so that each is a recipe anyone can read and vary. Their commentaries lie beside them.
#   docs/examples/make-examples.sh build/default/tools/orvendel-sim docs/examples
set -euo pipefail
sim=${1:?usage: make-examples.sh ORVENDEL-SIM FOLDER}
out=${2:?usage: make-examples.sh ORVENDEL-SIM FOLDER}
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
head -c 3912 /dev/zero >"$empty"

# Two equal taons 2.2 apart, at rest, either side of the middle.
"$sim" set "$empty" dt=0.05 1.present=yes 2.present=yes all.A=1 all.B=1.5 1.X=-1.1 2.X=1.1 \
  --out "$out/pair.gwo"

# Taon 1 above taons 45 and 46, which Blockade holds 5 apart.
"$sim" set "$empty" dt=0.05 1.present=yes 45.present=yes 46.present=yes all.A=1 all.B=1.5 \
  1.Z=-1.4 45.X=-2.5 46.X=2.5 --out "$out/anchored.gwo"

# 48 equal taons on a 4 x 4 x 3 lattice, 2.7 apart, around the origin.
at=(-4.05 -1.35 1.35 4.05)
level=(-2.7 0 2.7)
words=()
k=1
for z in 0 1 2; do
  for y in 0 1 2 3; do
    for x in 0 1 2 3; do
      words+=("$k.present=yes" "$k.X=${at[x]}" "$k.Y=${at[y]}" "$k.Z=${level[z]}")
      k=$((k + 1))
    done
  done
done
"$sim" set "$empty" dt=0.01 all.A=5 all.B=1.5 "${words[@]}" --out "$out/lattice.gwo"

