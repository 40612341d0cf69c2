#!/usr/bin/env bash
# End-to-end check of the real program on a virtual X display, driven by real key presses and
# clicks: open a structure (F3 and the file dialog), run it with Go, stop it, save it (Ctrl+S),
# and check that the structure file changed and is still 3912 bytes. Export the picture (Tools >
# Export Picture...) and compare it with the screen; record a trajectory (Run > Record
# Trajectory...) during a second run and check its frames. Then, with the clipboard and
# the selection empty, paste by key and by middle click into the memo and the editor's boxes
# (which once crashed the program), and check the dialogs' titles and the About box's place.
#
#   scripts/e2e-xvfb.sh [path/to/orvendel]      (default: build/default/app/orvendel)
#
# Needs Xvfb, xdotool, xprop, xsel and python3 (scripts/install-deps.sh). Runs with a temporary HOME and
# XDG_CONFIG_HOME, so the user's start file is never touched. Set KEEP=1 to keep the work folder
# with its screenshots (needs ImageMagick's import).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/default/app/orvendel}")
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool xprop xsel python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvendel-e2e-XXXXXX")
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "${KEEP:-0}" = 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  shot failure
  exit 1
}
shot() {
  if [ "${KEEP:-0}" = 1 ] && command -v import >/dev/null; then
    import -window root "$work/$1.png" 2>/dev/null || true
  fi
}
# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tries=$1
  shift
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_file="$XDG_CONFIG_HOME/Orvendel/Start.gwom"
structure="$work/square.gwo"

# The easy square with a push on two of its taons, so that a run moves it: one 3912-byte record.
python3 - "$structure" <<'EOF'
import math, struct, sys

def extended(v):
    if v == 0:
        return bytes(10)
    m, e = math.frexp(abs(v))
    return int(m * 2**64).to_bytes(8, "little") + struct.pack("<H", (v < 0) << 15 | (e - 1 + 16383))

n, q = 48, 0.212
pos = {1: (q, q, -q), 2: (q, q, q), 3: (-q, q, q), 4: (-q, q, -q)}
vel = {1: (0.05, 0, 0), 3: (-0.05, 0, 0)}
def column(f):
    return b"".join(extended(f(i)) for i in range(1, n + 1))
record = extended(0) + extended(0.01) + b"\0" + bytes(3)
record += column(lambda i: 5.0 if i in pos else 0) + column(lambda i: 1.5 if i in pos else 0)
for k in range(3):
    record += column(lambda i: pos[i][k] if i in pos else 0)
for k in range(3):
    record += column(lambda i: vel.get(i, (0, 0, 0))[k])
record += bytes(1 if i in pos else 0 for i in range(1, n + 1))
assert len(record) == 3912
open(sys.argv[1], "wb").write(record)
EOF
before=$(sha256sum "$structure" | cut -d' ' -f1)

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

cd "$work"
QT_QPA_PLATFORM=xcb "$program" >"$work/orvendel.log" 2>&1 &
app_pid=$!
# With no window manager the window has no frame; its title is still its name.
window=""
find_window() { window=$(xdotool search --onlyvisible --name '^Orvendel$' 2>/dev/null | head -1); [ -n "$window" ]; }
wait_for 100 find_window || fail "the main window did not appear"
sleep 0.5
xdotool windowfocus --sync "$window"
shot started

# File > Open (F3): the file dialog takes the typed name; Enter opens it.
xdotool key --window "$window" F3 2>/dev/null || xdotool key F3
dialog=""
find_dialog() {
  dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" | tail -1)
  [ -n "$dialog" ]
}
wait_for 50 find_dialog || fail "no file dialog after F3"
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$structure"
sleep 0.3
shot open-dialog
xdotool key Return
opened() { [ -f "$start_file" ] && [ "$(cat "$start_file")" = "$structure" ]; }
# A completion list can take the first Enter.
if ! wait_for 20 opened; then xdotool key Return; fi
wait_for 30 opened || fail "the structure was not opened (start file: $(cat "$start_file" 2>/dev/null))"
sleep 0.5
xdotool windowfocus --sync "$window"
shot opened

# Go, by a click on the button: Panel1's Go sits at (131, 148) .. (217, 177) inside the bottom
# panel; its place in the window comes from the window's geometry.
eval "$(xdotool getwindowgeometry --shell "$window")"
go_x=$((WIDTH - 1 - 243 + 131 + 43))
go_y=$((HEIGHT - 182 + 1 + 148 + 14))
xdotool mousemove --window "$window" "$go_x" "$go_y" click 1
sleep 1.5
shot running
# A second click on the same button stops the run.
xdotool mousemove --window "$window" "$go_x" "$go_y" click 1
sleep 0.5
shot stopped

# File > Save (Ctrl+S) writes the model to the opened file.
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
changed() { [ "$(sha256sum "$structure" | cut -d' ' -f1)" != "$before" ]; }
wait_for 30 changed || fail "Ctrl+S did not change $structure"
saved=$(sha256sum "$structure" | cut -d' ' -f1)
# Stopped means still: a second save a moment later writes the same bytes.
sleep 0.5
xdotool key ctrl+s
sleep 0.5
[ "$(sha256sum "$structure" | cut -d' ' -f1)" = "$saved" ] || fail "the run did not stop"
size=$(stat -c %s "$structure")
[ "$size" -eq 3912 ] || fail "the saved structure is $size bytes, not 3912"
kill -0 "$app_pid" 2>/dev/null || fail "the program has ended"
echo "ok: opened, ran, stopped and saved $structure (3912 bytes, changed)"

