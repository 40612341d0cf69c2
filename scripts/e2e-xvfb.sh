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
# Needs Xvfb, xdotool, xprop, xsel and ImageMagick (scripts/install-deps.sh), and orvendel-sim
# beside the program or in the build's tools. Runs with a temporary HOME and XDG_CONFIG_HOME, so
# the user's start file is never touched. Set KEEP=1 to keep the work folder with its screenshots.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/default/app/orvendel}")
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool xprop xsel import identify convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 2; }
done
# Installed beside the program, or built beside the build's app folder.
sim=$(dirname "$program")/orvendel-sim
[ -x "$sim" ] || sim=$(dirname "$program")/../tools/orvendel-sim
[ -x "$sim" ] || { echo "no orvendel-sim beside $program (build it first)" >&2; exit 2; }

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
empty="$work/empty.gwo"
head -c 3912 /dev/zero >"$empty"
"$sim" set "$empty" dt=0.01 1.present=yes 2.present=yes 3.present=yes 4.present=yes \
  1.A=5 2.A=5 3.A=5 4.A=5 1.B=1.5 2.B=1.5 3.B=1.5 4.B=1.5 \
  1.X=0.212 1.Y=0.212 1.Z=-0.212 2.X=0.212 2.Y=0.212 2.Z=0.212 \
  3.X=-0.212 3.Y=0.212 3.Z=0.212 4.X=-0.212 4.Y=0.212 4.Z=-0.212 \
  1.V=0.05 3.V=-0.05 --out "$structure" >/dev/null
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
read -r w h < <(identify -format '%w %h\n' "png:$picture") ||
  fail "the exported picture is not a PNG"
[ "$w" = "$WIDTH" ] && [ "$h" -gt 100 ] && [ "$h" -lt $((HEIGHT - 182)) ] ||
  fail "the exported picture is ${w}x$h in a window of ${WIDTH}x$HEIGHT"
top=$((HEIGHT - 182 - h))
rows() { convert "$1" -crop "${w}x$((h - 17))+0+$(($2 + 17))" +repage -depth 8 rgb:-; }
cmp -s <(rows "$picture" 0) <(rows "$work/window.png" "$top") ||
  fail "the exported picture is not the drawing area"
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
# Whole frames of the four taons, one after another: the steps as "FIRST LAST COUNT".
frames=$(awk '
  function bad(why) { print why > "/dev/stderr"; failed = 1; exit 1 }
  BEGIN { want = "count" }
  want == "count" { if ($0 != "4") bad("count " $0); want = "comment"; next }
  want == "comment" {
    if (index($0, "Properties=species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1 ") != 1) bad($0)
    if (!match($0, / step=[0-9]+/)) bad("no step: " $0)
    step = substr($0, RSTART + 6, RLENGTH - 6) + 0
    if (n > 0 && step != last + 1) bad("step " step " after " last)
    if (n++ == 0) first = step
    last = step; left = 4; id = 0; want = "taon"; next
  }
  { if ($NF != ++id) bad("taon " $NF " for " id); if (--left == 0) want = "count" }
  END {
    if (failed) exit 1
    if (want != "count" || n <= 10) { print "cut off, or too few frames" > "/dev/stderr"; exit 1 }
    print first, last, n
  }' "$trajectory") && [ -z "$(tail -c 1 "$trajectory")" ] ||
  fail "the trajectory is not whole frames of the run"
read -r first last count <<<"$frames"
echo "ok: Run > Record Trajectory... recorded $count frames, steps $first to $last"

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
