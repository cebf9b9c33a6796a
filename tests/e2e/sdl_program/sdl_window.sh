#!/usr/bin/env bash
# The real window under Xvfb, once on a bare X server and once under a small window manager:
# Alt+Enter fills the screen with the whole picture centred on black and a click lands on the
# square under it; the second Alt+Enter gives the window its size and place back; without a
# sound device stderr has one quiet line about it; after the exit question is answered the
# question is gone at once, and the window goes while the farewell tunes are still playing.
# Exit 77 (skipped) without xvfb-run, xdotool or python3.
set -u
kelpo="$1"; xw="$2"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null \
  || { echo "skipped"; exit 77; }
wms=("")
if command -v openbox >/dev/null; then wms+=(openbox); else echo "no openbox: bare X server only"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/drive.sh" <<'DRIVE'
set -u
dir="$1"; kelpo="$2"; xw="$3"; wm="$4"
fail() { echo "$wm: $*"; kill $pid 2>/dev/null; exit 1; }
if [ -n "$wm" ]; then "$wm" >/dev/null 2>&1 & sleep 1; fi
cd "$dir" && "$kelpo" 2>"$dir/stderr" &
pid=$!
for _ in $(seq 50); do "$xw" shown 'KELPO 5.3' >/dev/null && break; sleep 0.2; done
sleep 1
before=$("$xw" shown 'KELPO 5.3') || fail "no window"
w=$(xdotool search --name 'KELPO 5.3' | head -1)
xdotool windowfocus --sync "$w"
xdotool key Escape; sleep 0.5            # the help of the first start
xdotool key alt+F10; sleep 0.5           # auto-save on
"$xw" grab "$dir/window.ppm"
xdotool key alt+Return; sleep 1
full=$("$xw" shown 'KELPO 5.3') || fail "no window in full screen"
[ "$full" = "0 0 1400 1000" ] || fail "full screen is $full"
"$xw" grab "$dir/full.ppm"
xdotool mousemove $((60 + 676)) $((20 + 440)) click 1; sleep 1   # f5, scale 2, centred
xdotool key alt+Return; sleep 1
back=$("$xw" shown 'KELPO 5.3') || fail "no window after full screen"
[ "$back" = "$before" ] || fail "window at $before came back at $back"
"$xw" close 'KELPO 5.3' || fail "close request not sent"
sleep 1
"$xw" grab "$dir/asked.ppm"
xdotool key s; sleep 0.6
"$xw" grab "$dir/answered.ppm"
"$xw" shown 'KELPO 5.3' >/dev/null || fail "the window went before the first farewell tune"
hidden=0
for _ in $(seq 80); do
  kill -0 $pid 2>/dev/null || break
  "$xw" shown 'KELPO 5.3' >/dev/null || hidden=1
  sleep 0.1
done
kill -0 $pid 2>/dev/null && fail "still running after yes"
[ $hidden = 1 ] || fail "the window stayed until the program ended"
echo "$before" > "$dir/geometry"
wait $pid
DRIVE
for wm in "${wms[@]}"; do
  dir="$work/run${wm:+-$wm}"
  mkdir "$dir"
  env -u SDL_AUDIODRIVER AUDIODEV=/nonexistent xvfb-run -a -s '-screen 0 1400x1000x24' \
    bash "$work/drive.sh" "$dir" "$kelpo" "$xw" "$wm" || exit 1
  python3 - "$dir" "${wm:-bare}" <<'CHECK' || exit 1
import sys
d, wm = sys.argv[1], sys.argv[2]
def load(name):
    data = open(f"{d}/{name}", "rb").read()
    magic, size, depth, pixels = data.split(b"\n", 3)
    w, h = map(int, size.split())
    return w, h, pixels
def px(img, x, y):
    w, _, p = img
    i = 3 * (y * w + x)
    return p[i:i + 3]
def fail(why):
    print(f"{wm}: {why}")
    sys.exit(1)
x, y, ww, wh = map(int, open(f"{d}/geometry").read().split())
if (ww, wh) != (1280, 960): fail(f"window {ww}x{wh}, not 640x480 at scale 2")
window, full = load("window.ppm"), load("full.ppm")
# The picture whole at the centre, as the window showed it (the spinning balls may differ).
same = sum(px(window, x + i, y + j) == px(full, 60 + i, 20 + j)
           for j in range(0, 960, 7) for i in range(0, 1280, 7))
total = len(range(0, 960, 7)) * len(range(0, 1280, 7))
if same < 0.98 * total: fail(f"the full screen differs from the window: {same} of {total} alike")
black = b"\0\0\0"
for j in range(0, 1000, 5):
    for i in list(range(0, 60, 5)) + list(range(1340, 1400, 5)):
        if px(full, i, j) != black: fail(f"bar not black at {i},{j}")
for i in range(60, 1340, 5):
    for j in list(range(0, 20, 2)) + list(range(980, 1000, 2)):
        if px(full, i, j) != black: fail(f"bar not black at {i},{j}")
# The question's face, one colour while asked, the darkened screen once answered.
def plain(img):
    seen = {}
    for j in range(2 * 293, 2 * 297):
        for i in range(2 * 110, 2 * 300):
            c = px(img, x + i, y + j)
            seen[c] = seen.get(c, 0) + 1
    return max(seen.values()) / sum(seen.values())
if plain(load("asked.ppm")) < 0.95: fail("no question shown")
if plain(load("answered.ppm")) > 0.8: fail("the answered question is still shown")
lines = [l for l in open(f"{d}/stderr").read().splitlines() if not l.startswith("kelpo: missing")]
if len(lines) > 1 or any("ALSA" in l for l in lines): fail("stderr: " + " | ".join(lines))
CHECK
  config="$dir/K5Config.Dat"
  [ -f "$config" ] || { echo "${wm:-bare}: no configuration written"; exit 1; }
  index=$(od -An -t d2 -j 28 -N 2 "$config" | tr -d ' ')
  move=$(od -An -t d2 -j 5290 -N 2 "$config" | tr -d ' ')
  [ "$index" = 1 ] && [ "$move" = 37 ] \
    || { echo "${wm:-bare}: the click in full screen did not play f5: index $index move $move"; exit 1; }
done
echo "sdl window ok"