# Types a path into the file dialog that the last command opened, and presses Enter until
# `$2` holds.
answer_dialog() {
  wait_for 50 find_dialog || fail "no file dialog for $1"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 10 "$1"
  sleep 0.3
  xdotool key Return
  if ! wait_for 20 "$2"; then xdotool key Return; fi
  wait_for 30 "$2" || fail "nothing came of $1"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}

# Tools > Export Picture..., the first item, lit when Alt+T opens the menu: the drawing area's
# pixels.
picture="$work/shown.png"
xdotool windowfocus --sync "$window"
xdotool key alt+t
sleep 0.4
xdotool key Return
exported() { [ -s "$picture" ]; }
answer_dialog "$picture" exported
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window "$window" "$work/window.png"
# The area lies above the bottom panel, full width; the Blockade box covers its top 17 rows.
python3 - "$picture" "$work/window.png" "$WIDTH" "$HEIGHT" <<'EOF2' || fail "the exported picture is not the drawing area"
import struct, subprocess, sys
picture, window, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
head = open(picture, "rb").read(24)
assert head[1:4] == b"PNG", head
w, h = struct.unpack(">II", head[16:24])
assert w == width and 100 < h < height - 182, (w, h)
top = height - 182 - h
def rows(path, y0):
    out = subprocess.run(["convert", path, "-crop", f"{w}x{h - 17}+0+{y0 + 17}", "+repage",
                          "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return out
assert rows(picture, 0) == rows(window, top), "pixels differ"
EOF2
echo "ok: Tools > Export Picture... wrote the drawing area's pixels to $picture"

# Run > Record Trajectory..., the item above the last: Alt+R opens the menu with nothing lit, as
# its first item is a submenu, and Up goes round to the last. Then a run.
trajectory="$work/run.xyz"
xdotool windowfocus --sync "$window"
xdotool key alt+r
sleep 0.4
xdotool key Up Up Return
recording() { [ -s "$trajectory" ]; }
answer_dialog "$trajectory" recording
xdotool mousemove --window "$window" "$go_x" "$go_y" click 1
sleep 1
xdotool mousemove --window "$window" "$go_x" "$go_y" click 1
sleep 0.5
python3 - "$trajectory" <<'EOF2' || fail "the trajectory is not whole frames of the run"
import sys
lines = open(sys.argv[1]).read().split("\n")
assert lines[-1] == "", "no line end at the end"
steps, k = [], 0
while k < len(lines) - 1:
    n = int(lines[k])
    assert n == 4, n
    comment = lines[k + 1]
    assert comment.startswith("Properties=species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1 ")
    steps.append(int(comment.split(" step=")[1].split()[0]))
    ids = [int(line.split()[-1]) for line in lines[k + 2:k + 2 + n]]
    assert ids == [1, 2, 3, 4], ids
    k += 2 + n
assert len(steps) > 10 and steps == list(range(steps[0], steps[0] + len(steps))), steps[:5]
print(f"ok: Run > Record Trajectory... recorded {len(steps)} frames, steps {steps[0]} to {steps[-1]}")
EOF2

# The title a window manager would show.
title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
find_titled() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(title_of "$id")" = "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program has ended after $1"; }
# Pastes by key and by middle click at ($2, $3) in window $1.
paste_into() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.1
  xdotool key ctrl+v
  xdotool key shift+Insert
  xdotool mousemove --window "$1" "$2" "$3" click 2
  sleep 0.2
}
xsel --clipboard --clear 2>/dev/null || true
xsel --primary --clear 2>/dev/null || true

# The memo: the tab "Commentary" lies beside "Listing" at the top of the bottom panel.
eval "$(xdotool getwindowgeometry --shell "$window")"
pan_top=$((HEIGHT - 182))
xdotool mousemove --window "$window" 103 $((pan_top + 13)) click 1
sleep 0.3
paste_into "$window" 150 $((pan_top + 76))
alive "pasting into the memo"
paste_into "$window" $((WIDTH - 243 + 72)) $((pan_top + 83))
alive "pasting into the time step box"
shot memo-pasted

# Help > About, the last item: Alt+H opens the menu with its first item lit, Up goes round to it.
xdotool windowfocus --sync "$window"
xdotool key alt+h
sleep 0.4
xdotool key Up Return
about=""
find_about() { about=$(find_titled "About"); }
wait_for 30 find_about || fail "no window titled exactly \"About\""
eval "$(xdotool getdisplaygeometry --shell)"
screen_w=$WIDTH screen_h=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$about")"
off_x=$((X + WIDTH / 2 - screen_w / 2)) off_y=$((Y + HEIGHT / 2 - screen_h / 2))
[ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ] || fail "the About box is not centred ($X,$Y ${WIDTH}x$HEIGHT)"
shot about
xdotool key Return
sleep 0.3

# The editor (F2): its number boxes and its file name box.
xdotool windowfocus --sync "$window"
xdotool key F2
editor=""
find_editor() { editor=$(find_titled " Editing of gravon's values"); }
wait_for 30 find_editor || fail "no window titled exactly \" Editing of gravon's values\""
sleep 0.3
for box in "100 58" "280 58" "280 90" "280 314" "300 430"; do
  paste_into "$editor" $box
  alive "pasting into the editor at $box"
done
shot editor-pasted
xdotool key Escape
sleep 0.3
alive "closing the editor"

grep -v -e propagateSizeHints -e "XKB" "$work/orvendel.log" >&2 || true
echo "PASS: opened, ran, stopped and saved $structure (3912 bytes, changed); exported the picture and recorded a trajectory; pasted nothing without harm; titles and the About box as they should be"
